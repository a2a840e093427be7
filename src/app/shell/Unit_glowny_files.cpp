// Measurement files of the main window: the open and save commands over the measurement
// document, the window caption, the recent-file commands and opening from the command line.
// The file commands read into and write from the window's measurement itself, with no copy of
// any type's collections: a load replaces only its own type's data, and a failed one empties
// only what its type is meant to lose.
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include "app/shell/ModeSequencesMainForm.h"
#include "app/pages/PositioningPageRequests.h"
#include "app/pages/PointStoreWidgets.h"
#include "app/runs/PositioningRun.h"
#include "app/dialogs/PunktyPoz.h"
#include "app/runs/StraightnessRun.h"
#include "app/runs/TwoAxisReview.h"
#include "app/dialogs/Unit_DaneMaszyny.h"
#include "app/pages/AngularPageRequests.h"
#include "app/pages/FlatnessPageRequests.h"
#include "app/pages/MainMenuPage.h"
#include "app/shell/Unit_glowny.h"
#include "app/shell/LinkThreads.h"
#include "app/shell/Unit_glowny_parts.h"
#include "app/shell/Unit_glowny_control.h"
#include "app/shell/Unit_glowny_files.h"
#include "app/pages/VibrationPageRequests.h"
#include "evaluation/MeasurementFilesDocument.h"
#include "evaluation/PointStore.h"
#include "evaluation/PositioningStats.h"
#include "evaluation/StraightnessEval.h"
#include "foundations/widgets/MessageDlg.h"
#include "foundations/ProgramMessages.h"
#include "foundations/widgets/RealSpinEdit.h"
#include "foundations/SharedGlobals.h"

namespace {

// Millimetres to inches (1/25.4). With LengthUnit 1, a start point of 100 mm shows as 3.937 in,
// and EditPositioningTargetPoints turns 3.937 back into 100 with 25.4.
constexpr double kMmToInch = 0.03937007874015748;

// Commands a loaded file offers (save as, print, preview, export), and what a failed one takes
// away besides (compensation table, two-axis review).
const TTagSet& FileOpenedTags() {
    // Function-local statics are built on the first call and shared by every later call.
    static const TTagSet s = TagSet({MenuTag::Zapiszjako1, MenuTag::Drukuj1, MenuTag::Podgladwydruku1, MenuTag::Eksport1});
    return s;
}
const TTagSet& FileFailedTags() {
    // Beyond the opened set, a failure also turns off the compensation table and the 3D view. On
    // success only the positioning branch turns the first back on, and only the straightness
    // branch the second.
    static const TTagSet s = TagSet({MenuTag::Zapiszjako1, MenuTag::Drukuj1, MenuTag::Podgladwydruku1, MenuTag::TabelaKompensacji1, MenuTag::Eksport1, MenuTag::Widok3D1});
    return s;
}

}  // namespace

// Members initialise in declaration order (f, data, doc), so doc is built over a data reference
// that is already bound. The document therefore edits the window's own measurement.
TMainForm::FileParts::FileParts(TMainForm& form) : f(form), data(form.Document()), doc(data, callbacks(form)) {
    // The header's operator, company and feed are remembered between runs.
    data.Header.Operator = CutShortString(form.Settings().HeaderOperator, TMeasurementHeader::OperatorCap);
    data.Header.Company = CutShortString(form.Settings().HeaderCompany, TMeasurementHeader::CompanyCap);
    data.Header.Feed = CutShortString(form.Settings().HeaderFeed, TMeasurementHeader::FeedCap);
}

