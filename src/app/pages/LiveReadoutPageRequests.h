#pragma once
// What the window asks of the live readout page (page 2). The shell holds the page only as this
// interface; the page (LiveReadoutPage) implements it.

class QObject;
class QPixmap;
class QProgressBar;
class QString;
class QWidget;
struct WarmUpControls;
namespace alignment {
struct Target;
}
namespace modes {
class ReadoutPageView;
}

class LiveReadoutPageRequests {
public:
    virtual ~LiveReadoutPageRequests() = default;
    // The help page of the set-up picture (alignment), which the alignment page shares.
    static constexpr int kAlignmentHelpContext = 126;
    // Makes the page's controls; the notebook takes the returned page.
    virtual QWidget* Build() = 0;
    // Connects the page's buttons and the window's keys.
    virtual void Connect() = 0;
    // The page entered (its main menu button); the sign switch turned (the acceptance engine's
    // reversal).
    virtual void BitBtnWyswietlaczClick() = 0;
    virtual void SpeedButtonZnakClick() = 0;
    // The reading path: the reading shown, and as the readout shows it.
    virtual void ShowReading(double value) = 0;
    virtual double ReadingValue() const = 0;
    virtual int ReadingPrecision() const = 0;
    // The sign switch shows "+": readings are shown with their sign turned.
    virtual bool SignPlus() const = 0;
    // The readout in place of the message page (the first sample after a wait).
    virtual void ShowReadoutGauges() = 0;
    // The message page's text (no interface, no card, the signal monitor's states).
    virtual void SetMessage(const QString& text) = 0;
    // The readout (0) or the message page (1).
    virtual void ShowReadoutPage(int page) = 0;
    // The decimals of the readout and the most its digit switch offers.
    virtual void SetReadoutDecimals(int decimals) = 0;
    // Panel6: shown while a velocity run records.
    virtual void ShowRunPanel(bool on) = 0;
    // The set-up picture of the measurement chosen.
    virtual void ShowSetupPicture(const QPixmap& picture) = 0;
    // "Justowanie": the alignment view is on; offered once the head reports an XY system.
    virtual bool AlignmentChecked() const = 0;
    virtual void EnableAlignment() = 0;
    // Places the two spots and their lines on chJustowanie.
    virtual void DrawAlignmentTarget(const alignment::Target& target) = 0;
    // The readout's unit labels and decimals (the window's ApplyDisplayUnit).
    virtual void SetLengthUnitLabel(const QString& text) = 0;
    virtual void SetVelocityUnitLabel(const QString& text) = 0;
    // The signal gauges the window keeps with the other pages' gauges for their limits.
    virtual QProgressBar* ReadoutGauge() const = 0;
    virtual QProgressBar* MonitorGauge() const = 0;
    // What the signal monitor shows the warm-up on while the page waits for the laser.
    virtual WarmUpControls SignalWarmUpControls() const = 0;
    // What the mode sequences show on the page.
    virtual modes::ReadoutPageView& ModeView() = 0;
    // The start point PunktStartowyWysw (StartPointDisp, in the length unit) with its unit
    // Label89, in a row in front of "&Rejestracja"; built once the settings are read.
    virtual void BuildStartPoint() = 0;
    // The edit shows the stored start point in the length unit (quietly), with its unit.
    virtual void ShowStartPoint() = 0;
};
