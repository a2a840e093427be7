/*
 * Runs one positioning measurement over cycle lists held by reference, along with CurrentCycle(),
 * EndPage and DeleteEnabled: starting, repeating, adding and inserting cycles, browsing and
 * deleting them on review, and ending a pass or the whole run. With PositioningMethod 0 (linear)
 * each cycle is added as its pass starts. Any other method builds all CycleCount cycles up front.
 * cycleUnfinished_ marks a linear cycle still being measured, and dropUnfinishedCycle removes it
 * if the run stops inside it. A pass ends through SaveBackupCopy, the run through
 * FinishPositioningMeasurement. cyclesY_ is kept index for index with cycles_ whenever it holds
 * cycles.
 */
#include "app/runs/PositioningRun.h"

#include <algorithm>
#include <exception>

#include "evaluation/MeasurementFiles.h"
#include "evaluation/PointStore.h"
#include "foundations/NumberFormat.h"
#include "foundations/ProgramMessages.h"
#include "foundations/SharedGlobals.h"

const TTagSet& PositioningDataTags() {
    static const TTagSet tags = TagSet({MenuTag::Zapisz1, MenuTag::Zapiszjako1, MenuTag::Drukuj1, MenuTag::Podgladwydruku1, MenuTag::TabelaKompensacji1, MenuTag::Eksport1});
    return tags;
}

// Unit 1 means inches: the millimetres are scaled by 1/25.4 and given 4 decimals, so 25.4 becomes
// "1.0000 in". Any other unit keeps millimetres with 3 decimals, as in "25.400 mm". The value uses
// the system decimal separator and fills the stWrocDoStartu placeholder.
QString ReturnToStartPrompt(double startPointMm, int lengthUnit) {
    const bool inch = lengthUnit == 1;
    const QString value = foundations::formatFixed(inch ? startPointMm * 0.03937007874015748 : startPointMm, 15, inch ? 4 : 3,
                                                   foundations::systemDecimalSeparator()) +
                          (inch ? QStringLiteral(" in") : QStringLiteral(" mm"));
    return FillPlaceholder(Msg("stWrocDoStartu"), value);
}

namespace {
QString CycleTitle(int cycle) { return Msg("stCykl") + QStringLiteral(" ") + QString::number(cycle); }
QString PointZeroTitle() { return Msg("stPunkt") + QStringLiteral(" 0"); }
}  // namespace

PositioningRun::PositioningRun(TCykl& cycles, TCykl& cyclesY, TPunkt& targets,
                               instrument::PointAcceptance& engine, const TSettings& settings,
                               SavedData& saved, bool& deviationJumpSeen, instrument::ReadingSession& session,
                               PositioningRunView& view)
    : cycles_(cycles), cyclesY_(cyclesY), targets_(targets), engine_(engine), settings_(settings),
      saved_(saved), session_(session), deviationJumpSeen_(deviationJumpSeen), view_(view) {}

// cyclesY_ grows only when PosAndStr is set, so without it the second axis stays empty.
void PositioningRun::addCycle() {
    cycles_.Add();
    if (settings_.PosAndStr) cyclesY_.Add();
}

void PositioningRun::resetAcceptance(bool resetAcceptState) {
    engine_.ResetForCycle(resetAcceptState);
}

void PositioningRun::beginRunning() {
    // Next is offered again only when this cycle's pass ends.
    EndPage.next = false;
    session_.MeasurementRunning = true;
    view_.SetSetupControlsEnabled(false);
    view_.ShowButtonPage(0);
    view_.SetTableEnabled(false);
}

// Leaves exactly one cycle for the linear method, which adds the rest one pass at a time. Any
// other method gets CycleCount cycles here: the loop starts at 1 because one cycle is already
// added, so CycleCount 5 gives 5. Targets survive only when the points come from a list.
void PositioningRun::StartRun() {
    view_.RestartCounting();
    CurrentCycle() = 1;
    view_.SetAcceptButtonEnabled(true);
    cycles_.Clear();
    cycles_.Add();
    cyclesY_.Clear();
    if (settings_.PosAndStr) cyclesY_.Add();
    const bool pilgrim = settings_.PositioningMethod != 0;
    if (pilgrim)
        for (int i = 1; i < settings_.CycleCount; ++i) cycles_.Add();
    if (!settings_.PointsFromList) targets_.Clear();
    resetAcceptance(true);
    deviationJumpSeen_ = false;
    view_.SetChartTitle(pilgrim ? PointZeroTitle() : CycleTitle(1));
    session_.MeasurementRunning = true;
    EndPage.next = false;
    view_.SetSetupControlsEnabled(false);
    saved_.DataSaved = true;
    // Only the linear method measures into a cycle that a stop would leave incomplete.
    cycleUnfinished_ = !pilgrim;
    backupFailureReported_ = false;
}

