#pragma once
// The velocity page ("Predkosc") of the main window. It owns the page's controls (the chart
// WykresPredkosci, the current and mean velocity with their units, the signal gauge, the start
// and the way back), builds them, and holds the page's entry, the run toggle and the return
// to the main menu. The run's samples and series stay in the window's point store. It reaches
// the window through VelocityPageCalls; the window reaches the page only through
// VelocityPageRequests.
#include <QObject>
#include <QString>
#include <cstdint>

#include "app/pages/PageMenuCalls.h"
#include "app/pages/VelocityPageRequests.h"
#include "app/runs/ModePageViews.h"
#include "evaluation/MeasurementFilesDocument.h"
#include "instrument/HeadLinkState.h"
#include "instrument/CommandLink.h"
#include "instrument/LinkPort.h"
#include "instrument/ReadingSession.h"

struct WarmUpControls;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;
class TDisplay;
namespace platform {
class TChart;
class TChartAxis;
}

// What the velocity page asks of the window.
class VelocityPageCalls : public PageMenuCalls, public instrument::SampleFifoOwner {
public:
    virtual ~VelocityPageCalls() = default;
    // The measurement document's saved flags (DataSaved, VelocityDataSaved, ...).
    virtual SavedData& Saved() = 0;
    // The reading's shared state (whether a velocity run is under way, ...).
    virtual instrument::ReadingSession& Session() = 0;
    // What the link has heard from the head (whether it failed).
    virtual instrument::HeadLinkState& LinkState() = 0;
    // The window's measurement mode, and the window's caption of the mode set.
    virtual void SetMeasurementMode(uint8_t mode) = 0;
    virtual void ShowModeCaption() = 0;
    // The live readout's velocity unit (an index into VelocityUnitNames).
    virtual void SetDisplayVelocityUnit(uint8_t unit) = 0;
    // The unit the chart and the readouts show velocities in (0..5).
    virtual uint8_t VelocityChartUnit() = 0;
    // The positioning page's run buttons back on their first page.
    virtual void ResetPositioningButtons() = 0;
    // The run's samples, their count and their chart series emptied.
    virtual void ClearVelocityRun() = 0;
    virtual int VelocitySampleCount() = 0;
    // The mean of the chart's visible part, shown back on this page.
    virtual void ShowMeanVelocity() = 0;
    // The recent velocity files on the file menu.
    virtual void ShowRecentFiles() = 0;
    // The velocity reading started, or the signal monitor while the head is not ready.
    virtual void StartVelocityReading() = 0;
    virtual void ShowPage(MainPage page) = 0;
    // The head's flags reset, the measurement header's environment filled, the card's FIFO
    // emptied, a command byte to the head.
    virtual void ResetHeadFlags() = 0;
    virtual void FillHeaderEnvironment() = 0;
    void ClearFifo() override = 0;
    virtual void SendHeadCommand(uint8_t byte) = 0;
    // The link to the head, whose differences the run's start goes through.
    virtual instrument::LinkPort& HeadPort() = 0;
    // The live readout's running panel shown while a run records.
    virtual void ShowReadoutRunPanel(bool on) = 0;
    // A velocity measurement not saved is saved or given up; false: the inspector cancelled.
    virtual bool SaveOrDiscardChanges() = 0;
    // The way back to the main menu from this page.
    virtual void ReturnToMainMenu() = 0;
};

class VelocityPage final : public QObject, public VelocityPageRequests, public modes::VelocityPageView {
public:
    // The window owns the page and parents its dialogs.
    VelocityPage(QWidget* window, VelocityPageCalls& calls);

    // --- handlers ---
    // After the chart drew its values: outside a run the mean of the visible part again (a zoom
    // changes it).
    void Series2AfterDrawValues();
    // A click on an axis of the chart: its scale, the velocity axis or the time axis.
    void WykresPredkosciClickAxis(platform::TChartAxis* axis);

    // --- what the window asks of the page (VelocityPageRequests) ---
    QWidget* Build() override;
    void Connect() override;
    void BitBtnpredkoscClick() override;
    void ButtonStartVClick() override;
    // "&Główne Menu": refused during a run, then the save question.
    void Button2Click() override;
    void DisableVelocityStart() override;
    void DisableStartButton() override;
    void ShowRunStopped() override;
    void UpdateVelocityUnitCaptions() override;
    void TranslateCaptions() override;
    void ShowVelocity(double value) override;
    void ShowMeanVelocity(double value) override;
    QString MeanVelocityCaption() const override;
    double MeanVelocity() const override;
    int MeanVelocityPrecision() const override;
    QString MeanVelocityUnit() const override;
    platform::TChart* Chart() const override { return WykresPredkosci; }
    QProgressBar* SignalGauge() const override { return Gauge4; }
    WarmUpControls SignalWarmUpControls() const override;
    modes::VelocityPageView& ModeView() override { return *this; }
    // The head is ready (VelocityPageView).
    void ShowStartControls() override;

private:
    QWidget* window_;
    VelocityPageCalls& calls_;
    platform::TChart* WykresPredkosci = nullptr;
    TDisplay* DisplayPredkosc = nullptr;
    TDisplay* DispPredkoscSr = nullptr;
    QLabel* LabVelUnit1 = nullptr;
    QLabel* LabVelUnit2 = nullptr;
    QLabel* LabPredkoscSr = nullptr;
    QLabel* LabPoczPredkosc = nullptr;
    QProgressBar* Gauge4 = nullptr;
    QFrame* Panel19 = nullptr;
    QPushButton* ButtonStartV = nullptr;
    QPushButton* Button2 = nullptr;
    // The visible time range and sample count the mean was last shown for: the mean's own
    // series redraws the chart, which must not start the mean again.
    struct MeanShownFor {
        double lo = 0, hi = 0;
        int samples = -1;
        bool operator==(const MeanShownFor&) const = default;
    } meanShownFor_;
};
