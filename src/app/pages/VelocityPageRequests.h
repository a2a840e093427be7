#pragma once
// What the window asks of the velocity page (page 4). The shell holds the page only as this
// interface; the page (VelocityPage) implements it.

class QObject;
class QProgressBar;
class QString;
class QWidget;
struct WarmUpControls;
namespace modes {
class VelocityPageView;
}
namespace platform {
class TChart;
}

class VelocityPageRequests {
public:
    virtual ~VelocityPageRequests() = default;
    // Makes the page's controls (the notebook takes the page); connects its buttons and its
    // chart.
    virtual QWidget* Build() = 0;
    virtual void Connect() = 0;
    // The page entered (its main menu button).
    virtual void BitBtnpredkoscClick() = 0;
    // Starts or stops a velocity run.
    virtual void ButtonStartVClick() = 0;
    // The page's way back ("&Główne Menu", and Esc): refused during a run, then the save question.
    virtual void Button2Click() = 0;
    // The start is off until the head is ready (with the menu's "Start").
    virtual void DisableVelocityStart() = 0;
    // The link status window waits for the laser: the start button is off meanwhile.
    virtual void DisableStartButton() = 0;
    // The run has been stopped from outside: the toggle offers "&Start" again.
    virtual void ShowRunStopped() = 0;
    // Units, decimals and the chart's value axis title by the chosen velocity unit.
    virtual void UpdateVelocityUnitCaptions() = 0;
    // Chart title and time axis in the current language.
    virtual void TranslateCaptions() = 0;
    // The reading path's current velocity; the mean of the run.
    virtual void ShowVelocity(double value) = 0;
    virtual void ShowMeanVelocity(double value) = 0;
    // What a printed report of the page shows: the mean's caption, value, decimals and unit.
    virtual QString MeanVelocityCaption() const = 0;
    virtual double MeanVelocity() const = 0;
    virtual int MeanVelocityPrecision() const = 0;
    virtual QString MeanVelocityUnit() const = 0;
    // The chart the point store draws on (also printed), the signal gauge the window keeps with
    // the other pages' gauges.
    virtual platform::TChart* Chart() const = 0;
    virtual QProgressBar* SignalGauge() const = 0;
    // What the signal monitor shows the warm-up on while the page waits for the laser.
    virtual WarmUpControls SignalWarmUpControls() const = 0;
    // What the mode sequences show on the page.
    virtual modes::VelocityPageView& ModeView() = 0;
};