void PositioningRun::RestartPositioningRun() {
    view_.HideBacklash();
    view_.ResetChartAndGrid();
    const bool pilgrim = settings_.PositioningMethod != 0;
    if (pilgrim) {
        CurrentCycle() = 1;
        cycles_.Clear();
        if (!settings_.PointsFromList) targets_.Clear();
        // std::max gives at least one cycle even when CycleCount is 0 or less.
        for (int i = 0; i < std::max(1, settings_.CycleCount); ++i) cycles_.Add();
        view_.SetChartTitle(PointZeroTitle());
        backupFailureReported_ = false;
    } else {
        // Repeating with no cycle left (all dropped or deleted) measures a fresh first cycle.
        if (cycles_.Count() == 0 || CurrentCycle() < 1) CurrentCycle() = 1;
        else if (CurrentCycle() > cycles_.Count()) CurrentCycle() = cycles_.Count();
        if (CurrentCycle() - 1 < cycles_.Count()) cycles_.Delete(CurrentCycle() - 1);
        if (CurrentCycle() - 1 < cyclesY_.Count()) cyclesY_.Delete(CurrentCycle() - 1);
        // Targets are cleared only when the first cycle is repeated, so a repeated later cycle
        // keeps the targets the first one set.
        if (!settings_.PointsFromList && CurrentCycle() == 1) targets_.Clear();
        addCycle();
        // The repeated cycle is measured into the one just added.
        CurrentCycle() = cycles_.Count();
        if (CurrentCycle() == 1) backupFailureReported_ = false;
        view_.SetChartTitle(CycleTitle(CurrentCycle()));
    }
    view_.PlotPositioningCycles();
    // The non-linear method resets the accept state fully. A linear repeat keeps it, as
    // StartPositioningCycle does.
    resetAcceptance(pilgrim);
    view_.RestartCounting();
    cycleUnfinished_ = !pilgrim;
    beginRunning();
}

void PositioningRun::StartPositioningCycle() {
    view_.HideBacklash();
    // The number is taken before addCycle appends: with 2 cycles the new one is cycle 3, and after
    // addCycle Count is 3 too.
    CurrentCycle() = cycles_.Count() + 1;
    view_.ResetChartAndGrid();
    resetAcceptance(false);
    addCycle();
    view_.SetChartTitle(CycleTitle(CurrentCycle()));
    view_.PlotPositioningCycles();
    cycleUnfinished_ = settings_.PositioningMethod == 0;
    beginRunning();
}

void PositioningRun::ZakonczeniePozPowtorzClick() {
    view_.ResetHeadFlags();
    view_.ClearChartBackground();
    RestartPositioningRun();
}

void PositioningRun::deleteCycle(int index) {
    if (index >= 0 && index < cycles_.Count()) cycles_.Delete(index);
    // The second axis stays in step with the first.
    if (index >= 0 && index < cyclesY_.Count()) cyclesY_.Delete(index);
}

bool PositioningRun::stoppedCycleHoldsPoints() const {
    const int index = CurrentCycle() - 1;
    // True only while a linear cycle is unfinished, CurrentCycle names an existing cycle, and that
    // cycle holds at least one accepted point.
    return cycleUnfinished_ && index >= 0 && index < cycles_.Count() && cycles_[index].Punkt.Count() > 0;
}

bool PositioningRun::stoppedFirstCycleHoldsPoints() const {
    return CurrentCycle() == 1 && stoppedCycleHoldsPoints();
}

void PositioningRun::dropUnfinishedCycle(bool keepStoppedFirstCycle) {
    // A linear run stopped inside a cycle: that cycle is dropped, once. The review keeps a
    // stopped first cycle with accepted points: they are all the run has measured.
    if (settings_.PositioningMethod != 0 || EndPage.next || !cycleUnfinished_) return;
    if (keepStoppedFirstCycle && stoppedFirstCycleHoldsPoints()) return;
    // Cleared before deleting, so a later call (report, then review) deletes nothing more.
    cycleUnfinished_ = false;
    if (CurrentCycle() < 1) return;
    deleteCycle(CurrentCycle() - 1);
    // CurrentCycle then names the last finished cycle: stopped in cycle 3, index 2 goes and
    // CurrentCycle becomes 2.
    --CurrentCycle();
}

void PositioningRun::ZakonczeniePozRaportClick() {
    dropUnfinishedCycle(false);
    view_.ShowResults();
}

void PositioningRun::showCurrentCycle() {
    if (CurrentCycle() >= 1 && CurrentCycle() <= cycles_.Count()) {
        view_.ShowPositioningCycle(CurrentCycle());
        view_.ShowBacklash();
    }
}

