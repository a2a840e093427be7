#pragma once
// What the window asks of the angular page (page 5). The shell holds the page only as this
// interface; the page (AngularPage) implements it.

class QObject;
class QProgressBar;
class QString;
class QTableWidget;
class QWidget;
struct WarmUpControls;
namespace modes {
class AngularPageView;
}
namespace platform {
class TChart;
}

class AngularPageRequests {
public:
    virtual ~AngularPageRequests() = default;
    // Makes the page's controls (the notebook takes the page); connects its buttons and its
    // menu commands.
    virtual QWidget* Build() = 0;
    virtual void Connect() = 0;
    // The page entered (its main menu button); the start button's click (also the menu's Start
    // and Stop).
    virtual void BitBtnPodzKatoweClick() = 0;
    virtual void BStartPKClick() = 0;
    // What the signal monitor shows the warm-up on while the page waits for the laser.
    virtual WarmUpControls SignalWarmUpControls() const = 0;
    // What the mode sequences show on the page.
    virtual modes::AngularPageView& ModeView() = 0;
    // LabelInfoPK over the chart's middle; an empty text hides it.
    virtual void ShowAngularInfo(const QString& text) = 0;
    // StatusBar2: rotation direction, last target angle and the acceptance.
    virtual void ShowAngularParameters() = 0;
    // The run's last point is in: the start offers "&Pomiar" for the next run.
    virtual void FinishAngularMeasurement() = 0;
    // The link status window stopped the run: the start offers "&Start", the prompt goes.
    virtual void ShowRunStopped() = 0;
    // A loaded angular file: the start offers "&Pomiar" as after a run.
    virtual void ShowLoadedRun() = 0;
    // The reading path's division and total angle, arc seconds.
    virtual void ShowAngle(double division, double total) = 0;
    // The deviation table shown or hidden (the stored choice).
    virtual void ShowDeviationTable(bool on) = 0;
    // The deviation table's headings: the point column's caption, "Dc" and "Ds".
    virtual void ShowDeviationHeadings(const QString& pointCaption) = 0;
    // StatusBar2 in the small font of the window's status bars.
    virtual void UseSmallStatusBar() = 0;
    // The chart and the deviation table the point store draws on (the chart also printed), the
    // signal gauge the window keeps with the other pages' gauges.
    virtual platform::TChart* Chart() const = 0;
    virtual QTableWidget* DeviationGrid() const = 0;
    virtual QProgressBar* SignalGauge() const = 0;
    // The start point PunktStartowyPK (StartPointPK, degrees whatever the length unit) with its
    // unit Label88, in a row in front of the start button; built once the settings are read.
    virtual void BuildStartPoint() = 0;
    // The edit shows the stored start point (quietly); takes `degrees` as if typed.
    virtual void ShowStartPoint() = 0;
    virtual void EnterStartPoint(double degrees) = 0;
};
