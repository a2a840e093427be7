// What the live readout, velocity, angular, flatness and vibration pages ask of the window: one
// adapter per page, each forwarding to the part of the window that owns the behaviour.
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>

#include "app/pages/AngularPage.h"
#include "app/pages/FlatnessPage.h"
#include "app/pages/LiveReadoutPage.h"
#include "app/pages/PositioningPageRequests.h"
#include "app/pages/VelocityPage.h"
#include "app/pages/VibrationPage.h"
#include "app/runs/StraightnessRun.h"
#include "app/shell/ModeSequencesMainForm.h"
#include "app/shell/Unit_glowny.h"
#include "app/shell/LinkThreads.h"
#include "app/shell/Unit_glowny_runs.h"
#include "app/shell/Unit_glowny_parts.h"
#include "app/shell/Unit_glowny_control.h"
#include "app/shell/Unit_glowny_typepages.h"
#include "app/shell/Unit_glowny_files.h"
#include "app/shell/Unit_glowny_link.h"
#include "evaluation/MeasurementFilesDocument.h"
#include "evaluation/PointStore.h"
#include "foundations/MeasurementModes.h"
#include "instrument/PointAcceptance.h"

// Holds one adapter for each type page. Each page receives a reference to its adapter, so this
// object is kept in parts_->pageCalls for as long as the pages exist.
struct TMainForm::Parts::PageCallsAdapters {
    // The menu's calls, alike for every type page.
    template <class Calls>
    class WithMenu : public Calls {
    public:
        explicit WithMenu(TMainForm& w) : w_(w) {}
        const MainMenuCommands& Commands() override { return w_.Commands(); }
        void EnableMenuItemsByTag(const TTagSet& tags, bool on) override { w_.EnableMenuItemsByTag(tags, on); }
        void ShowMenuItemsByTag(const TTagSet& tags, bool on) override { w_.ShowMenuItemsByTag(tags, on); }

    protected:
        // The window's caption of its current measurement mode.
        void ShowCaptionOfMode() {
            // A mode index beyond ModeCaptions leaves the window title unchanged. For example,
            // with three captions, mode 5 keeps the current title.
            if (w_.Document().MeasurementMode < w_.Document().ModeCaptions.size()) w_.setWindowTitle(w_.Document().ModeCaptions[w_.Document().MeasurementMode]);
        }
        TMainForm& w_;
    };

    // Derives straight from LiveReadoutPageCalls, with no menu calls, and keeps its own window
    // reference.
    class ReadoutCalls final : public LiveReadoutPageCalls {
    public:
        explicit ReadoutCalls(TMainForm& w) : w_(w) {}
        modes::IModeHost& ModeHost() override { return w_.ModeHost(); }
        SettingValues& Values() override { return w_.Settings(); }
        // Leaving a page from the live readout runs through the straightness control for the
        // measurement and flatness pages. For the velocity page it runs through the velocity
        // part's Button2Click.
        void LeaveMeasurementPage() override { w_.StraightnessControl().LeaveMeasurementPage(); }
        void LeaveFlatnessPage() override { w_.StraightnessControl().LeaveFlatnessPage(); }
        void LeaveVelocityPage() override { w_.Velocity().Button2Click(); }
        void CloseMainWindow() override { w_.close(); }
        // QMainWindow::statusBar creates the status bar if the window has none yet.
        void ShowStatusMessage(const QString& text) override { w_.statusBar()->showMessage(text); }
        RecordingSource& RecordingData() override { return w_.AsRecordingSource(); }

    private:
        TMainForm& w_;
    };

