/*
 * Stands in for the window-side interfaces of the runs and mode sequences, the mode host and the
 * plot chart, so run and mode code can be driven without a window. Calls that return nothing do
 * nothing. Calls that return a value give one fixed answer, so the code under test takes the same
 * branch every time unless a derived test overrides that method. ModeHostDouble owns one instance
 * of each page double and hands out references to them, so repeated calls to Readout(), Linear()
 * and the rest reach the same object. The link ports, sessions and states are held by value inside
 * the doubles, so any reference handed out is valid only while the double lives.
 */
#pragma once
// Test doubles of the main window's side of the runs and of the mode sequences: every call a
// test does not care about is answered and otherwise ignored. Tests derive from them and record
// what they check.
#include "app/runs/ModeSequences.h"
#include "app/runs/PositioningRun.h"
#include "app/runs/StraightnessRun.h"
#include "evaluation/PointStore.h"

namespace testsupport {

class PositioningRunViewDouble : public PositioningRunView {
public:
    void ResetChartAndGrid() override {}
    void SetChartTitle(const QString&) override {}
    void PlotPositioningCycles() override {}
    void ShowPositioningCycle(int) override {}
    void ClearChartBackground() override {}
    void PrepareNewRunChart() override {}
    void HideBacklash() override {}
    void ShowBacklash() override {}
    void RestartCounting() override {}
    void ResetHeadFlags() override {}
    void SetSetupControlsEnabled(bool) override {}
    void ShowButtonPage(int) override {}
    void SetTableEnabled(bool) override {}
    void EnableMenuItemsByTag(const TTagSet&, bool) override {}
    void SetStopEnabled(bool) override {}
    void SetStart1Enabled(bool) override {}
    void SetAcceptButtonEnabled(bool) override {}
    void HideAcceptLabels() override {}
    void SetStartCaption(const QString&) override {}
    // Answers true, so code that checks the start button carries on as if it were enabled.
    bool StartButtonEnabled() override { return true; }
    void ShowPositioningPanels() override {}
    void HidePositioningPanels() override {}
    void ShowPositioningOnEnd() override {}
    void ShowResults() override {}
    void ReturnToReviewControls() override {}
    void ShowLargeErrorAdvice() override {}
    void ReportError(const QString&) override {}
    // Accepts the deletion for any cycle index, so delete paths run through without a prompt.
    bool ConfirmDeleteCycle(int) override { return true; }
    // Gives the fixed answer 7 for every call; a test that needs a different choice must override
    // this.
    int AskSaveChanges() override { return 7; }
    // Reports that no save happened, so code that depends on a successful save takes its failure
    // branch.
    bool SaveWithDialog() override { return false; }
    // Returns 0 and never asks the user, and ChooseInsertFile below returns an empty QString.
    int AskInsertSource() override { return 0; }
    QString ChooseInsertFile() override { return {}; }
    // Returns a default-constructed header, so any header fields the run reads keep their default
    // values.
    TMeasurementHeader MeasurementHeader() override { return {}; }
};

class StraightnessRunViewDouble : public StraightnessRunView {
public:
    // The link whose differences the run goes through: none chosen unless a test chooses one.
    instrument::LinkPort headPort;
    instrument::LinkPort& HeadPort() override { return headPort; }
    // Hands out the port's own recursive mutex, so run code locking through the view and code
    // using headPort directly serialize on the same lock.
    std::recursive_mutex& SendLock() override { return headPort.SendLock(); }
    void HideValueLabels() override {}
    void ClearChartBackground() override {}
    int AskSaveChanges() override { return 7; }
    bool SaveMeasurement() override { return false; }
    // Reports no data error, so checks guarded by it never stop the run.
    bool DataErrorActive() override { return false; }
    void ResetCharts() override {}
    void FillHeaderEnvironment() override {}
    // Reports automatic acceptance as off.
    bool AutomaticAccept() override { return false; }
    // Returns the fixed value 70 on every call.
    int WaitingTime() override { return 70; }
    void SetProgress(int, int, int) override {}
    void ShowAcceptButton() override {}
    void SetAcceptButtonEnabled(bool) override {}
    void ShowAcceptPrompt(const QString&) override {}
    void HidePrompts() override {}
    void SetChartTitles(const QStringList&, const QString&) override {}
    void RestartCounting() override {}
    void SetMenuOsXEnabled(bool) override {}
    void SetStartPointEnabled(bool) override {}
    void SetAcceptTimerEnabled(bool) override {}
    void RestartAcceptWait() override {}
    void SetMoveTimerEnabled(bool) override {}
    void SetStart1Enabled(bool) override {}
    void SetStop1Enabled(bool) override {}
    void SetBaseLengthEnabled(bool) override {}
    void SetStartCaption(const QString&) override {}
    // Confirms every request to end the run.
    bool ConfirmEndRun() override { return true; }
    void PlotStraightness() override {}
    void BuildFlatnessMap() override {}
    void EnableNewMap() override {}
    void EnableMenuItemsByTag(const TTagSet&, bool) override {}
    void ShowMenuItemsByTag(const TTagSet&, bool) override {}
    TMeasurementHeader MeasurementHeader() override { return {}; }
    void ReportError(const QString&) override {}
    void ShowMessage(const QString&) override {}
    void StopReading() override {}
    void ShowMainPage(int) override {}
    void UpdateCaption() override {}
    void ShowModeCaption() override {}
    void UpdateRecentFlatnessMenu() override {}
    void HideStraightnessMenuItem() override {}
    void SetBackButtonCaption(const QString&) override {}
};

// Pages that answer the mode sequences and otherwise ignore them.
class ReadoutPageViewDouble : public modes::ReadoutPageView {
public:
    void ShowReadoutPage(int) override {}
    // Reports the alignment option as unchecked.
    bool AlignmentChecked() const override { return false; }
    void ShowReadoutView(const modes::ReadoutView&) override {}
    void EnableSwitches() override {}
    void ShowHeadOff(const QString&) override {}
    void ShowInterfaceError() override {}
    void ShowAxisCaption(const QString&) override {}
};

class PositioningPageViewDouble : public modes::PositioningPageView {
public:
    void ShowPositioningReadouts(bool, bool) override {}
    void HidePositioningReadouts() override {}
    void ShowStraightnessReadouts() override {}
    void HideStraightnessGauge() override {}
    void ShowStartButton() override {}
    void EnableStart() override {}
    void ShowAcceptButton(bool) override {}
    void ShowAutomaticAcceptance(bool) override {}
};

class VelocityPageViewDouble : public modes::VelocityPageView {
public:
    void ShowStartControls() override {}
};

class AngularPageViewDouble : public modes::AngularPageView {
public:
    void ShowAngleReadouts(bool) override {}
    void HideAngleReadouts() override {}
    void ShowStartControls() override {}
};

class VibrationPageViewDouble : public modes::VibrationPageView {
public:
    void ShowStartControls() override {}
};

// A host on the start page with no menu command ticked and pages that ignore the calls.
class ModeHostDouble : public modes::IModeHost {
public:
    // Kept by value so a test can prepare or inspect the session that Session() hands to the code
    // under test.
    instrument::ReadingSession session;
    SettingValues values;
    instrument::ReadingSession& Session() override { return session; }
    instrument::LinkEvents events;
    instrument::LinkEvents& ThreadEvents() override { return events; }
    instrument::HeadLinkState link;
    instrument::HeadLinkState& LinkState() override { return link; }
    // The link to the head the host's calls go through: none chosen unless a test chooses one.
    mutable instrument::LinkPort headPort;
    instrument::LinkPort& HeadPort() const override { return headPort; }
    const SettingValues& Values() override { return values; }
    // Always reports method 0; a test needing another method must override this.
    int StraightnessMethod() const override { return 0; }
    int MainPage() const override { return 0; }
    void StartSignalMonitor() override {}
    void RestartMeteoReading() override {}
    void ClearFifo() override {}
    void ShowMainPage(int) override {}
    void SetWindowCaption(const QString&) override {}
    void HideTopLevelMenus() override {}
    void EnableMenuItemsByTag(const TTagSet&, bool) override {}
    // Returns a value-initialized MenuTicks on each call.
    MenuTicks Ticks() const override { return {}; }
    void EnableStartCommand() override {}
    void ShowSetupPicture() override {}
    // Each page accessor returns a reference to a member below, so state recorded by a derived
    // page persists across calls.
    modes::ReadoutPageView& Readout() override { return readout_; }
    modes::PositioningPageView& Linear() override { return linear_; }
    modes::VelocityPageView& Velocity() override { return velocity_; }
    modes::AngularPageView& Angular() override { return angular_; }
    modes::VibrationPageView& Vibration() override { return vibration_; }

private:
    // Members are owned by the host and destroyed with it; a test that needs to record page calls
    // must derive its own host and return its own pages.
    ReadoutPageViewDouble readout_;
    PositioningPageViewDouble linear_;
    VelocityPageViewDouble velocity_;
    AngularPageViewDouble angular_;
    VibrationPageViewDouble vibration_;
};

class PlotChartDouble : public evaluation::IPlotChart {
public:
    void Repaint() override {}
    // Reports that no visible range is available and leaves both out-parameters untouched, so
    // callers must not rely on their values after this returns.
    bool VisibleXRange(double&, double&) const override { return false; }
};

}  // namespace testsupport