void PositioningRun::ZakonczeniePozPrzegladajClick() {
    dropUnfinishedCycle(true);
    // When the drop left no cycle, the review does not open. CurrentCycle is set back to 1 so a
    // later start or repeat measures cycle 1.
    if (CurrentCycle() == 0) {
        CurrentCycle() = 1;
        return;
    }
    view_.HidePositioningPanels();
    DeleteEnabled = cycles_.Count() > 0;
    showCurrentCycle();
    view_.ShowButtonPage(1);
}

void PositioningRun::ButtonPozNastepnyClick() {
    // Stops at the last cycle; the previous button likewise stops at 1.
    if (CurrentCycle() < cycles_.Count()) ++CurrentCycle();
    showCurrentCycle();
}

void PositioningRun::ButtonPozPoprzedniClick() {
    if (CurrentCycle() > 1) --CurrentCycle();
    showCurrentCycle();
}

void PositioningRun::ButtonRaportPoprzednieClick() {
    view_.ReturnToReviewControls();
    view_.ShowButtonPage(1);
    view_.SetTableEnabled(true);
    showCurrentCycle();
}

void PositioningRun::ButtonPozUsunClick() {
    if (!view_.ConfirmDeleteCycle(CurrentCycle())) return;
    // Deleting cycle 3 of 3 leaves 2 cycles and shows cycle 2. Deleting cycle 1 of 3 keeps
    // CurrentCycle 1, which now shows the former cycle 2. With no cycle left, the chart is cleared
    // and Delete is switched off.
    if (cycles_.Count() > 0) deleteCycle(CurrentCycle() - 1);
    if (cycles_.Count() > 0) {
        if (CurrentCycle() >= cycles_.Count()) CurrentCycle() = cycles_.Count();
        if (CurrentCycle() < 1) CurrentCycle() = 1;
        showCurrentCycle();
    } else {
        view_.ResetChartAndGrid();
        view_.HideBacklash();
        DeleteEnabled = false;
    }
}

void PositioningRun::ButtonPozWstawClick() {
    // Inserting is offered only for the linear method. Answer 1 measures a new cycle at once, but
    // only while the start button is enabled. Answer 7 loads cycles from a file, and any other
    // answer does nothing.
    if (settings_.PositioningMethod != 0) return;
    switch (view_.AskInsertSource()) {
    case 1:
        if (view_.StartButtonEnabled()) {
            view_.RestartCounting();
            view_.SetStartCaption(QStringLiteral("&Stop"));
            view_.ShowPositioningPanels();
            StartPositioningCycle();
        }
        break;
    case 7:
        InsertCyclesFromFile();
        break;
    default:
        break;
    }
}

void PositioningRun::InsertCyclesFromFile() {
    const QString path = view_.ChooseInsertFile();
    if (path.isEmpty()) return;
    MeasurementData data;
    if (auto error = LoadMeasurementFile(data, path, mfPositioning)) {
        view_.ReportError(*error);
        return;
    }
    const TCykl& loaded = data.PositioningCycles;
    // A file fits when it holds cycles and its first cycle has as many points as the run's first
    // cycle. A run with no cycles accepts any point count.
    const bool fits = loaded.Count() > 0 &&
                      (cycles_.Count() == 0 ||
                       loaded[0].Punkt.Count() == cycles_[0].Punkt.Count());
    if (!fits) {
        view_.ReportError(Msg("stRoznePunkty"));
        return;
    }
    // The run, saved, must open again: it keeps to the cycles a file may hold.
    if (cycles_.Count() + loaded.Count() > kMaxRunCycles) {
        view_.ReportError(MeasurementFileTooLarge().message());
        return;
    }
    for (int i = 0; i < loaded.Count(); ++i) cycles_.Add().Assign(loaded[i]);
    // The file has no second axis; empty cycles keep it in step.
    if (cyclesY_.Count() > 0)
        while (cyclesY_.Count() < cycles_.Count()) cyclesY_.Add();
    // The last inserted cycle is shown, and the run is marked unsaved.
    CurrentCycle() = cycles_.Count();
    DeleteEnabled = true;
    showCurrentCycle();
    saved_.DataSaved = false;
}