    class VelocityCalls final : public WithMenu<VelocityPageCalls> {
    public:
        using WithMenu::WithMenu;
        instrument::ReadingSession& Session() override { return w_.Threads().Session(); }
        instrument::HeadLinkState& LinkState() override { return w_.Threads().LinkState(); }
        SavedData& Saved() override { return w_.Saved(); }
        void SetMeasurementMode(uint8_t mode) override { w_.Document().MeasurementMode = mode; }
        void ShowModeCaption() override { ShowCaptionOfMode(); }
        void SetDisplayVelocityUnit(uint8_t unit) override { w_.Document().DisplayVelocityUnit = unit; }
        uint8_t VelocityChartUnit() override { return w_.Settings().VelocityChartUnit; }
        void ResetPositioningButtons() override { w_.PositioningRequests().ShowRunningButtons(); }
        // The document's samples, the plotted series and Points' own sample counter are kept
        // separately. All three are cleared together so that a new run starts from zero in each.
        void ClearVelocityRun() override {
            w_.Document().VelocitySamples.Clear();
            w_.Points().ClearVelocitySeries();
            w_.Points().VelocitySampleCount = 0;
        }
        int VelocitySampleCount() override { return w_.Document().VelocitySamples.Count(); }
        void ShowMeanVelocity() override { w_.Points().ShowMeanVelocity(); }
        void ShowRecentFiles() override { w_.TypeCalls().ShowRecentFiles(kModeVelocity); }
        void StartVelocityReading() override { w_.TypePages().StartPageReading(true); }
        void ShowPage(MainPage page) override { w_.ShowPage(page); }
        void ResetHeadFlags() override { w_.TypeCalls().ResetHeadFlags(); }
        void FillHeaderEnvironment() override { w_.TypeCalls().FillHeaderEnvironment(); }
        void ClearFifo() override { w_.TypeCalls().ClearFifo(); }
        void SendHeadCommand(uint8_t byte) override { w_.Link().SendHeadCommand(byte); }
        instrument::LinkPort& HeadPort() override { return w_.Link().HeadPort(); }
        void ShowReadoutRunPanel(bool on) override { w_.Readout().ShowRunPanel(on); }
        // Always asks about velocity data. AngularCalls, by contrast, passes the document's
        // current mode.
        bool SaveOrDiscardChanges() override { return w_.RunControl().SaveOrDiscardChanges(kModeVelocity); }
        void ReturnToMainMenu() override { w_.TypeCalls().ReturnToMainMenuFromVelocity(); }
    };

    class AngularCalls final : public WithMenu<AngularPageCalls> {
    public:
        using WithMenu::WithMenu;
        instrument::ReadingSession& Session() override { return w_.Threads().Session(); }
        instrument::HeadLinkState& LinkState() override { return w_.Threads().LinkState(); }
        SettingValues& Values() override { return w_.Settings(); }
        const ChoiceNames& Names() override { return w_.Document().Names; }
        SavedData& Saved() override { return w_.Saved(); }
        void SetMeasurementMode(uint8_t mode) override { w_.Document().MeasurementMode = mode; }
        void ShowModeCaption() override { ShowCaptionOfMode(); }
        void ShowAngularPanels() override { modes::ShowAngularPanels(w_.ModeHost()); }
        void HideAngularPanels() override { modes::HideAngularPanels(w_.ModeHost()); }
        void StartAngularReading() override { modes::StartAngularReading(w_.ModeHost()); }
        void RestartCounting() override { modes::RestartCounting(w_.ModeHost()); }
        void ResetHeadFlags() override { modes::ResetHeadFlags(w_.ModeHost()); }
        bool HeadReady() override { return w_.TypeCalls().HeadReady(); }
        void StartSignalMonitor() override { w_.TypeCalls().StartSignalMonitor(); }
        void RestartMeteoReading() override { w_.TypeCalls().RestartMeteoReading(); }
        void SendHeadCommand(uint8_t byte) override { w_.Link().SendHeadCommand(byte); }
        instrument::LinkPort& HeadPort() override { return w_.Link().HeadPort(); }
        // The angular page resets WykresPK. The flatness adapter resets wykres, the positioning
        // chart.
        void ResetAngularChart() override { w_.Points().ResetChartAndGrid(w_.Points().Plots().WykresPK); }
        void PlotAngularPoints() override { w_.Points().PlotPositionPK(); }
        void ResetDeviationGridWidth() override { w_.Document().DeviationGridWidth = 0; }
        void ShowRecentFiles() override { w_.TypeCalls().ShowRecentFiles(kModeAngular); }
        void ShowPage(MainPage page) override { w_.ShowPage(page); }
        // The acceptance state and the manual-acceptance flag live in the window's Acceptance
        // part. ApplyAcceptanceSettings passes the changed setting on through the runs part.
        instrument::AcceptanceState& AcceptanceState() override { return w_.Acceptance().state; }
        void SetManualAcceptance(bool on) override { w_.Acceptance().settings.manualAcceptPK = on; }
        void ApplyAcceptanceSettings() override { w_.Runs().ApplyAcceptanceSettings(); }
        void ClearAngularPoints() override { w_.Document().AngularPoints.Clear(); }
        const TPunkt& AngularTargets() override { return w_.Document().AngularTargetPoints; }
        uint8_t RotationDirection() override { return w_.Settings().RotationDirection; }
        void FillHeaderEnvironment() override { w_.TypeCalls().FillHeaderEnvironment(); }
        // Passes the current MeasurementMode, so the question covers whatever type the document is
        // in at that moment.
        bool SaveOrDiscardChanges() override { return w_.RunControl().SaveOrDiscardChanges(w_.Document().MeasurementMode); }
        void LeaveMeasurementPage() override { w_.StraightnessControl().LeaveMeasurementPage(); }
    };