// The document reaches the window only through these lambdas, each capturing the window by
// reference. The save question goes through run control, so the document never shows a dialog of
// its own.
MeasurementDocument::Callbacks TMainForm::FileParts::callbacks(TMainForm& f) {
    MeasurementDocument::Callbacks cb;
    cb.AskSaveChanges = [&f] { return f.RunControl().AskSaveChanges(); };
    cb.AskChangeMachineInfo = [] {
        return MessageDlg(Msg("stZmianaInfo"), TMsgDlgType::mtConfirmation, mbYes | mbNo) == mrYes;
    };
    // A false answer from FillHeader leaves the remembered operator, company and feed untouched.
    // Otherwise all three are stored, to seed the header at the next construction.
    cb.EditHeader = [&f](TMeasurementHeader& h) {
        if (!TFormDaneMaszyny::FillHeader(h, f.Settings().TemperatureUnit, f.Settings().PressureUnit, &f)) return;
        f.Settings().HeaderOperator = h.Operator;
        f.Settings().HeaderCompany = h.Company;
        f.Settings().HeaderFeed = h.Feed;
    };
    cb.OpenDialog = [&f](const FileDialogSettings& s) { return RunFileDialog(&f, s, false); };
    cb.SaveDialog = [&f](const FileDialogSettings& s) { return RunFileDialog(&f, s, true); };
    cb.ShowError = [](const QString& m) { MessageDlg(m, TMsgDlgType::mtError, mbOK); };
    cb.AverageXYCycles = [&f] { f.AverageXYCycles(); };
    cb.AddRecentFile = [&f](int mode, const QString& name) { f.Files().AddRecentFile(mode, name); };
    // After each load attempt, successful or not, the document calls back here, and loaded() takes
    // over with the result.
    cb.FileLoaded = [&f](const QString&, bool ok) { f.Files().loaded(ok); };
    return cb;
}

// Must run before every document call. It copies the current folders, filters, captions and mode
// into the document, so a folder changed in the settings counts from the next command on. The
// flatness settings go into the data so that a saved flatness file holds them.
void TMainForm::FileParts::prepare(int mode) {
    data.FlatnessMethod = f.Settings().FlatnessMethod;
    data.FlatnessHLines = f.Settings().FlatnessHLines;
    data.FlatnessVLines = f.Settings().FlatnessVLines;
    doc.Mode = mode;
    doc.Dirs = {f.Settings().PositioningDir, f.Settings().VelocityDir, f.Settings().StraightnessDir, f.Settings().FlatnessDir, f.Settings().AngularDir, f.Settings().FftDir};
    doc.ModeFilters = f.Document().ModeFilters;
    doc.ModeCaptions = f.Document().ModeCaptions;
    doc.PosAndStr = f.Settings().PosAndStr;
}

// Only a flatness file carries settings back. Its method and line counts (as read, or as a failure
// left them) become the settings, so the next prepare sends the same values.
void TMainForm::FileParts::takeLoaded(int mode) {
    if (mode != mfFlatness) return;
    f.Settings().FlatnessMethod = data.FlatnessMethod;
    f.Settings().FlatnessHLines = data.FlatnessHLines;
    f.Settings().FlatnessVLines = data.FlatnessVLines;
}

// FileParts is made on first use. Its constructor reads the header settings at that moment.
TMainForm::FileParts& TMainForm::Files() {
    if (!parts_->files) parts_->files = std::make_shared<FileParts>(*this);
    return *parts_->files;
}

SavedData& TMainForm::Saved() { return Files().doc.Saved; }

void TMainForm::ConnectMeasurementFiles() {
    // Only the first argument after the program name is kept as the file to open; any further ones
    // are ignored.
    const QStringList args = QCoreApplication::arguments();
    if (args.size() > 1) Document().CommandLineFile = args[1];

}

// HasMeasurementFile gates each file command: a mode without a file type answers false with no
// dialog.
bool TMainForm::FileParts::OpenMeasurement(int mode) {
    if (!HasMeasurementFile(mode)) return false;
    FileParts& fp = *this;
    fp.prepare(mode);
    return fp.doc.OpenMeasurement();
}

bool TMainForm::FileParts::SaveMeasurement(int mode, bool askHeader) {
    if (!HasMeasurementFile(mode)) return false;
    FileParts& fp = *this;
    fp.prepare(mode);
    // A save that failed or was cancelled changes nothing. A save that happened turns Zapisz1 off
    // and puts the document's caption on the window.
    if (!fp.doc.SaveMeasurement(askHeader)) return false;
    f.EnableMenuItemsByTag(TagSet({MenuTag::Zapisz1}), false);
    f.setWindowTitle(fp.doc.Caption);
    return true;
}

