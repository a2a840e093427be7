// Building the pages of the main window's notebook and the controls on them.
#include <QTimer>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/rules/ParameterSummary.h"
#include "app/pages/AlignmentPage.h"
#include "app/pages/AngularPageRequests.h"
#include "app/pages/EnvironmentPanel.h"
#include "app/pages/FlatnessPageRequests.h"
#include "app/pages/LiveReadoutPageRequests.h"
#include "app/pages/MainMenuPage.h"
#include "app/pages/PositioningPage.h"
#include "app/pages/ServicePage.h"
#include "app/runs/PositioningRun.h"
#include "app/runs/StraightnessRun.h"
#include "app/runs/ModeSequences.h"
#include "app/shell/ModeSequencesMainForm.h"
#include "evaluation/PointStore.h"
#include "evaluation/PositioningStats.h"
#include "evaluation/StraightnessEval.h"
#include "foundations/SharedGlobals.h"
#include "instrument/LinkPort.h"
#include "instrument/PointAcceptance.h"
#include "app/pages/StartPage.h"
#include "app/pages/VelocityPageRequests.h"
#include "app/pages/VibrationPageRequests.h"
#include "app/pages/PageControls.h"
#include "app/runs/RunCommands.h"
#include "app/shell/LinkThreads.h"
#include "app/shell/Unit_glowny.h"
#include "app/shell/Unit_glowny_options.h"
#include "app/shell/Unit_glowny_runs.h"
#include "app/shell/Unit_glowny_summary.h"
#include "app/shell/Unit_glowny_parts.h"
#include "app/shell/Unit_glowny_control.h"
#include "app/shell/Unit_glowny_typepages.h"
#include "app/shell/Unit_glowny_files.h"
#include "app/shell/Unit_glowny_link.h"
#include "foundations/widgets/Display.h"
#include "platform/widgets/Chart.h"
#include "foundations/widgets/HeadList.h"
#include "foundations/widgets/RadioGroup.h"
#include "foundations/widgets/RealSpinEdit.h"
#include "foundations/MeasurementModes.h"

using namespace pagecontrols;

// Before BuildPages has made the notebook, the pointer is null and the start page
// (MainPage::Wstep) is reported. Afterwards the stack's current index is cast straight to
// MainPage, so the enum's values must follow the order in which BuildPages adds the pages.
MainPage TMainForm::ShownPage() const {
    return NotebookMainForm ? MainPage(NotebookMainForm->currentIndex()) : MainPage::Wstep;
}

// There is no null check here, unlike ShownPage, so this may only be called after BuildPages. The
// enum value is used as the stack index; for example, the positioning page is index 3 because it
// is the fourth widget added.
void TMainForm::ShowPage(MainPage page) { NotebookMainForm->setCurrentIndex(int(page)); }

// Returns seven gauges from five pages in a fixed order: readout, positioning, straightness,
// monitor, velocity, angular, vibration. Callers that index the array rely on this order. Each
// page pointer is dereferenced unchecked, so every page must exist before this is called.
std::array<QProgressBar*, 7> TMainForm::SignalGauges() const {
    return {ReadoutPage->ReadoutGauge(), PositioningView->PositioningGauge(), PositioningView->StraightnessGauge(), ReadoutPage->MonitorGauge(), VelocityView->SignalGauge(), AngularView->SignalGauge(), VibrationView->SignalGauge()};
}

// The main menu page's buttons go to the entries of the pages and to the window's commands.
class TMainForm::Parts::MainMenuCallsAdapter final : public MainMenuCalls {
public:
    // Holds only a reference to the window. This is sound because the parts, including this
    // adapter, live as long as the window.
    explicit MainMenuCallsAdapter(TMainForm& w) : w_(w) {}
    // Each entry first opens a serial port whose line hung up; the page opens either way (a
    // file can be looked at without the head), and a port that stays shut has said so.
    void EnterReadout() override { w_.Link().ReopenFailedLink(); w_.Readout().BitBtnWyswietlaczClick(); }
    void EnterPositioning() override { w_.Link().ReopenFailedLink(); w_.TypePages().BitBtnpozycjonowanieClick(); }
    void EnterVelocity() override { w_.Link().ReopenFailedLink(); w_.Velocity().BitBtnpredkoscClick(); }
    void EnterAngular() override { w_.Link().ReopenFailedLink(); w_.Angular().BitBtnPodzKatoweClick(); }
    void EnterStraightness() override { w_.Link().ReopenFailedLink(); w_.RunControl().BitBtnProstolinowoscClick(); }
    void EnterFlatness() override { w_.Link().ReopenFailedLink(); w_.Flatness().BitBtnMapaPlaskosciClick(); }
    void EnterVibration() override { w_.Link().ReopenFailedLink(); w_.FftAnalysis().BitBtnFFTClick(); }
    // Unlike the measurement entries, configuration does not try to reopen a failed port first.
    void OpenConfiguration() override { w_.Options().BitBtnKonfiguracjaClick(true); }
    void DisconnectAndClose() override { w_.DisconnectAndClose(); }
    // The link state is read from the window at each call, not cached, so the menu always sees the
    // current state.
    app::LinkStateInput LinkState() override { return w_.CurrentLinkState(); }

private:
    TMainForm& w_;
};