    class FlatnessCalls final : public WithMenu<FlatnessPageCalls> {
    public:
        using WithMenu::WithMenu;
        instrument::ReadingSession& Session() override { return w_.Threads().Session(); }
        void SetMeasurementMode(uint8_t mode) override { w_.Document().MeasurementMode = mode; }
        void ShowModeCaption() override { ShowCaptionOfMode(); }
        void ShowPage(MainPage page) override { w_.ShowPage(page); }
        void ShowRecentFiles() override { w_.TypeCalls().ShowRecentFiles(kModeFlatness); }
        uint8_t FlatnessMethod() override { return w_.Settings().FlatnessMethod; }
        int32_t FlatnessHLines() override { return w_.Settings().FlatnessHLines; }
        int32_t FlatnessVLines() override { return w_.Settings().FlatnessVLines; }
        TCykl& FlatnessLines() override { return w_.Document().FlatnessLines; }
        // The current line and the done mask are stored in the straightness control. The flatness
        // page and the straightness run therefore read and write the same values.
        uint8_t FlatnessLine() override { return w_.StraightnessControl().FlatnessLine; }
        void SetFlatnessLine(uint8_t line) override { w_.StraightnessControl().FlatnessLine = line; }
        void SetFlatnessLinesDone(uint16_t mask) override { w_.StraightnessControl().FlatnessLinesDone = mask; }
        uint16_t FlatnessLinesDone() override { return w_.StraightnessControl().FlatnessLinesDone; }
        // Entering a flatness line goes through the same handler as the straightness button.
        void EnterStraightness() override { w_.RunControl().BitBtnProstolinowoscClick(); }
        void ResetPositioningButtons() override { w_.PositioningRequests().ShowRunningButtons(); }
        void SetPositioningBackCaption(const QString& text) override { w_.PositioningRequests().SetBackCaption(text); }
        void SetPositioningChartTitle(const QString& title) override { w_.PositioningRequests().SetChartTitle(title); }
        void ResetPositioningChart() override { w_.Points().ResetChartAndGrid(w_.Points().Plots().wykres); }
        bool SaveOrDiscardChanges() override { return w_.RunControl().SaveOrDiscardChanges(kModeFlatness); }
        void LeaveFlatnessPage() override { w_.StraightnessControl().LeaveFlatnessPage(); }
    };

