// The runs of the positioning page (positioning, straightness and flatness lines): the shared
// start button, the end-of-run and review pages, the acceptance engine's run hooks, and the ways
// back from the measuring pages. The logic is PositioningRun and StraightnessRun; their views
// are the positioning page's (PositioningPage_runs.cpp), this file wires them to the window.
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

#include "app/pages/PositioningPageRequests.h"
#include "app/pages/ServicePage.h"
#include "app/runs/ModeSequences.h"
#include "app/shell/ModeSequencesMainForm.h"
#include "app/shell/PointStoreSink.h"
#include "app/pages/PointStoreWidgets.h"
#include "app/runs/PositioningRun.h"
#include "app/runs/StraightnessRun.h"
#include "app/pages/LiveReadoutPageRequests.h"
#include "app/pages/AngularPageRequests.h"
#include "app/pages/FlatnessPageRequests.h"
#include "app/shell/LinkThreads.h"
#include "app/shell/Unit_glowny.h"
#include "app/pages/VelocityPageRequests.h"
#include "app/shell/Unit_glowny_runs.h"
#include "app/shell/Unit_glowny_link.h"
#include "app/shell/Unit_glowny_parts.h"
#include "evaluation/MeasurementFiles.h"
#include "evaluation/PointStore.h"
#include "evaluation/PositioningStats.h"
#include "foundations/widgets/Display.h"
#include "foundations/widgets/RealSpinEdit.h"
#include "foundations/FR_Utils.h"
#include "foundations/widgets/MessageDlg.h"
#include "foundations/ProgramMessages.h"
#include "foundations/SharedGlobals.h"
#include "instrument/LinkPort.h"
#include "instrument/MotorDrive.h"
#include "instrument/PointAcceptance.h"
#include "platform/widgets/Chart.h"
#include "foundations/MeasurementModes.h"

namespace {

// The open dialog's filter from a "description|pattern|..." list with the extension filled in.
QString DialogFilter(QString filter, const QString& extension) {
    // Each "%s" becomes the extension. Example: "Data (*.%s)|*.%s|All (*.*)|*.*" with "dat" splits
    // into "Data (*.dat)", "*.dat", "All (*.*)", "*.*".
    filter.replace(QStringLiteral("%s"), extension);
    // Empty fields are dropped before the pairing below, so a trailing '|' adds no entry.
    const QStringList parts = filter.split(u'|', Qt::SkipEmptyParts);
    QStringList descriptions;
    // Only the even entries, the descriptions, are kept: Qt's dialog takes each pattern from the
    // parentheses in its description, so the example gives "Data (*.dat);;All (*.*)".
    for (int i = 0; i < parts.size(); i += 2) descriptions << parts[i];
    return descriptions.join(QStringLiteral(";;"));
}

}  // namespace

// The acceptance engine's calls into the window.
class TMainForm::RunParts::Sink final : public PointStoreAcceptanceSink {
public:
    // The base sink gets the point store and the reading session; the window reference is kept for
    // the view and run calls below.
    Sink(TMainForm& f, evaluation::PointStore& store) : PointStoreAcceptanceSink(store, f.Threads().Session()), f_(f) {}
    void MessageBeep() override { QApplication::beep(); }
    void ShowInWindow(bool on) override { f_.PositioningView->ShowInWindow(on); }
    void ShowAccepted(bool on) override { f_.PositioningView->ShowAccepted(on); }
    void ShowTarget(double mm) override { f_.PositioningView->ShowTarget(mm); }
    void SpeedButtonZnakClick() override { f_.Readout().SpeedButtonZnakClick(); }
    // The store turns back with the engine's current cycle first, and only then does the chart
    // drop the end of its zero line.
    void TurnBack(int cyclePointIndex, int gridRows) override {
        store_.TurnBack(cyclePointIndex, f_.Acceptance().state.currentCycle, gridRows);
        f_.PositioningView->DropZeroLineEnd();
    }
    int PositioningCycleCount() override { return f_.Document().PositioningCycles.Count(); }
    void SaveBackupCopy() override { f_.Runs().SaveBackupCopy(); }
    void ShowReturnToStart(double startMm) override {
        f_.PositioningView->ShowUpperPrompt(ReturnToStartPrompt(startMm, f_.Settings().LengthUnit));
    }
    void HideReturnToStart() override { f_.PositioningView->HideUpperPrompt(); }
    void StartPositioningCycle() override { f_.Runs().StartPositioningCycle(); }
    void FinishPositioningMeasurement() override { f_.Runs().FinishPositioningMeasurement(); }
    void EndMeasurementRun() override { f_.Runs().EndMeasurementRun(); }
    // Counting restarts through the run parts' own mode host, not the window's.
    void RestartCounting() override { modes::RestartCounting(f_.Runs().host); }
    bool MotorToTarget(int direction, double target, double v) override {
        // The direction is narrowed to a byte, and the motor is driven through the head port with
        // the reading session.
        return instrument::MotorToTarget(uint8_t(direction), target, v, f_.Link().HeadPort(), f_.Threads().Session());
    }
    void ShowAngularInfo(const QString& text) override { f_.Angular().ShowAngularInfo(text); }
    void FinishAngularMeasurement() override { f_.Angular().FinishAngularMeasurement(); }
    void ShowStraightnessInfo(const QString& text) override { f_.PositioningView->ShowStraightnessInfo(text); }
    // A point was accepted: whatever accepted it, the wait for the next point starts only
    // when the prompt to move on has been shown, so a running wait is ended here.
    void StartStraightnessTimer() override { f_.PositioningView->StartMoveHint(); }

private:
    // The sink holds the window by reference and is owned by the run parts inside it, so it never
    // outlives the window.
    TMainForm& f_;
};

