#pragma once
// The live readout page ("Wyswietlacz") of the main window. It owns the page's controls (the
// readout DisplayWys with its units, the message page and the two signal gauges, the
// measurement, display and alignment switches, the zeroing and main-menu buttons, the running
// panel Panel6 and the set-up picture FotoPomiaru), builds them, and hands its switches to the
// mode sequences through the window's mode host, and shows what they decide as their
// ReadoutPageView. It reaches the window through LiveReadoutPageCalls; the window reaches the
// page only through LiveReadoutPageRequests.
#include <QObject>
#include <QString>

#include "app/pages/LiveReadoutPageRequests.h"
#include "app/runs/ModePageViews.h"
#include "app/rules/Settings.h"

struct WarmUpControls;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class StartPointEdit;
class QPixmap;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class QWidget;
class RecordingSource;
class TDisplay;
namespace alignment {
struct Target;
}
namespace modes {
enum class EscAction;
class IModeHost;
}
namespace platform {
class TChart;
class TChartShape;
class TPointSeries;
}

// What the live readout page asks of the window.
class LiveReadoutPageCalls {
public:
    virtual ~LiveReadoutPageCalls() = default;
    // The host the mode sequences behind the page's switches and the window's keys act on.
    virtual modes::IModeHost& ModeHost() = 0;
    // The window's setting values: the length unit and the start points.
    virtual SettingValues& Values() = 0;
    // Esc on the measuring page or the flatness page: that page is left (after its save question).
    virtual void LeaveMeasurementPage() = 0;
    virtual void LeaveFlatnessPage() = 0;
    // Esc on the velocity page: its back button, refused during a run, then the save question.
    virtual void LeaveVelocityPage() = 0;
    // Esc on the start page and the main menu: the window closes, after its closing question.
    virtual void CloseMainWindow() = 0;
    // A line on the window's status bar.
    virtual void ShowStatusMessage(const QString& text) = 0;
    // What the recording window records and shows.
    virtual RecordingSource& RecordingData() = 0;
};

class LiveReadoutPage final : public QObject, public LiveReadoutPageRequests, public modes::ReadoutPageView {
public:
    // The window owns the page, parents its dialogs and gives the keys the page acts on.
    LiveReadoutPage(QWidget* window, LiveReadoutPageCalls& calls);

    // --- handlers ---
    void ButtonTypPomiaruClick();
    void SpeedButton1Click();
    void ButtonOsClick();
    void ButZerowanieWynikuClick();
    void UpDown2Click();
    // The set-up picture clicked: the help on alignment.
    void FotoPomiaruClick();
    // "Justowanie": the alignment target in place of the set-up picture while it is ticked.
    void CBJustowanieClick();
    // The glyph button at the top left: starts the desktop's spreadsheet program.
    void BitBtn1Click();
    // "&Rejestracja": the recording window, modal.
    void ButRejestracjaClick();
    // The keys the mode sequences act on (Esc, R); gives back the way back that is still to go.
    modes::EscAction FormKeyDown(int virtualKey);

    // --- what the window asks of the page (LiveReadoutPageRequests) ---
    QWidget* Build() override;
    void Connect() override;
    void BitBtnWyswietlaczClick() override;
    void SpeedButtonZnakClick() override;
    void ShowReading(double value) override;
    double ReadingValue() const override;
    int ReadingPrecision() const override;
    bool SignPlus() const override;
    void ShowReadoutGauges() override;
    void SetMessage(const QString& text) override;
    void ShowReadoutPage(int page) override;
    void SetReadoutDecimals(int decimals) override;
    void ShowRunPanel(bool on) override;
    void ShowSetupPicture(const QPixmap& picture) override;
    bool AlignmentChecked() const override;
    void EnableAlignment() override;
    void DrawAlignmentTarget(const alignment::Target& target) override;
    void SetLengthUnitLabel(const QString& text) override;
    void SetVelocityUnitLabel(const QString& text) override;
    QProgressBar* ReadoutGauge() const override { return Gauge1; }
    QProgressBar* MonitorGauge() const override { return Gauge3; }
    WarmUpControls SignalWarmUpControls() const override;
    modes::ReadoutPageView& ModeView() override { return *this; }
    void BuildStartPoint() override;
    void ShowStartPoint() override;
    // --- what the mode sequences show (ReadoutPageView; also ShowReadoutPage and
    // AlignmentChecked above) ---
    void ShowReadoutView(const modes::ReadoutView& v) override;
    void EnableSwitches() override;
    void ShowHeadOff(const QString& text) override;
    void ShowInterfaceError() override;
    void ShowAxisCaption(const QString& caption) override;

private:
    QWidget* window_;
    LiveReadoutPageCalls& calls_;
    StartPointEdit* PunktStartowyWysw = nullptr;
    QStackedWidget* NotebookWyswietlacz = nullptr;
    TDisplay* DisplayWys = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label32 = nullptr;
    QLabel* FotoPomiaru = nullptr;
    QProgressBar* Gauge1 = nullptr;
    QProgressBar* Gauge3 = nullptr;
    QGroupBox* GroupBox6 = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QPushButton* ButtonTypPomiaru = nullptr;
    QPushButton* ButtonOs = nullptr;
    QPushButton* ButZerowanieWyniku = nullptr;
    QPushButton* ButRejestracja = nullptr;
    QPushButton* Button1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButtonZnak = nullptr;
    QSpinBox* UpDown2 = nullptr;
    QCheckBox* CBJustowanie = nullptr;
    QFrame* Panel6 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    platform::TChart* chJustowanie = nullptr;
    platform::TPointSeries* PointBlue = nullptr;
    platform::TPointSeries* PointRed = nullptr;
    platform::TChartShape* HorBlue = nullptr;
    platform::TChartShape* VerBlue = nullptr;
    platform::TChartShape* HorRed = nullptr;
    platform::TChartShape* VerRed = nullptr;
};