bool TMainForm::FileParts::LoadMeasurementFile(const QString& fileName, int mode) {
    if (!HasMeasurementFile(mode)) return false;
    FileParts& fp = *this;
    fp.prepare(mode);
    return fp.doc.LoadFile(fileName);
}

// The mode is the one prepare gave the document for this command. The wait cursor covers only the
// page update, with one set paired with one restore.
void TMainForm::FileParts::loaded(bool ok) {
    const int mode = doc.Mode;
    takeLoaded(mode);
    f.setWindowTitle(doc.Caption);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    f.ShowLoadedMeasurement(mode, ok);
    QApplication::restoreOverrideCursor();
}

void TMainForm::ShowLoadedMeasurement(int mode, bool ok) {
    evaluation::PointStore& store = Points();
    // On failure each type clears only what it shows: the positioning chart, grid and delete-cycle
    // controls, the velocity series, or the flatness map. Straightness, angular and vibration
    // pages stay as they were.
    if (!ok) {
        EnableMenuItemsByTag(FileFailedTags(), false);
        switch (mode) {
        case mfPositioning:
            store.ResetChartAndGrid(store.Plots().wykres);
            PositioningControl().DeleteEnabled = false;
            PositioningView->SetDeleteCycleEnabled(false);
            break;
        case mfVelocity: store.ClearVelocitySeries(); break;
        case mfFlatness: Flatness().ResetFlatnessMap(); break;
        default: break;
        }
        return;
    }

    switch (mode) {
    case mfPositioning: {
        // The statistics first (only a run that can be evaluated has them): the review shows
        // the first cycle over them.
        if (PositioningRunUsable(Document().PositioningCycles)) TypeCalls().EvaluatePositioningRun();
        PositioningControl().CurrentCycle() = 1;
        store.ShowPositioningCycle(1);
        PositioningView->ShowCycleBacklash(evaluation::BacklashCaption(Document().PositioningCycles, 1));
        if (Document().PositioningCycles.Count() > 0) {
            Document().TargetPoints = (Document().PositioningCycles)[Document().PositioningCycles.Count() - 1].Punkt;
            if (Document().TargetPoints.Count() > 0) Settings().StartPoint = (Document().TargetPoints)[0].Dystans;
        }
        PositioningView->EnterStartPoint(Settings().LengthUnit == 1 ? Settings().StartPoint * kMmToInch : Settings().StartPoint);
        // A loaded run's parameters cannot be changed. Its measurement table and compensation
        // table are offered instead.
        if (QAction* a = Commands().Parametry1) a->setEnabled(false);
        PositioningView->ShowLoadedRun();
        PositioningControl().DeleteEnabled = true;
        if (QAction* a = Commands().TabelaPomiarow) a->setEnabled(true);
        TypeCalls().RefreshParameterSummary();
        TypeCalls().HidePositioningPanels();
        EnableMenuItemsByTag(TagSet({MenuTag::TabelaKompensacji1}), true);
        break;
    }
    case mfVelocity: store.PlotVelocity(); break;
    case mfStraightness:
        // The axes are set to automatic before plotting, so the loaded points fit the chart.
        SetChartAxesAutomatic();
        PlotStraightnessPoints();
        EnableMenuItemsByTag(TagSet({MenuTag::Widok3D1}), true);
        break;
    case mfFlatness:
        Flatness().UpdateLineMask();
        Flatness().BuildFlatnessMap();
        Flatness().EnableNewMap(true);
        break;
    case mfAngular:
        // The loaded points also become the targets, so a new run repeats them.
        Document().AngularTargetPoints = Document().AngularPoints;
        Angular().EnterStartPoint(Settings().StartPointPK);  // an angle: degrees whatever the length unit
        Angular().ShowLoadedRun();
        store.PlotPositionPK();
        modes::HideAngularPanels(ModeHost());
        break;
    case mfVibration: FftAnalysis().ComputeVibrationSpectrum(); break;
    default: break;
    }
    // Reached by every successful load, including a mode the switch does not name.
    EnableMenuItemsByTag(FileOpenedTags(), true);
}