// The environment panel's hand entries are shown in the window's units.
class TMainForm::Parts::EnvironmentPanelCallsAdapter final : public EnvironmentPanelCalls {
public:
    // Both units are read from the settings at each call, so a unit changed in the options is used
    // by the next entry the panel shows.
    explicit EnvironmentPanelCallsAdapter(TMainForm& w) : w_(w) {}
    uint8_t EntryTemperatureUnit() const override { return w_.Settings().TemperatureUnit; }
    uint8_t EntryPressureUnit() const override { return w_.Settings().PressureUnit; }
    // Returns the window's own settings by reference, so whatever the panel writes into them lands
    // directly in the shared settings.
    SettingValues& Values() override { return w_.Settings(); }

private:
    TMainForm& w_;
};

// What the positioning page asks of the window.
class TMainForm::Parts::PositioningPageCallsAdapter final : public PositioningPageCalls {
public:
    explicit PositioningPageCallsAdapter(TMainForm& w) : w_(w) {}
    // In straightness and flatness modes the request is dropped and no menu appears. In every
    // other mode the shared chart popup opens at the given screen position.
    void ChartMenuRequested(const QPoint& globalPos) override {
        // Its commands switch the positioning x axis: a straightness line does not offer them.
        if (w_.Document().MeasurementMode == kModeStraightness || w_.Document().MeasurementMode == kModeFlatness) return;
        w_.Commands().PopupMenuWykres->popup(globalPos);
    }
    PositioningRun& Run() override { return w_.PositioningControl(); }
    SettingValues& Values() override { return w_.Settings(); }
    instrument::ReadingSession& Session() override { return w_.Threads().Session(); }
    void StartOrStop() override { w_.Runs().Start1Click(); }
    void LeaveMeasurementPage() override { w_.StraightnessControl().LeaveMeasurementPage(); }
    // Only raises a flag in the acceptance state. The point is taken later by whatever reads
    // manualAcceptRequest, not during this call.
    void AcceptPoint() override { w_.Acceptance().state.manualAcceptRequest = true; }
    void ShowResults() override { w_.TypePages().ShowPositioningResults(); }
    void ToggleResolution() override { w_.Options().BRozdzielClick(); }
    // Keeps the two x-axis actions exclusive. For example, byDistance true checks Dystans1 and
    // unchecks Numerpunktu1. These actions are used without a null check, unlike Automatyczny1
    // below.
    void TickXAxisChoice(bool byDistance) override {
        w_.Commands().Numerpunktu1->setChecked(!byDistance);
        w_.Commands().Dystans1->setChecked(byDistance);
    }
    void RedrawResults() override { w_.TypeCalls().RedrawPositioningResults(); }
    void RedrawCurrentCycle() override { w_.Points().ShowPositioningCycle(w_.Acceptance().state.currentCycle); }
    int CycleCount() override { return w_.Document().PositioningCycles.Count(); }
    // A missing action counts as manual acceptance rather than failing.
    bool AutomaticAccept() override {
        const QAction* a = w_.Commands().Automatyczny1;
        return a && a->isChecked();
    }
    int AcceptedPointCount() override { return w_.Acceptance().state.acceptedPointCount; }