// Members are built in their declaration order (host, sink, engine, positioning, straightness),
// and each later one takes an earlier one: the engine needs *sink, positioning needs engine,
// straightness needs positioning. Reordering the struct's members would hand them objects not yet
// built.
TMainForm::RunParts::RunParts(TMainForm& f)
    : f_(f),
      host(f, f.AsModeHostCalls()),
      sink(std::make_unique<Sink>(f, f.Points())),
      engine(*sink, f.Document().TargetPoints, f.Document().AngularTargetPoints, f.Document().AngularPoints, f.Threads().Session().HeadAcceptRequest),
      positioning(f.Document().PositioningCycles, f.Document().CyclesY, f.Document().TargetPoints, engine, f.Settings(), f.Saved(),
                  f.Points().DeviationJumpSeen, f.Threads().Session(), f.PositioningView->RunView()),
      straightness(positioning, f.Document().StraightnessPoints, f.Document().FlatnessLines, engine, f.Settings(), f.Document().MeasurementMode,
                   f.Points().StraightnessSampleCount, f.Saved(), f.Threads().Session(),
                   f.PositioningView->StraightnessView()) {}

// Defined here, where Sink is a complete type, so the unique_ptr can destroy it.
TMainForm::RunParts::~RunParts() = default;

// Every accessor below comes through here, so whichever is called first builds the engine and both
// runs. The constructor takes the positioning page's views, so PositioningView must exist by then.
TMainForm::RunParts& TMainForm::Runs() {
    if (!parts_->runs) parts_->runs = std::make_shared<RunParts>(*this);
    return *parts_->runs;
}

instrument::PointAcceptance& TMainForm::Acceptance() { return Runs().engine; }
MainFormModeHost& TMainForm::ModeHost() { return Runs().host; }
PositioningRun& TMainForm::PositioningControl() { return Runs().positioning; }
StraightnessRun& TMainForm::StraightnessControl() { return Runs().straightness; }

namespace {
// The end page's and review page's buttons follow the run's state.
void SyncRunButtons(TMainForm& f) {
    f.PositioningRequests().ShowRunButtons(f.PositioningControl());  // every caller has made the runs
}
}  // namespace

