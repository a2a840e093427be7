// The runs of the positioning page (positioning, straightness and flatness lines): the shared
// start button, the end-of-run and review pages, the acceptance engine's run hooks, and the ways
// back from the measuring pages. The logic is PositioningRun and StraightnessRun; this file
// binds their views to the window's controls.
#include <QAction>
#include <QApplication>
#include <QDate>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>

#include "app/LinearyzujWykres.h"
#include "app/PositioningPage.h"
#include "app/ModeSequences.h"
#include "app/ModeSequencesMainForm.h"
#include "app/PointStoreSink.h"
#include "app/PointStoreWidgets.h"
#include "app/PositioningRun.h"
#include "app/StraightnessRun.h"
#include "app/LiveReadoutPage.h"
#include "app/AngularPage.h"
#include "app/FlatnessPage.h"
#include "app/Unit_glowny.h"
#include "app/VelocityPage.h"
#include "app/ZrWsDlg.h"
#include "evaluation/MeasurementFiles.h"
#include "evaluation/PointStore.h"
#include "evaluation/PositioningStats.h"
#include "foundations/Display.h"
#include "foundations/RealSpinEdit.h"
#include "foundations/FR_Utils.h"
#include "foundations/MessageDlg.h"
#include "foundations/ProgramMessages.h"
#include "foundations/SharedGlobals.h"
#include "instrument/LinkPort.h"
#include "instrument/MotorDrive.h"
#include "instrument/PointAcceptance.h"
#include "platform/Chart.h"
#include "foundations/MeasurementModes.h"

namespace {

// Millimetres to inches, 1 / 25.4: a 25.4 mm target shows as 1.0 when LengthUnit is 1.
constexpr double kMmToInch = 0.03937007874015748;

// These helpers do nothing for a missing control, so pages built without a given widget or action
// can still receive the same calls.
void showIf(QWidget* w, bool on) {
    if (w) w->setVisible(on);
}
void enableIf(QWidget* w, bool on) {
    if (w) w->setEnabled(on);
}
void enableIf(QAction* a, bool on) {
    if (a) a->setEnabled(on);
}

// A pointer to a MainMenuCommands member picks the action, so one helper serves Start1, Stop1 and
// the others. Unlike enableIf it does not test for null, so the chosen action must exist.
void enableCommand(TMainForm& f, QAction* MainMenuCommands::*command, bool on) { (f.Commands().*command)->setEnabled(on); }

bool commandChecked(TMainForm& f, QAction* MainMenuCommands::*command) { return (f.Commands().*command)->isChecked(); }

// The text is set before the label is shown, so the label appears with its new prompt. A missing
// label is skipped.
void showPrompt(QLabel* l, const QString& text) {
    if (!l) return;
    l->setText(text);
    l->show();
}

// The open dialog's filter from a "description|pattern|..." list with the extension filled in.
QString DialogFilter(QString filter, const QString& extension) {
    // Example: "Runs (*.%s)|*.%s|All (*.*)|*.*" with "dt2" gives "Runs (*.dt2);;All (*.*)". Each
    // even entry is kept as a description and the pattern entries between them are dropped. The
    // descriptions are joined with Qt's ";;" separator.
    filter.replace(QStringLiteral("%s"), extension);
    const QStringList parts = filter.split(u'|', Qt::SkipEmptyParts);
    QStringList descriptions;
    for (int i = 0; i < parts.size(); i += 2) descriptions << parts[i];
    return descriptions.join(QStringLiteral(";;"));
}

}  // namespace