bool PositioningRun::prepareNewRun(bool fromReview) {
    // Answer 2 leaves the run untouched and returns false. Answer 6 saves first. Any other answer
    // discards by marking the data saved.
    switch (view_.AskSaveChanges()) {
    case 2:
        return false;
    case 6:
        // A save that was cancelled or failed keeps the data, as Cancel does.
        if (!view_.SaveWithDialog()) return false;
        break;
    default:
        saved_.DataSaved = true;
        break;
    }
    view_.ResetChartAndGrid();
    view_.PrepareNewRunChart();
    // Coming from the review, the measured cycles are cleared here. Ending from the end page keeps
    // them.
    if (fromReview) {
        cycles_.Clear();
        cyclesY_.Clear();
        view_.PrepareNewRunChart();
        view_.ShowPositioningOnEnd();
    }
    view_.SetStartCaption(QStringLiteral("&Start"));
    if (!fromReview) view_.HideBacklash();
    view_.ShowButtonPage(0);
    view_.SetTableEnabled(false);
    if (!fromReview) {
        view_.SetStart1Enabled(true);
        view_.SetAcceptButtonEnabled(false);
    }
    view_.EnableMenuItemsByTag(PositioningDataTags(), false);
    return true;
}

void PositioningRun::ButtonPozPoprzednieClick() { prepareNewRun(true); }
void PositioningRun::ZakonczeniePozKoniecClick() { prepareNewRun(false); }

void PositioningRun::EnableControlsAfterMeasurement() {
    session_.MeasurementRunning = false;
    view_.SetSetupControlsEnabled(true);
    // Points accepted before a stop are measured data like a finished pass: offered for saving
    // and asked about before they are dropped.
    if (stoppedCycleHoldsPoints()) {
        saved_.DataSaved = false;
        view_.EnableMenuItemsByTag(PositioningDataTags(), true);
    }
    // Review needs a finished pass, a second cycle, or a stopped first cycle with points, and
    // results need at least two cycles. Stopped in cycle 1 with 4 points gives review but no
    // results.
    EndPage.review = EndPage.next || CurrentCycle() >= 2 || stoppedFirstCycleHoldsPoints();
    EndPage.results = CurrentCycle() >= 2;
    EndPage.repeat = true;
    // The advice shows only for targets found during the run; a run on listed points skips it.
    if (deviationJumpSeen_ && !settings_.PointsFromList) view_.ShowLargeErrorAdvice();
    view_.SetStopEnabled(false);
    view_.ShowButtonPage(3);
    view_.SetTableEnabled(true);
    view_.HideAcceptLabels();
}

// Both file errors and other standard exceptions end up as one message string. Any other exception
// type propagates.
void PositioningRun::writeBackup() {
    QString failure;
    try {
        SavePositioningBackup(settings_.PositioningDir, view_.MeasurementHeader(), cycles_);
        return;
    } catch (const MeasurementFileError& e) {
        failure = e.message();
    } catch (const std::exception& e) {
        failure = QString::fromStdString(e.what());
    }
    // One message per run: a folder that cannot be written would otherwise interrupt every pass.
    if (!backupFailureReported_) {
        backupFailureReported_ = true;
        view_.ReportError(failure);
    }
}

void PositioningRun::SaveBackupCopy() {
    // Setting next keeps this finished cycle from being dropped on report or review, and lets
    // EnableControlsAfterMeasurement offer the review.
    EndPage.next = true;
    saved_.DataSaved = false;
    view_.EnableMenuItemsByTag(PositioningDataTags(), true);
    cycleUnfinished_ = false;
    writeBackup();
    view_.ShowBacklash();
    EnableControlsAfterMeasurement();
}

void PositioningRun::FinishPositioningMeasurement() {
    session_.MeasurementRunning = false;
    cycleUnfinished_ = false;
    view_.SetSetupControlsEnabled(true);
    EndPage.review = true;
    EndPage.results = true;
    EndPage.repeat = true;
    EndPage.next = false;
    view_.SetStopEnabled(false);
    view_.ShowButtonPage(3);
    view_.SetTableEnabled(true);
    view_.HideAcceptLabels();

    // Cycles of unequal length would pair points of different targets in the evaluation.
    evaluation::TrimCyclesToShortest(cycles_);
    // The second axis keeps the points its positioning cycle keeps.
    for (int c = 0; c < cyclesY_.Count() && c < cycles_.Count(); ++c) {
        // Extra points are removed from the end of each second-axis cycle until it is no longer
        // than its positioning cycle.
        TPunkt& y = cyclesY_[c].Punkt;
        while (y.Count() > cycles_[c].Punkt.Count()) y.Delete(y.Count() - 1);
    }
    CurrentCycle() = cycles_.Count();

    const int firstCount = cycles_.Count() > 0 ? cycles_[0].Punkt.Count() : 0;
    // The data is offered for saving, backed up and reviewable only from 3 points in the first
    // cycle. Results need 6, so a first cycle of 4 points gives review but no results. These lines
    // override the review and results flags set above.
    if (firstCount >= 3) {
        saved_.DataSaved = false;
        view_.EnableMenuItemsByTag(PositioningDataTags(), true);
        writeBackup();
        view_.ShowBacklash();
        EndPage.review = true;
    } else {
        EndPage.review = false;
    }
    EndPage.results = firstCount >= 6;
}