    class VibrationCalls final : public WithMenu<VibrationPageCalls> {
    public:
        using WithMenu::WithMenu;
        instrument::ReadingSession& Session() override { return w_.Threads().Session(); }
        instrument::HeadLinkState& LinkState() override { return w_.Threads().LinkState(); }
        SavedData& Saved() override { return w_.Saved(); }
        void SetMeasurementMode(uint8_t mode) override { w_.Document().MeasurementMode = mode; }
        void ShowModeCaption() override { ShowCaptionOfMode(); }
        void ShowPage(MainPage page) override { w_.ShowPage(page); }
        void ShowRecentFiles() override { w_.TypeCalls().ShowRecentFiles(kModeVibration); }
        // Hands the four FFT settings to the page in the order signal, output, DC component, log
        // scale. The Keep* calls below write each one back on its own.
        VibrationChoices SavedChoices() override {
            return {w_.Settings().FftSignalIndex, w_.Settings().FftOutputIndex, w_.Settings().FftDcComponent, w_.Settings().FftLogScale};
        }
        void KeepSignalChoice(int32_t index) override { w_.Settings().FftSignalIndex = index; }
        void KeepOutputChoice(int32_t index) override { w_.Settings().FftOutputIndex = index; }
        void KeepDcComponent(bool on) override { w_.Settings().FftDcComponent = on; }
        void KeepLogScale(bool on) override { w_.Settings().FftLogScale = on; }
        // True only while the resolution button is visible and 10 nm is chosen. A 10 nm setting
        // hidden behind the button counts as 100 nm.
        bool Resolution10Chosen() override { return w_.ModeHost().ResolutionButtonVisible() && w_.Document().Resolution10; }
        double LaserWavelength() override { return w_.Document().Calibration.LaserWavelength; }
        const ChoiceNames& Names() override { return w_.Document().Names; }
        // Switches off the central widget and the menu bar together, each only if present. This
        // blocks both the page controls and the menu commands.
        void SetWindowEnabled(bool on) override {
            if (w_.centralWidget()) w_.centralWidget()->setEnabled(on);
            if (w_.menuBar()) w_.menuBar()->setEnabled(on);
        }
        // Returns a reference to the buffer held by the files part. What the page writes into it
        // is what that part sees afterwards.
        QByteArray& FftSamples() override { return w_.Files().FftSamples(); }
        bool HeadReady() override { return w_.TypeCalls().HeadReady(); }
        void StartSignalMonitor() override { w_.TypeCalls().StartSignalMonitor(); }
        void RestartMeteoReading() override { w_.TypeCalls().RestartMeteoReading(); }
        void StartFftReading() override { modes::StartFftReading(w_.ModeHost()); }
        void ResetHeadFlags() override { modes::ResetHeadFlags(w_.ModeHost()); }
        void StopReading() override { modes::StopReading(w_.ModeHost()); }
        void UpdateCaption() override { modes::UpdateCaption(w_.ModeHost()); }
        void SetLinkWatchdogEnabled(bool on) override { w_.ModeHost().SetLinkWatchdogEnabled(on); }
        void SendHeadCommand(uint8_t byte) override { w_.Link().SendHeadCommand(byte); }
        instrument::LinkPort& HeadPort() override { return w_.Link().HeadPort(); }
        bool SaveOrDiscardChanges() override { return w_.RunControl().SaveOrDiscardChanges(kModeVibration); }
    };

    // Each member is built with the same window, in declaration order.
    explicit PageCallsAdapters(TMainForm& w) : readout(w), velocity(w), angular(w), flatness(w), vibration(w) {}
    ReadoutCalls readout;
    VelocityCalls velocity;
    AngularCalls angular;
    FlatnessCalls flatness;
    VibrationCalls vibration;
};

void TMainForm::MakeTypePages() {
    // The adapters are created before the pages, because every page constructor receives a
    // reference to its adapter. This is meant to run once. A second call would replace the
    // adapters that the earlier pages still refer to.
    parts_->pageCalls = std::make_shared<Parts::PageCallsAdapters>(*this);
    ReadoutPage = new LiveReadoutPage(this, parts_->pageCalls->readout);
    VelocityView = new VelocityPage(this, parts_->pageCalls->velocity);
    AngularView = new AngularPage(this, parts_->pageCalls->angular);
    FlatnessView = new FlatnessPage(this, parts_->pageCalls->flatness);
    VibrationView = new VibrationPage(this, parts_->pageCalls->vibration);
}