// Everything a run needs, owned together: the mode host, the acceptance engine and its sink into
// the window, the two run controllers with their views, and two test hooks. Runs() creates it once
// per window.
struct TMainForm::RunParts {
    // The acceptance engine's calls into the window.
    class Sink : public PointStoreAcceptanceSink {
    public:
        // The base class holds the point store for point events. The other calls are forwarded to
        // the window's pages and controls.
        Sink(TMainForm& f, evaluation::PointStore& store) : PointStoreAcceptanceSink(store), f_(f) {}
        void MessageBeep() override { QApplication::beep(); }
        void ShowInWindow(bool on) override { showIf(f_.Positioning().InWindowLabel(), on); }
        void ShowAccepted(bool on) override { showIf(f_.Positioning().AcceptedLabel(), on); }
        // Shows the target in inches when LengthUnit is 1; otherwise the millimetres are shown as
        // given.
        void ShowTarget(double mm) override {
            if (f_.Positioning().TargetDisplay()) f_.Positioning().TargetDisplay()->SetValue(LengthUnit == 1 ? mm * kMmToInch : mm);
        }
        void SpeedButtonZnakClick() override { f_.Readout().SpeedButtonZnakClick(); }
        // The store rolls back to the given point of the current cycle. If the zero-line series
        // has any points, its last point is then removed.
        void TurnBack(int cyclePointIndex, int gridRows) override {
            store_.TurnBack(cyclePointIndex, f_.Acceptance().state.currentCycle, gridRows);
            if (f_.LiniaZera && f_.LiniaZera->Count() > 0) f_.LiniaZera->Delete(f_.LiniaZera->Count() - 1);
        }
        int PositioningCycleCount() override { return f_.PositioningCycles->Count(); }
        void SaveBackupCopy() override { f_.SaveBackupCopy(); }
        void ShowReturnToStart(double startMm) override {
            f_.Positioning().ShowUpperPrompt(ReturnToStartPrompt(startMm, LengthUnit));
        }
        void HideReturnToStart() override { showIf(f_.Positioning().UpperPrompt(), false); }
        void StartPositioningCycle() override { f_.StartPositioningCycle(); }
        void FinishPositioningMeasurement() override { f_.FinishPositioningMeasurement(); }
        void EndMeasurementRun() override { f_.EndMeasurementRun(); }
        // The engine's restart goes only through the host. RawCount is cleared only by the views'
        // RestartCounting.
        void RestartCounting() override { modes::RestartCounting(f_.Runs().host); }
        // The direction is narrowed to one byte for the motor call.
        bool MotorToTarget(int direction, double target, double v) override {
            return instrument::MotorToTarget(uint8_t(direction), target, v);
        }
        void ShowAngularInfo(const QString& text) override { f_.Angular().ShowAngularInfo(text); }
        void FinishAngularMeasurement() override { f_.Angular().FinishAngularMeasurement(); }
        void ShowStraightnessInfo(const QString& text) override {
            showPrompt(f_.Positioning().UpperPrompt(), text);
            showIf(f_.Positioning().LowerPrompt(), false);
        }
        // A point was accepted: whatever accepted it, the wait for the next point starts only
        // when the prompt to move on has been shown, so a running wait is ended here.
        void StartStraightnessTimer() override { f_.Positioning().StartMoveHint(); }

    private:
        TMainForm& f_;
    };