// The engine keeps its own copy of the settings. A change in the window reaches it only at the
// next start, restart or cycle, apart from the move threshold, which the service panel also sets
// directly.
void TMainForm::RunParts::ApplyAcceptanceSettings() {
    instrument::AcceptanceSettings& a = f_.Acceptance().settings;
    a.errorWindow = f_.Settings().ErrorWindow;
    a.vibration = f_.Settings().Vibration;
    // Point counts are clamped to at least 1 before the unsigned cast. A stored 0 or -3 becomes 1
    // rather than a huge count.
    a.pointNumber = static_cast<uint32_t>(std::max<int32_t>(1, f_.Settings().PointNumber));
    a.pointDistance = f_.Settings().PointDistance;
    a.cycleCount = f_.Settings().CycleCount;
    a.errorWindowPK = f_.Settings().ErrorWindowPK;
    a.vibrationPK = f_.Settings().VibrationPK;
    a.pointNumberPK = static_cast<uint32_t>(std::max<int32_t>(1, f_.Settings().PointNumberPK));
    a.uniDirectional = f_.Settings().UniDirectional;
    a.straightnessPointCount = f_.Settings().StraightnessPointCount;
    a.pointsFromList = f_.Settings().PointsFromList;
    // These four flags come from the menu's check marks, not the settings, so they are taken as
    // the menu stands when the run starts.
    a.manualAccept = f_.commands_.ReczneZaliczeniePunktu->isChecked();
    a.manualAcceptPK = f_.commands_.ReczneZaliczeniePunktuPK->isChecked();
    a.stopAfterEachCycle = f_.commands_.StopPoKazdymCyklu1->isChecked();
    a.autoEndLine = f_.commands_.Automatyczny1->isChecked();
    a.moveThreshold = f_.Service().MoveThreshold();
    a.rotationDirection = f_.Settings().RotationDirection;
    a.startPoint = f_.Settings().StartPoint;
}

// The lambda is connected only when the menu has a Start action; with the window as context, the
// connection ends with the window.
void TMainForm::ConnectRunPages() {
    if (QAction* a = Commands().Start1)
        connect(a, &QAction::triggered, this, [this] { Runs().Start1Click(); });
}

// Head flags are reset for every mode. Velocity and angular have start paths of their own and
// return before any acceptance settings or run buttons are touched.
void TMainForm::RunParts::Start1Click() {
    modes::ResetHeadFlags(f_.Runs().host);
    if (f_.Document().MeasurementMode == kModeVelocity) {
        f_.Velocity().ButtonStartVClick();
        return;
    }
    if (f_.Document().MeasurementMode == kModeAngular) {
        f_.Angular().BStartPKClick();
        return;
    }
    // Settings are applied only when no measurement is running, so a press during a run keeps the
    // engine's settings from when it began.
    if (!f_.Threads().Session().MeasurementRunning) ApplyAcceptanceSettings();
    f_.StraightnessControl().StartStraightnessRun();
    SyncRunButtons(f_);
}

// Unlike the shared start, a restart or a new cycle always reapplies the settings.
void TMainForm::RunParts::RestartPositioningRun() {
    ApplyAcceptanceSettings();
    f_.PositioningControl().RestartPositioningRun();
    SyncRunButtons(f_);
}

void TMainForm::RunParts::StartPositioningCycle() {
    ApplyAcceptanceSettings();
    f_.PositioningControl().StartPositioningCycle();
    SyncRunButtons(f_);
}

// Each call below forwards to the run and then resyncs the buttons, so the end and review pages
// follow the changed state.
void TMainForm::RunParts::SaveBackupCopy() {
    f_.PositioningControl().SaveBackupCopy();
    SyncRunButtons(f_);
}

void TMainForm::RunParts::FinishPositioningMeasurement() {
    f_.PositioningControl().FinishPositioningMeasurement();
    SyncRunButtons(f_);
}

void TMainForm::RunParts::EnableControlsAfterMeasurement() {
    f_.PositioningControl().EnableControlsAfterMeasurement();
    SyncRunButtons(f_);
}

void TMainForm::RunParts::EndMeasurementRun() {
    f_.StraightnessControl().EndMeasurementRun();
    SyncRunButtons(f_);
}

// Storing a flatness line leaves the buttons as they are.
void TMainForm::RunParts::StoreFlatnessLine() { f_.StraightnessControl().StoreFlatnessLine(); }

void TMainForm::SetChartAxesAutomatic() { PositioningView->SetChartAxesAutomatic(); }

// This always uses the positioning mode's folder, filter and extension, whatever mode is shown. A
// cancelled dialog returns an empty string.
QString TMainForm::ChooseInsertFile() {
    return QFileDialog::getOpenFileName(this, QString(), Settings().PositioningDir,
                                        DialogFilter(Document().ModeFilters[kModePositioning], MeasurementFileExtension(kModePositioning)));
}