// Positioning, and any mode not listed, use the positioning list.
TRecentFileList& TMainForm::FileParts::RecentFiles(int mode) {
    switch (mode) {
    case mfVelocity: return f.Settings().RecentVelocity;
    case mfStraightness: return f.Settings().RecentStraightness;
    case mfFlatness: return f.Settings().RecentFlatness;
    case mfAngular: return f.Settings().RecentAngular;
    case mfVibration: return f.Settings().RecentFft;
    default: return f.Settings().RecentPositioning;
    }
}

void TMainForm::FileParts::AddRecentFile(int mode, const QString& fileName) {
    if (!HasMeasurementFile(mode)) return;
    RecentFiles(mode).Add(fileName);
    // The menu is refreshed right after the add, so the new name is offered at once.
    UpdateRecentFilesMenu(mode);
}

void TMainForm::FileParts::UpdateRecentFilesMenu(int mode) {
    if (!HasMeasurementFile(mode)) return;
    QAction* const recent[TRecentFileList::kEntries] = {f.commands_.File01, f.commands_.File11, f.commands_.File21,
                                                        f.commands_.File31};
    // Each recent-file command reopens its name through File01Click, with the run guard and the
    // save question.
    FillRecentFilesMenu(recent, RecentFiles(mode), [this](const QString& name) { File01Click(name); });
}

void TMainForm::FileParts::File01Click(const QString& fileName) {
    if (f.Threads().Session().MeasurementRunning || f.Threads().Session().VelocityRunning) {
        ShowMessage(Msg("stTrwaPomiar"));
        return;
    }
    // The file opens as the type of the page now shown, not as a type of its own.
    const int mode = f.Document().MeasurementMode;
    if (!HasMeasurementFile(mode) || fileName.isEmpty()) return;
    FileParts& fp = *this;
    fp.prepare(mode);
    // The load runs only when ConfirmDiscard allows the current data to go: the answer was not
    // Cancel, and a Yes did save.
    if (fp.doc.ConfirmDiscard()) fp.doc.LoadFile(fileName);
}

void TMainForm::FileParts::OpenCommandLineFile(int mode, const QString& path) {
    if (!HasMeasurementFile(mode)) return;
    f.MainMenu().EnterType(mode);
    // The file is of this type whatever the page entry did.
    f.Document().MeasurementMode = uint8_t(mode);
    // prepare inside LoadMeasurementFile reads the mode forced just above.
    LoadMeasurementFile(path, mode);
}

bool TMainForm::EditPositioningTargetPoints() {
    // The editor works in the display unit; what it returns is stored back in millimetres.
    // Example: 3.937 in × 25.4 gives 100 mm. When the editor answers false, StartPoint and the
    // page's start field keep their values.
    double start = Settings().LengthUnit == 1 ? Settings().StartPoint * kMmToInch : Settings().StartPoint;
    if (!EditTargetPoints(Document().TargetPoints, start, 1, Settings().LengthUnit, Settings().PositioningMethod, Settings().PointListDir, this))
        return false;
    Settings().StartPoint = Settings().LengthUnit == 1 ? start * 25.4 : start;
    PositioningView->EnterStartPoint(start);
    return true;
}

void TMainForm::AverageXYCycles() {
    // With no Y cycles the straightness points are left as they were.
    if (Document().CyclesY.Count() > 0) Document().StraightnessPoints = MeanOfCycles(Document().CyclesY);
}

void TMainForm::PlotStraightnessPoints() {
    PositioningView->PlotStraightnessOf(Document().StraightnessPoints, Settings().StraightnessMethod == 2);
}