    // PositioningRun's view. Each call maps one run event onto the window's positioning page,
    // chart, menu commands or dialogs.
    class PositioningViewImpl : public PositioningRunView {
    public:
        explicit PositioningViewImpl(TMainForm& f) : f_(f) {}
        void ResetChartAndGrid() override { f_.Points().ResetChartAndGrid(f_.Points().Plots().wykres); }
        void SetChartTitle(const QString& t) override { f_.SetChartTitle(f_.Positioning().Chart(), t); }
        void PlotPositioningCycles() override { f_.Points().PlotPositioningCycles(); }
        void ShowPositioningCycle(int n) override { f_.Points().ShowPositioningCycle(n); }
        void ClearChartBackground() override { SetChartBackground(f_.Positioning().Chart(), QString()); }
        // The title is the positioning chart caption followed by today's date in the system
        // locale's short format. The positioning background is then shown.
        void PrepareNewRunChart() override {
            f_.SetChartTitle(f_.Positioning().Chart(), Msg("stWykresPoz") + QStringLiteral(" - ") +
                                            QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
            f_.ShowPositioningBackground();
        }
        void HideBacklash() override {
            showIf(f_.Positioning().BacklashLabel(), false);
            // The second axis's straightness figure of a two-axis review belongs to that review.
            showIf(f_.Positioning().StraightnessYErrorLabel(), false);
        }
        // The caption is worked out from the cycles up to the current cycle. When there is no
        // caption, or the ShowBacklash setting is off, the label is hidden instead of keeping an
        // older figure.
        void ShowBacklash() override {
            if (!f_.Positioning().BacklashLabel()) return;
            const auto caption = evaluation::BacklashCaption(*f_.PositioningCycles,
                                                             f_.Acceptance().state.currentCycle);
            if (caption && f_.ShowBacklash) {
                f_.Positioning().BacklashLabel()->setText(*caption);
                f_.Positioning().BacklashLabel()->show();
            } else {
                f_.Positioning().BacklashLabel()->hide();
            }
        }
        // Besides the host's restart, this also clears the global RawCount, which the sink's
        // RestartCounting does not touch.
        void RestartCounting() override {
            modes::RestartCounting(f_.Runs().host);
            RawCount = 0;
        }
        void ResetHeadFlags() override { modes::ResetHeadFlags(f_.Runs().host); }
        void SetSetupControlsEnabled(bool on) override {
            enableIf(f_.Commands().MenuOsX, on);
            enableIf(f_.PunktStartowy, on);
        }
        void ShowButtonPage(int p) override {
            if (f_.Positioning().ButtonPages()) f_.Positioning().ButtonPages()->setCurrentIndex(p);
        }
        void SetTableEnabled(bool on) override { enableCommand(f_, &MainMenuCommands::TabelaPomiarow, on); }
        void EnableMenuItemsByTag(const TTagSet& tags, bool on) override {
            f_.EnableMenuItemsByTag(tags, on);
        }
        void SetStopEnabled(bool on) override { enableCommand(f_, &MainMenuCommands::Stop1, on); }
        void SetStart1Enabled(bool on) override { enableCommand(f_, &MainMenuCommands::Start1, on); }
        void SetAcceptButtonEnabled(bool on) override { enableIf(f_.Positioning().AcceptPointButton(), on); }
        void HideAcceptLabels() override {
            showIf(f_.Positioning().AcceptedLabel(), false);
            showIf(f_.Positioning().InWindowLabel(), false);
            // A stop while the run waited for the axis at the start ends that wait too.
            showIf(f_.Positioning().UpperPrompt(), false);
        }
        void SetStartCaption(const QString& c) override {
            if (f_.Positioning().StartButton()) f_.Positioning().StartButton()->setText(c);
        }
        // A missing start button counts as disabled.
        bool StartButtonEnabled() override { return f_.Positioning().StartButton() && f_.Positioning().StartButton()->isEnabled(); }
        void ShowPositioningPanels() override {
            f_.TypeCalls().ShowPositioningPanels();
        }
        void HidePositioningPanels() override {
            f_.TypeCalls().HidePositioningPanels();
        }
        // The window title is taken from ModeCaptions only when MeasurementMode indexes into it;
        // otherwise the title stays as it was.
        void ShowPositioningOnEnd() override {
            f_.ShowPositioningOnEnd();
            if (f_.MeasurementMode < f_.ModeCaptions.size())
                f_.setWindowTitle(f_.ModeCaptions[f_.MeasurementMode]);
        }
        void ShowResults() override { f_.ShowPositioningResults(); }
        void ReturnToReviewControls() override {
            enableCommand(f_, &MainMenuCommands::Parametry1, false);
            SetChartLegendVisible(f_.Positioning().Chart(), false);
            showIf(f_.Positioning().BacklashLabel(), true);
            showIf(f_.Positioning().ResultsPanel(), false);
        }
        void ReportError(const QString& m) override { MessageDlg(m, TMsgDlgType::mtError, mbOK); }
        // For cycle 3 this asks "<stUsunac> 3 ?" under the stPotwierdz caption. Only Yes confirms;
        // any other answer keeps the cycle.
        bool ConfirmDeleteCycle(int cycle) override {
            return MessageDlgCaption(Msg("stPotwierdz"),
                                     Msg("stUsunac") + QStringLiteral(" ") + QString::number(cycle) +
                                         QStringLiteral(" ?"),
                                     TMsgDlgType::mtConfirmation, mbYes | mbNo) == mrYes;
        }
        int AskSaveChanges() override {
            return f_.TypeCalls().AskSaveChanges();
        }
        bool SaveWithDialog() override {
            return f_.TypeCalls().SaveMeasurement(f_.MeasurementMode);
        }
        // A test can set askInsertSource to answer in place of the TZrWsDlg dialog.
        int AskInsertSource() override {
            return f_.Runs().askInsertSource ? f_.Runs().askInsertSource() : TZrWsDlg::Execute(&f_);
        }
        void ShowLargeErrorAdvice() override { ShowLargeErrorWarning(&f_); }
        TMeasurementHeader MeasurementHeader() override { return f_.MeasurementHeader(); }
        // With no hook set, the dialog opens in the positioning folder, filtered to the
        // positioning extension. A cancelled dialog yields an empty path.
        QString ChooseInsertFile() override {
            if (f_.Runs().chooseInsertFile) return f_.Runs().chooseInsertFile();
            return QFileDialog::getOpenFileName(&f_, QString(), f_.PositioningDir,
                                                DialogFilter(f_.ModeFilters[kModePositioning], MeasurementFileExtension(kModePositioning)));
        }

    private:
        TMainForm& f_;
    };