    // The run views' calls.
    const MainMenuCommands& Commands() override { return w_.Commands(); }
    void EnableMenuItemsByTag(const TTagSet& tags, bool on) override { w_.EnableMenuItemsByTag(tags, on); }
    void ShowMenuItemsByTag(const TTagSet& tags, bool on) override { w_.ShowMenuItemsByTag(tags, on); }
    void ResetPositioningChart() override { w_.Points().ResetChartAndGrid(w_.Points().Plots().wykres); }
    void PlotPositioningCycles() override { w_.Points().PlotPositioningCycles(); }
    void ShowPositioningCycle(int cycle) override { w_.Points().ShowPositioningCycle(cycle); }
    void PlotStraightness() override { w_.PlotStraightnessPoints(); }
    void ShowPositioningBackground() override { w_.TypePages().ShowPositioningBackground(); }
    std::optional<QString> BacklashCaption() override {
        return evaluation::BacklashCaption(w_.Document().PositioningCycles, w_.Acceptance().state.currentCycle);
    }
    // After the mode's restart, the session's raw reading count is also set back to zero. Counting
    // therefore starts from nothing on both sides.
    void RestartCounting() override {
        modes::RestartCounting(w_.ModeHost());
        w_.Threads().Session().RawCount = 0;
    }
    void ResetHeadFlags() override { modes::ResetHeadFlags(w_.ModeHost()); }
    void StopReading() override { modes::StopReading(w_.ModeHost()); }
    void UpdateCaption() override { modes::UpdateCaption(w_.ModeHost()); }
    void ShowPositioningPanels() override { w_.TypeCalls().ShowPositioningPanels(); }
    void HidePositioningPanels() override { w_.TypeCalls().HidePositioningPanels(); }
    void ShowPositioningOnEnd() override { w_.TypePages().ShowPositioningOnEnd(); }
    // Guards the captions list. With five captions and mode 5, nothing changes and the previous
    // title stays.
    void ShowModeCaption() override {
        if (w_.Document().MeasurementMode < w_.Document().ModeCaptions.size()) w_.setWindowTitle(w_.Document().ModeCaptions[w_.Document().MeasurementMode]);
    }
    int AskSaveChanges() override { return w_.TypeCalls().AskSaveChanges(); }
    // Saves under whatever mode the document is in at the moment of the call.
    bool SaveMeasurement() override { return w_.TypeCalls().SaveMeasurement(w_.Document().MeasurementMode); }
    TMeasurementHeader MeasurementHeader() override { return w_.Files().MeasurementHeader(); }
    void FillHeaderEnvironment() override { w_.TypeCalls().FillHeaderEnvironment(); }
    QString ChooseInsertFile() override { return w_.ChooseInsertFile(); }
    void SendHeadCommand(uint8_t byte) override { w_.Link().SendHeadCommand(byte); }
    instrument::LinkPort& HeadPort() override { return w_.Link().HeadPort(); }
    bool DataErrorActive() override { return w_.Link().HeadPort().DataErrorActive(); }
    void SetLinkWatchdogEnabled(bool on) override { w_.Link().SetWatchdogEnabled(on); }
    void BuildFlatnessMap() override { w_.Flatness().BuildFlatnessMap(); }
    void EnableNewMap() override { w_.Flatness().EnableNewMap(true); }
    void ShowRecentFlatnessFiles() override { w_.TypeCalls().ShowRecentFiles(kModeFlatness); }
    // The integer is taken as a notebook index. The numbering is the one BuildPages gives, from 0
    // for the start page to 10 for alignment.
    void ShowMainPage(int page) override {
        w_.ShowPage(::MainPage(page));
    }

    // The results', the summary's and the start point's calls.
    const TCykl& Cycles() override { return w_.Document().PositioningCycles; }
    const TPunkt& ForwardStats() override { return w_.Document().ForwardStats; }
    const TPunkt& BackwardStats() override { return w_.Document().BackwardStats; }
    const TMachineTable& MachineTable() override { return w_.MachineTable(); }
    summary::SummaryInput ParameterSummaryInput() override { return w_.Summary().ParameterSummaryInput(); }
    // The two-axis review's calls.
    const TCykl& SecondAxisCycles() override { return w_.Document().CyclesY; }
    TPunkt& StraightnessPoints() override { return w_.Document().StraightnessPoints; }
    // Builds fresh options at each call, so the plot follows the current settings. Flatness mode
    // is derived from the document's mode. The flatness line comes from the straightness control's
    // current value.
    evaluation::StraightnessPlotOptions StraightnessPlotSettings() override {
        evaluation::StraightnessPlotOptions o;
        o.statisticsMethod = w_.Settings().StatisticsMethod;
        o.straightnessMethod = w_.Settings().StraightnessMethod;
        o.flatnessMode = w_.Document().MeasurementMode == kModeFlatness;
        o.flatnessLine = w_.StraightnessControl().FlatnessLine;
        o.lengthUnit = w_.Settings().LengthUnit;
        return o;
    }
    // The horizontal values always fill DoPrzodu; the vertical values fill ProstoOsY only when
    // both planes are asked for. A series that was never made is skipped. Each series is cleared
    // before the points are added, so repeated calls replace the points instead of adding to them.
    void FillStraightnessSeries(const evaluation::StraightnessPlot& plot, bool bothPlanes) override {
        const evaluation::PointStorePlots& p = w_.Points().Plots();
        auto fill = [](evaluation::IPlotSeries* s, const evaluation::SeriesValues& v) {
            if (!s) return;
            s->Clear();
            s->AddXYs(v.points);
        };
        fill(p.DoPrzodu, plot.horizontal);
        if (bothPlanes) fill(p.ProstoOsY, plot.vertical);
    }
    void FitXYCycleLine() override { w_.Points().FitXYCycleLine(); }
    // Same caption as BacklashCaption, but for the given cycle instead of the acceptance state's
    // current one.
    std::optional<QString> CycleBacklashCaption(int cycle) override {
        return evaluation::BacklashCaption(w_.Document().PositioningCycles, cycle);
    }

private:
    TMainForm& w_;
};