    // StraightnessRun's view, for straightness and flatness lines: head commands, the two charts,
    // the accept controls and prompts, timers, menus and the flatness map.
    class StraightnessViewImpl : public StraightnessRunView {
    public:
        explicit StraightnessViewImpl(TMainForm& f) : f_(f) {}
        void SendCommandByte(uint8_t b) override { f_.SendHeadCommand(b); }
        void HideValueLabels() override {
            showIf(f_.Positioning().BacklashLabel(), false);
            showIf(f_.Positioning().StraightnessYErrorLabel(), false);
        }
        // An empty name clears the chart background.
        void ClearChartBackground() override { SetChartBackground(f_.Positioning().Chart(), QString()); }
        int AskSaveChanges() override {
            return f_.TypeCalls().AskSaveChanges();
        }
        bool SaveMeasurement() override {
            return f_.TypeCalls().SaveMeasurement(f_.MeasurementMode);
        }
        // The :: prefix calls the global function of the same name instead of recursing into this
        // method; ShowMessage below does the same.
        bool DataErrorActive() override { return ::DataErrorActive(); }
        void ResetCharts() override {
            f_.Points().ResetChartAndGrid(f_.Points().Plots().wykres);
            // The second chart is cleared only when it is a TChart. Any other widget, or none, is
            // left alone.
            if (auto* second = qobject_cast<platform::TChart*>(f_.Positioning().YChart())) {
                second->ClearAllSeries();
                second->SetTitleText(QString());
            }
        }
        void FillHeaderEnvironment() override {
            f_.TypeCalls().FillHeaderEnvironment();
        }
        bool AutomaticAccept() override { return commandChecked(f_, &MainMenuCommands::Automatyczny1); }
        // 70 is used when the wait-time bar is absent.
        int WaitingTime() override { return f_.Positioning().WaitTimeBar() ? f_.Positioning().WaitTimeBar()->value() : 70; }
        void SetProgress(int lo, int hi, int pos) override {
            if (!f_.Positioning().WaitProgress()) return;
            // The range is set first because QProgressBar ignores a value outside its current
            // range. Setting the value first could lose it.
            f_.Positioning().WaitProgress()->setRange(lo, hi);
            f_.Positioning().WaitProgress()->setValue(pos);
        }
        // This only shows the accept button; enabling it is the separate SetAcceptButtonEnabled
        // call.
        void ShowAcceptButton() override { showIf(f_.Positioning().AcceptPointButton(), true); }
        void SetAcceptButtonEnabled(bool on) override { enableIf(f_.Positioning().AcceptPointButton(), on); }
        void ShowAcceptPrompt(const QString& text) override {
            showPrompt(f_.Positioning().UpperPrompt(), text);
        }
        void HidePrompts() override {
            showIf(f_.Positioning().UpperPrompt(), false);
            showIf(f_.Positioning().LowerPrompt(), false);
        }
        // The main chart shows the lines one per row; the second chart gets its own title.
        void SetChartTitles(const QStringList& lines, const QString& second) override {
            f_.SetChartTitle(f_.Positioning().Chart(), lines.join(u'\n'));
            f_.SetChartTitle(f_.Positioning().YChart(), second);
        }
        void RestartCounting() override {
            modes::RestartCounting(f_.Runs().host);
            RawCount = 0;
        }
        void SetMenuOsXEnabled(bool on) override { enableIf(f_.Commands().MenuOsX, on); }
        void SetStartPointEnabled(bool on) override { enableIf(f_.PunktStartowy, on); }
        void SetAcceptTimerEnabled(bool on) override { f_.Positioning().SetAcceptTimerEnabled(on); }
        void SetMoveTimerEnabled(bool on) override { f_.Positioning().SetMoveTimerEnabled(on); }
        void SetStart1Enabled(bool on) override { enableCommand(f_, &MainMenuCommands::Start1, on); }
        void SetStop1Enabled(bool on) override { enableCommand(f_, &MainMenuCommands::Stop1, on); }
        void SetBaseLengthEnabled(bool on) override { enableCommand(f_, &MainMenuCommands::Dlugoscpodstawki, on); }
        void SetStartCaption(const QString& c) override {
            if (f_.Positioning().StartButton()) f_.Positioning().StartButton()->setText(c);
        }
        // Only Yes ends the run.
        bool ConfirmEndRun() override {
            return MessageDlg(Msg("stKoniecPomiaru"), TMsgDlgType::mtConfirmation, mbYes | mbNo) == mrYes;
        }
        void PlotStraightness() override { f_.PlotStraightnessPoints(); }
        TMeasurementHeader MeasurementHeader() override { return f_.MeasurementHeader(); }
        void BuildFlatnessMap() override { f_.Flatness().BuildFlatnessMap(); }
        void EnableNewMap() override { f_.Flatness().EnableNewMap(true); }
        void EnableMenuItemsByTag(const TTagSet& tags, bool on) override {
            f_.EnableMenuItemsByTag(tags, on);
        }
        void ShowMenuItemsByTag(const TTagSet& tags, bool on) override {
            f_.ShowMenuItemsByTag(tags, on);
        }
        void ReportError(const QString& m) override { MessageDlg(m, TMsgDlgType::mtError, mbOK); }
        void ShowMessage(const QString& m) override { ::ShowMessage(m); }
        void SetLinkWatchdogEnabled(bool on) override { f_.SetLinkWatchdogEnabled(on); }
        void StopReading() override { modes::StopReading(f_.Runs().host); }
        void ShowMainPage(int p) override {
            if (f_.NotebookMainForm) f_.NotebookMainForm->setCurrentIndex(p);
        }
        void UpdateCaption() override { modes::UpdateCaption(f_.Runs().host); }
        void ShowModeCaption() override {
            if (f_.MeasurementMode < f_.ModeCaptions.size())
                f_.setWindowTitle(f_.ModeCaptions[f_.MeasurementMode]);
        }
        void UpdateRecentFlatnessMenu() override {
            f_.TypeCalls().ShowRecentFiles(kModeFlatness);
        }
        void HideStraightnessMenuItem() override {
            if (QAction* a = f_.Commands().PomiarProstoliniowosc) a->setVisible(false);
        }
        void SetBackButtonCaption(const QString& c) override {
            if (f_.Positioning().MainMenuButton()) f_.Positioning().MainMenuButton()->setText(c);
        }

    private:
        TMainForm& f_;
    };

    // Members are built in declaration order, which this list follows: the sink before the engine
    // that calls it, the engine and the views before PositioningRun, and PositioningRun before
    // StraightnessRun, which takes it. Reordering the fields would hand over unbuilt objects. The
    // form's point collections must already exist, because they are dereferenced here.
    explicit RunParts(TMainForm& f)
        : host(f, f.ModeCalls()), sink(f, f.Points()),
          engine(sink, *f.TargetPoints, *f.AngularTargetPoints, *f.AngularPoints, HeadAcceptRequest),
          positioningView(f), straightnessView(f),
          positioning(*f.PositioningCycles, *f.CyclesY, *f.TargetPoints, engine, f, positioningView),
          straightness(positioning, *f.StraightnessPoints, *f.FlatnessLines, engine, f, f.MeasurementMode,
                       f.Points().StraightnessSampleCount, straightnessView) {}

    // Counting, reading stop and caption through the mode sequences.
    MainFormModeHost host;
    Sink sink;
    instrument::PointAcceptance engine;
    PositioningViewImpl positioningView;
    StraightnessViewImpl straightnessView;
    // PositioningRun works on the form's cycles, its second-axis cycles and its target points, and
    // relies on the engine for acceptance.
    PositioningRun positioning;
    StraightnessRun straightness;
    // Test hooks in place of the insert question and the open dialog.
    std::function<int()> askInsertSource;
    std::function<QString()> chooseInsertFile;
};

// Built on first use and kept in RunPartsHolder, so later calls share the same parts.
TMainForm::RunParts& TMainForm::Runs() {
    if (!RunPartsHolder) RunPartsHolder = std::make_shared<RunParts>(*this);
    return *RunPartsHolder;
}

// Each of these accessors goes through Runs(), so whichever is called first builds all the run
// parts.
instrument::PointAcceptance& TMainForm::Acceptance() { return Runs().engine; }
MainFormModeHost& TMainForm::ModeHost() { return Runs().host; }
PositioningRun& TMainForm::PositioningControl() { return Runs().positioning; }
StraightnessRun& TMainForm::StraightnessControl() { return Runs().straightness; }

namespace {
// The end page's and review page's buttons follow the run's state.
void SyncRunButtons(TMainForm& f) {
    // The holder is tested first so that a button sync never builds the run parts by itself;
    // calling PositioningControl() would create them.
    if (f.RunPartsHolder) f.Positioning().ShowRunButtons(f.PositioningControl());
}
}  // namespace

// Copies the window's settings and menu check states into the engine. Point counts are raised to
// at least 1, so a PointNumber of 0 or −3 becomes 1. The move threshold comes from ScrollBar13
// when it exists, otherwise from MoveDetectThreshold.
void TMainForm::ApplyAcceptanceSettings() {
    instrument::AcceptanceSettings& a = Acceptance().settings;
    a.errorWindow = ErrorWindow;
    a.vibration = Vibration;
    a.pointNumber = static_cast<uint32_t>(std::max<int32_t>(1, PointNumber));
    a.pointDistance = PointDistance;
    a.cycleCount = CycleCount;
    a.errorWindowPK = ErrorWindowPK;
    a.vibrationPK = VibrationPK;
    a.pointNumberPK = static_cast<uint32_t>(std::max<int32_t>(1, PointNumberPK));
    a.uniDirectional = UniDirectional;
    a.straightnessPointCount = StraightnessPointCount;
    a.pointsFromList = PointsFromList;
    // The manual-accept, stop-after-cycle and automatic-line commands are read as their checked
    // states at this moment, so a later toggle takes effect only after another call.
    a.manualAccept = commands_.ReczneZaliczeniePunktu->isChecked();
    a.manualAcceptPK = commands_.ReczneZaliczeniePunktuPK->isChecked();
    a.stopAfterEachCycle = commands_.StopPoKazdymCyklu1->isChecked();
    a.autoEndLine = commands_.Automatyczny1->isChecked();
    a.moveThreshold = ScrollBar13 ? ScrollBar13->value() : MoveDetectThreshold;
    a.rotationDirection = RotationDirection;
    a.startPoint = StartPoint;
}

void TMainForm::ConnectRunPages() {
    // Only the Start1 command is connected here, and only when that action exists.
    if (QAction* a = Commands().Start1)
        connect(a, &QAction::triggered, this, &TMainForm::Start1Click);
}

void TMainForm::Start1Click() {
    // Head flags are reset in every mode before the press is dispatched.
    modes::ResetHeadFlags(Runs().host);
    // Velocity and angular modes start from their own pages and skip the acceptance settings.
    if (MeasurementMode == kModeVelocity) {
        Velocity().ButtonStartVClick();
        return;
    }
    if (MeasurementMode == kModeAngular) {
        Angular().BStartPKClick();
        return;
    }
    // Settings are reloaded only when no run is going, so a press during a run leaves the engine's
    // settings as they were.
    if (!MeasurementRunning) ApplyAcceptanceSettings();
    // Every other mode goes through StraightnessRun's start.
    StraightnessControl().StartStraightnessRun();
    SyncRunButtons(*this);
}

void TMainForm::RestartPositioningRun() {
    // Settings are copied again before each restart and each new cycle, so the run uses the
    // current values.
    ApplyAcceptanceSettings();
    PositioningControl().RestartPositioningRun();
    SyncRunButtons(*this);
}

void TMainForm::StartPositioningCycle() {
    ApplyAcceptanceSettings();
    PositioningControl().StartPositioningCycle();
    SyncRunButtons(*this);
}

// This wrapper and the ones after it run the controller's step and then bring the run buttons in
// line with the new state.
void TMainForm::SaveBackupCopy() {
    PositioningControl().SaveBackupCopy();
    SyncRunButtons(*this);
}

void TMainForm::FinishPositioningMeasurement() {
    PositioningControl().FinishPositioningMeasurement();
    SyncRunButtons(*this);
}

void TMainForm::EnableControlsAfterMeasurement() {
    PositioningControl().EnableControlsAfterMeasurement();
    SyncRunButtons(*this);
}

void TMainForm::EndMeasurementRun() {
    StraightnessControl().EndMeasurementRun();
    SyncRunButtons(*this);
}

// Storing a flatness line is not followed by a button sync.
void TMainForm::StoreFlatnessLine() { StraightnessControl().StoreFlatnessLine(); }

void TMainForm::SetChartAxesAutomatic() {
    // Does nothing when the positioning chart is not a TChart.
    if (auto* chart = qobject_cast<platform::TChart*>(Positioning().Chart())) {
        chart->LeftAxis().SetAutomatic(true);
        chart->BottomAxis().SetAutomatic(true);
    }
}