// Each adapter is made and stored in parts_ before its page, because the page keeps a reference to
// it. The shared pointers in parts_ keep the adapters alive as long as the window.
void TMainForm::BuildPages() {
    parts_->mainMenuCalls = std::make_shared<Parts::MainMenuCallsAdapter>(*this);
    MenuView = new MainMenuPage(this, *parts_->mainMenuCalls);
    parts_->positioningPageCalls = std::make_shared<Parts::PositioningPageCallsAdapter>(*this);
    auto* positioning = new PositioningPage(this, *parts_->positioningPageCalls);
    PositioningView = positioning;
    // The central panel holds the notebook on the left and the environment panel on the right. The
    // outer margin is 6 pixels on every side.
    auto* central = new QWidget(this);
    central->setObjectName("CentralPanel");
    auto* lay = new QHBoxLayout(central);
    lay->setContentsMargins(6, 6, 6, 6);
    NotebookMainForm = named(new QStackedWidget(central), "NotebookMainForm");
    // Stretch 1 gives the notebook all spare width; the environment panel keeps the width it asks
    // for.
    lay->addWidget(NotebookMainForm, 1);
    parts_->environmentPanelCalls = std::make_shared<Parts::EnvironmentPanelCallsAdapter>(*this);
    EnvironmentView = new EnvironmentPanel(this, *parts_->environmentPanelCalls);
    // Build returns a frame that is moved under the central panel before it is laid out. This
    // ensures it is owned with the rest of the window's contents.
    QFrame* meteo = EnvironmentView->Build();
    meteo->setParent(central);
    lay->addWidget(meteo);
    // From here on, the main window owns the central panel and everything placed in it.
    setCentralWidget(central);

    // The order of these calls fixes each page's index, and MainPage is cast to and from these
    // indices. Inserting or reordering a page shifts every page after it and breaks ShowPage,
    // ShownPage and FollowPage. The page objects used here must already exist, since each is
    // dereferenced.
    NotebookMainForm->addWidget(StartView->Build());      // 0
    NotebookMainForm->addWidget(MenuView->Build());       // 1
    NotebookMainForm->addWidget(ReadoutPage->Build());    // 2
    NotebookMainForm->addWidget(positioning->Build());  // 3
    NotebookMainForm->addWidget(VelocityView->Build());    // 4
    NotebookMainForm->addWidget(AngularView->Build());    // 5
    NotebookMainForm->addWidget(ServiceView->Build());    // 6
    NotebookMainForm->addWidget(TableView->Build());      // 7
    NotebookMainForm->addWidget(FlatnessView->Build());   // 8
    NotebookMainForm->addWidget(VibrationView->Build());  // 9
    NotebookMainForm->addWidget(AlignmentView->Build());  // 10

    // The environment panel belongs to the measurement pages, not to the start and menu pages.
    connect(NotebookMainForm, &QStackedWidget::currentChanged, EnvironmentView,
            [this](int page) { EnvironmentView->FollowPage(MainPage(page)); });
    // currentChanged fires only on a change, so the page shown when the notebook is built is
    // applied once by hand here. The connection is made with EnvironmentView as context, so it
    // ends when that panel is destroyed.
    EnvironmentView->FollowPage(ShownPage());
}

