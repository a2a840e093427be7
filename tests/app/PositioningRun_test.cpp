/*
 * Tests how a positioning run steps through its cycles. It uses a view that records errors, pages,
 * shown cycles and dialog answers, plus a point-acceptance engine fed by a sink double. The
 * fixture shares its cycle tables, targets, settings, saved flag and session with the run by
 * reference, so each test drives the run through its click handlers and then inspects those
 * objects directly. Covered are starting a run per method, the backup file written after each
 * linear pass, dropping an unfinished cycle, repeat, and review navigation and deletion with the
 * second axis kept in step. Inserting cycles from a file, finishing a run, reporting a backup
 * failure and the save question before a new run are covered too.
 */
#include "app/runs/PositioningRun.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "evaluation/MeasurementFiles.h"
#include "foundations/ProgramMessages.h"
#include "foundations/SharedGlobals.h"
#include "support/AcceptanceSinkDouble.h"
#include "support/RunViewDoubles.h"

namespace {

// Each dialog answer is taken from a field that a test can set beforehand; the fields give the
// defaults.
class RecordingRunView : public testsupport::PositioningRunViewDouble {
public:
    std::vector<QString> errors;
    std::vector<int> shown;  // cycles shown
    int page = -1;
    int resets = 0;
    // By default the save question is answered with 7. In the save test, 7 with a successful save
    // leaves the data saved and the run prepared.
    int saveAnswer = 7;
    bool saveSucceeds = true;
    // The answer to the insert-source question. The insert test sets 7 so that the run goes on to
    // ChooseInsertFile.
    int insertAnswer = 0;
    QString insertFile;
    bool confirm = true;
    QString title;

    void ReportError(const QString& m) override { errors.push_back(m); }
    void ShowPositioningCycle(int c) override { shown.push_back(c); }
    void ShowButtonPage(int p) override { page = p; }
    void ResetChartAndGrid() override { ++resets; }
    int AskSaveChanges() override { return saveAnswer; }
    bool SaveWithDialog() override { return saveSucceeds; }
    int AskInsertSource() override { return insertAnswer; }
    QString ChooseInsertFile() override { return insertFile; }
    bool ConfirmDeleteCycle(int) override { return confirm; }
    void SetChartTitle(const QString& t) override { title = t; }
};

// The run and the engine hold references to the members declared before them, so this declaration
// order must stay.
struct RunFixture : ::testing::Test {
    TCykl cycles, cyclesY;
    TPunkt targets, angularTargets, angularPoints;
    std::atomic<bool> headRequest{false};
    testsupport::AcceptanceSinkDouble sink;
    // Declared after the tables and flag it refers to, so these exist when it is constructed.
    instrument::PointAcceptance engine{sink, targets, angularTargets, angularPoints, headRequest};
    TSettings settings;
    RecordingRunView view;
    SavedData saved;
    bool deviationJumpSeen = false;
    instrument::ReadingSession session;
    PositioningRun run{cycles, cyclesY, targets, engine, settings, saved, deviationJumpSeen, session, view};
    // A temporary folder that SetUp makes the positioning folder, so backups land where the tests
    // can read them back.
    QTemporaryDir dir;

    void SetUp() override {
        settings.PositioningDir = dir.path();
        // Starting from true lets a test see a finished pass clear the flag.
        saved.DataSaved = true;
    }
    // Fills the cycle being measured with `n` points whose forward values carry the cycle.
    void fillCurrent(int n) {
        // CurrentCycle() counts from 1, hence the minus one.
        TPunkt& p = cycles[run.CurrentCycle() - 1].Punkt;
        for (int i = 0; i < n; ++i) {
            auto& it = p.Add();
            it.Dystans = 10.0 * i;
            // For example, in cycle 2 point 1 gets Xa 2.1 and Xr -2, so the points read back from
            // a backup show which cycle they came from.
            it.Xa = run.CurrentCycle() + 0.1 * i;
            it.Xr = -run.CurrentCycle();
        }
    }
    // A linear pass to its end, as the reading thread ends it.
    void measureLinearCycle(int n) {
        fillCurrent(n);
        // After this call the pass counts as ended: the session stops running and the end page,
        // page 3, is shown.
        run.SaveBackupCopy();
    }
    // The stop inside a linear cycle, as the run end does it.
    void stopInsideCycle() {
        // Clearing next here is what the run's end uses to tell a stop inside an unfinished cycle.
        run.EndPage.next = false;
        run.EnableControlsAfterMeasurement();
    }
    std::vector<int> counts(const TCykl& c) const {
        std::vector<int> r;
        for (int i = 0; i < c.Count(); ++i) r.push_back(c[i].Punkt.Count());
        return r;
    }
};

// For each method, StartRun replaces leftover cycles and targets, resets the engine's point index
// and acceptance state and starts the session. Method 0 creates one cycle, method 1 and 2 rows
// create their cycle count, and method 1 with a count of 0 still gets one cycle. PosAndStr adds
// one cycle to the second-axis table.
TEST_F(RunFixture, StartCreatesTheCyclesOfTheMethod) {
    struct Case { int method, cycleCount; bool posAndStr; int cycles, cyclesY; const char* title; };
    const Case cases[] = {
        {0, 3, false, 1, 0, "Cykl 1"},
        {0, 3, true, 1, 1, "Cykl 1"},
        {1, 4, false, 4, 0, "Punkt 0"},
        {2, 2, true, 2, 1, "Punkt 0"},
        {1, 0, false, 1, 0, "Punkt 0"},
    };
    for (const Case& c : cases) {
        settings.PositioningMethod = c.method;
        settings.CycleCount = c.cycleCount;
        settings.PosAndStr = c.posAndStr;
        // These leftovers and the nonzero engine state are set before each start so that the
        // checks below show StartRun clearing them.
        cycles.Add();
        targets.Add();
        engine.state.pointIndex = 5;
        engine.state.acceptState = 3;
        run.StartRun();
        EXPECT_EQ(cycles.Count(), c.cycles) << c.method << " " << c.cycleCount;
        EXPECT_EQ(cyclesY.Count(), c.cyclesY);
        EXPECT_EQ(run.CurrentCycle(), 1);
        EXPECT_EQ(targets.Count(), 0);
        EXPECT_EQ(engine.state.pointIndex, 0);
        EXPECT_EQ(engine.state.acceptState, 0);
        EXPECT_TRUE(engine.state.forwardPass);
        EXPECT_TRUE(session.MeasurementRunning);
        EXPECT_TRUE(saved.DataSaved);
        EXPECT_EQ(view.title, QString::fromUtf8(c.title));
    }
    // Taking points from a list keeps the target that was already there.
    settings.PointsFromList = true;
    targets.Add();
    run.StartRun();
    EXPECT_EQ(targets.Count(), 1) << "a list of targets is kept";
}

TEST_F(RunFixture, LinearPassesWriteTheBackupThatReadsBack) {
    run.StartRun();
    measureLinearCycle(3);
    EXPECT_FALSE(session.MeasurementRunning);
    EXPECT_FALSE(saved.DataSaved);
    EXPECT_EQ(view.page, 3);
    EXPECT_TRUE(run.EndPage.next);
    EXPECT_TRUE(run.EndPage.review);
    // After the first pass only next and review are offered.
    EXPECT_FALSE(run.EndPage.results) << "results need two cycles";

    // Next begins cycle 2, retitles the chart and starts measuring again.
    run.ZakonczeniePozNastepnyClick();
    EXPECT_EQ(run.CurrentCycle(), 2);
    EXPECT_EQ(view.title, QStringLiteral("Cykl 2"));
    EXPECT_TRUE(session.MeasurementRunning);
    measureLinearCycle(3);
    EXPECT_TRUE(run.EndPage.results);

    TCykl back;
    // The backup is written to KopiaZapasowa.dt2 in the positioning folder and holds both passes.
    LoadPositioningFile(back, QDir(dir.path()).filePath("KopiaZapasowa.dt2"), nullptr);
    ASSERT_EQ(counts(back), (std::vector<int>{3, 3}));
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(back[c].Punkt[i].Xa, cycles[c].Punkt[i].Xa);
            // The Xr values -1 and -2 come from fillCurrent, so they show that each cycle kept its
            // place.
            EXPECT_DOUBLE_EQ(back[c].Punkt[i].Xr, -(c + 1));
        }
    EXPECT_TRUE(view.errors.empty());
}

// Cycle 3 holds one point when the stop comes. Any sequence of review and results presses removes
// it exactly once, leaving two cycles of three points and cycle 2 as the current one.
TEST_F(RunFixture, UnfinishedCycleIsDroppedOnceHoweverOftenPressed) {
    // Each row: the buttons pressed after a stop inside cycle 3 of a linear run.
    enum Press { Review, Results };
    const std::vector<std::vector<Press>> rows = {
        {Review}, {Results}, {Review, Review}, {Results, Review, Results, Review},
    };
    for (const auto& presses : rows) {
        cycles.Clear();
        run.StartRun();
        measureLinearCycle(3);
        run.ZakonczeniePozNastepnyClick();
        measureLinearCycle(3);
        run.ZakonczeniePozNastepnyClick();
        fillCurrent(1);
        stopInsideCycle();
        for (Press p : presses) {
            if (p == Review) run.ZakonczeniePozPrzegladajClick();
            else run.ZakonczeniePozRaportClick();
        }
        EXPECT_EQ(counts(cycles), (std::vector<int>{3, 3})) << presses.size();
        EXPECT_EQ(run.CurrentCycle(), 2);
    }
    // A finished pass is never dropped: reviewing after it keeps every cycle.
    run.ZakonczeniePozNastepnyClick();
    measureLinearCycle(3);
    // With next cleared after a complete pass, review still keeps all three cycles.
    run.EndPage.next = false;
    run.ZakonczeniePozPrzegladajClick();
    EXPECT_EQ(cycles.Count(), 3);
    // Next of the previous pass does not make the cycle started with it finished.
    run.ZakonczeniePozNastepnyClick();
    fillCurrent(1);
    run.EnableControlsAfterMeasurement();
    run.ZakonczeniePozPrzegladajClick();
    EXPECT_EQ(cycles.Count(), 3);
}

// Once the results press has dropped the only cycle, count and current cycle are both 0. Repeat
// then creates cycle 1, empties the targets, restarts the session and shows page 0.
TEST_F(RunFixture, RepeatWithNoCycleLeftStartsAFreshFirstCycle) {
    run.StartRun();
    fillCurrent(2);
    stopInsideCycle();
    run.ZakonczeniePozRaportClick();  // drops the only cycle
    ASSERT_EQ(cycles.Count(), 0);
    ASSERT_EQ(run.CurrentCycle(), 0);
    targets.Add();
    run.ZakonczeniePozPowtorzClick();
    EXPECT_EQ(cycles.Count(), 1);
    EXPECT_EQ(run.CurrentCycle(), 1);
    EXPECT_EQ(targets.Count(), 0) << "the first cycle teaches the targets again";
    EXPECT_TRUE(session.MeasurementRunning);
    EXPECT_EQ(view.page, 0);
    EXPECT_EQ(view.title, QStringLiteral("Cykl 1"));
}

// In a linear run with PosAndStr, repeat empties only the current cycle, here cycle 2 going from 4
// points to 0. The first cycle, the two second-axis cycles and the taught target stay. Under
// method 1 with three cycles, repeat empties every cycle, resets the acceptance state and returns
// to cycle 1.
TEST_F(RunFixture, RepeatReplacesTheCurrentCycleOrTheWholePilgrimRun) {
    settings.PosAndStr = true;
    run.StartRun();
    measureLinearCycle(3);
    run.ZakonczeniePozNastepnyClick();
    measureLinearCycle(4);
    targets.Add();
    run.ZakonczeniePozPowtorzClick();
    ASSERT_EQ(counts(cycles), (std::vector<int>{3, 0}));
    EXPECT_DOUBLE_EQ(cycles[0].Punkt[0].Xa, 1.0);
    EXPECT_EQ(cyclesY.Count(), 2);
    EXPECT_EQ(run.CurrentCycle(), 2);
    EXPECT_EQ(targets.Count(), 1) << "targets are taught in the first cycle only";

    settings.PositioningMethod = 1;
    settings.CycleCount = 3;
    fillCurrent(2);
    // A nonzero acceptance state, so the check below shows repeat resetting it.
    engine.state.acceptState = 4;
    run.ZakonczeniePozPowtorzClick();
    EXPECT_EQ(counts(cycles), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(run.CurrentCycle(), 1);
    EXPECT_EQ(engine.state.acceptState, 0);
    EXPECT_EQ(view.title, QStringLiteral("Punkt 0"));
}

// Deleting cycle 3 of 3 leaves cycle 2 current, showing Xa 2. Deleting cycle 1 keeps 1 current,
// now the former second cycle with Xa 2. Deleting cycle 2 shows the former third cycle with Xa 3.
// The second-axis cycle with ten times the value always moves along.
TEST_F(RunFixture, ReviewMovesAndDeletesWithTheSecondAxisInStep) {
    struct Case { int cyclesBefore, current; int currentAfter; double shownXa; };
    const Case cases[] = {
        {3, 3, 2, 2.0},  // last deleted: the one before is shown
        {3, 1, 1, 2.0},  // first deleted: the former second is shown
        {3, 2, 2, 3.0},
    };
    settings.PosAndStr = true;
    for (const Case& c : cases) {
        cycles.Clear();
        cyclesY.Clear();
        for (int i = 1; i <= c.cyclesBefore; ++i) {
            // The second-axis value is ten times the first, so a mismatched pair after a deletion
            // fails the check below.
            cycles.Add().Punkt.Add().Xa = i;
            cyclesY.Add().Punkt.Add().Xa = 10 * i;
        }
        // CurrentCycle() returns a reference that the test can assign.
        run.CurrentCycle() = c.current;
        run.ButtonPozUsunClick();
        ASSERT_EQ(cycles.Count(), c.cyclesBefore - 1);
        ASSERT_EQ(cyclesY.Count(), c.cyclesBefore - 1);
        EXPECT_EQ(run.CurrentCycle(), c.currentAfter);
        EXPECT_DOUBLE_EQ(cycles[run.CurrentCycle() - 1].Punkt[0].Xa, c.shownXa);
        EXPECT_DOUBLE_EQ(cyclesY[run.CurrentCycle() - 1].Punkt[0].Xa, 10 * c.shownXa);
        EXPECT_EQ(view.shown.back(), c.currentAfter);
    }
    // Next on the last and previous on the first stay where they are.
    run.CurrentCycle() = 2;
    run.ButtonPozNastepnyClick();
    EXPECT_EQ(run.CurrentCycle(), 2);
    run.CurrentCycle() = 1;
    run.ButtonPozPoprzedniClick();
    EXPECT_EQ(run.CurrentCycle(), 1);

    view.confirm = false;
    run.ButtonPozUsunClick();
    EXPECT_EQ(cycles.Count(), 2) << "No keeps the cycle";
    view.confirm = true;
    // With confirmation on, two deletes empty both tables and turn the delete button off.
    run.ButtonPozUsunClick();
    run.ButtonPozUsunClick();
    EXPECT_EQ(cycles.Count(), 0);
    EXPECT_EQ(cyclesY.Count(), 0);
    EXPECT_FALSE(run.DeleteEnabled);
    const int resets = view.resets;
    // With both tables empty, these two calls between them reset the chart once.
    run.ButtonPozUsunClick();  // nothing left: no crash, nothing shown
    run.ButtonPozNastepnyClick();
    EXPECT_EQ(view.resets, resets + 1);
}

// Of three files, only the one whose cycles have as many points as the run's cycles is appended. A
// file with another point count gives the stRoznePunkty error, and a missing file gives an error
// of its own.
TEST_F(RunFixture, InsertAppendsCyclesOfAFileWithTheSamePointCount) {
    TCykl fileCycles;
    for (int c = 0; c < 2; ++c) {
        TPunkt& p = fileCycles.Add().Punkt;
        // Xa is 100 + 10·c + i, so point 2 of file cycle 1 is 112, checked below as run cycle 3.
        for (int i = 0; i < 3; ++i) p.Add().Xa = 100 + 10 * c + i;
    }
    const QString good = QDir(dir.path()).filePath("good.dt2");
    SavePositioningFile(good, TMeasurementHeader{}, fileCycles);
    // One extra point in the first cycle gives the second file four points against the run's
    // three.
    fileCycles[0].Punkt.Add();
    const QString other = QDir(dir.path()).filePath("other.dt2");
    SavePositioningFile(other, TMeasurementHeader{}, fileCycles);

    TPunkt& own = cycles.Add().Punkt;
    for (int i = 0; i < 3; ++i) own.Add().Xa = i;
    view.insertAnswer = 7;

    view.insertFile = other;
    // Rejected with stRoznePunkty, and the run keeps its single cycle.
    run.ButtonPozWstawClick();
    EXPECT_EQ(cycles.Count(), 1);
    ASSERT_EQ(view.errors.size(), 1u);
    EXPECT_EQ(view.errors[0], Msg("stRoznePunkty"));

    view.insertFile = QDir(dir.path()).filePath("missing.dt2");
    run.ButtonPozWstawClick();
    EXPECT_EQ(cycles.Count(), 1);
    EXPECT_EQ(view.errors.size(), 2u);

    // Both file cycles are appended, the last one becomes current and is shown, and the data is
    // marked unsaved.
    view.insertFile = good;
    run.ButtonPozWstawClick();
    ASSERT_EQ(counts(cycles), (std::vector<int>{3, 3, 3}));
    EXPECT_DOUBLE_EQ(cycles[2].Punkt[2].Xa, 112.0);
    EXPECT_EQ(run.CurrentCycle(), 3);
    EXPECT_EQ(view.shown.back(), 3);
    EXPECT_FALSE(saved.DataSaved);

    // No more cycles than a positioning file may hold, or the saved run would not open again.
    while (cycles.Count() < kMaxRunCycles - 1) cycles.Add().Assign(cycles[0]);
    run.ButtonPozWstawClick();
    EXPECT_EQ(cycles.Count(), kMaxRunCycles - 1);
    EXPECT_EQ(view.errors.back(), MeasurementFileTooLarge().message());
    cycles.Delete(0);
    run.ButtonPozWstawClick();
    EXPECT_EQ(cycles.Count(), kMaxRunCycles);

    // Under method 1, the insert changes nothing.
    settings.PositioningMethod = 1;
    cycles.Delete(0);
    run.ButtonPozWstawClick();
    EXPECT_EQ(cycles.Count(), kMaxRunCycles - 1) << "cycles are inserted only into a linear run";
}

// Each cycle longer than the shortest loses its last point once: {7,7,6} becomes {6,6,6}, and
// {8,6} becomes {7,6}. The {2,3} and empty rows write no backup and offer neither review nor
// results, {5,5} offers review without results, and every row ends on page 3.
TEST_F(RunFixture, FinishTakesTheLastPointOffLongerCyclesAndSetsTheEndPage) {
    struct Case { std::vector<int> before, after; bool backup, review, results; };
    const Case cases[] = {
        {{7, 7, 6}, {6, 6, 6}, true, true, true},
        {{8, 6}, {7, 6}, true, true, true},  // once: the rest of the longer cycle stays
        {{5, 5}, {5, 5}, true, true, false},
        {{2, 3}, {2, 2}, false, false, false},
        {{}, {}, false, false, false},
    };
    settings.PositioningMethod = 1;
    for (const Case& c : cases) {
        // Removing the backup before each case makes the existence check reflect that case alone.
        QFile::remove(BackupFileName(dir.path(), mfPositioning));
        cycles.Clear();
        for (int n : c.before) {
            TPunkt& p = cycles.Add().Punkt;
            for (int i = 0; i < n; ++i) p.Add().Xa = i;
        }
        session.MeasurementRunning = true;
        saved.DataSaved = true;
        run.FinishPositioningMeasurement();
        EXPECT_EQ(counts(cycles), c.after);
        // The last remaining cycle becomes the current one, or 0 when none is left.
        EXPECT_EQ(run.CurrentCycle(), static_cast<int>(c.after.size()));
        EXPECT_FALSE(session.MeasurementRunning);
        EXPECT_EQ(saved.DataSaved, !c.backup);
        EXPECT_EQ(QFile::exists(BackupFileName(dir.path(), mfPositioning)), c.backup);
        EXPECT_EQ(run.EndPage.review, c.review);
        EXPECT_EQ(run.EndPage.results, c.results);
        EXPECT_FALSE(run.EndPage.next);
        EXPECT_EQ(view.page, 3);
    }
    // The backup holds the trimmed cycles, {6,6,6}, and not the {7,7,6} that went in.
    TCykl back;
    cycles.Clear();
    for (int n : {7, 7, 6}) {
        TPunkt& p = cycles.Add().Punkt;
        for (int i = 0; i < n; ++i) p.Add().Xa = i;
    }
    run.FinishPositioningMeasurement();
    LoadPositioningFile(back, BackupFileName(dir.path(), mfPositioning), nullptr);
    EXPECT_EQ(counts(back), (std::vector<int>{6, 6, 6}));
}

// The failed backup is reported once per run, and each pass still ends on page 3. Only a new
// StartRun makes a failure report again.
TEST_F(RunFixture, BackupThatCannotBeWrittenIsReportedOnceAndTheRunEnds) {
    // A folder that does not exist, so writing the backup fails.
    settings.PositioningDir = QDir(dir.path()).filePath("no/such/folder");
    run.StartRun();
    measureLinearCycle(3);
    EXPECT_EQ(view.errors.size(), 1u);
    EXPECT_FALSE(session.MeasurementRunning);
    EXPECT_EQ(view.page, 3);
    EXPECT_TRUE(run.EndPage.next);
    run.ZakonczeniePozNastepnyClick();
    measureLinearCycle(3);
    EXPECT_EQ(view.errors.size(), 1u) << "one message per run";
    EXPECT_EQ(view.page, 3);
    EXPECT_TRUE(run.EndPage.results);
    // A new run reports again.
    run.StartRun();
    measureLinearCycle(3);
    EXPECT_EQ(view.errors.size(), 2u);
}

// From both the end page and review, answer 2 leaves the run as it was, and a failed save after
// answer 6 does the same. Answer 6 with a successful save prepares the new run on page 0, though
// the saved flag stays false. Answer 7 prepares it and sets the flag.
TEST_F(RunFixture, NewRunAsksToSaveFirst) {
    struct Case { int answer; bool saveSucceeds; bool prepared; bool savedAfter; };
    const Case cases[] = {
        {2, true, false, false},
        {6, false, false, false},  // a cancelled save dialog acts as Cancel
        {6, true, true, false},
        {7, true, true, true},
    };
    for (const Case& c : cases) {
        // The same question is reached from the end page and from review.
        for (bool fromReview : {false, true}) {
            cycles.Clear();
            cycles.Add();
            // Unsaved data, so the question is always asked.
            saved.DataSaved = false;
            view.page = 3;
            view.saveAnswer = c.answer;
            view.saveSucceeds = c.saveSucceeds;
            if (fromReview) run.ButtonPozPoprzednieClick();
            else run.ZakonczeniePozKoniecClick();
            EXPECT_EQ(view.page, c.prepared ? 0 : 3) << c.answer;
            EXPECT_EQ(saved.DataSaved, c.savedAfter);
            // Only when coming from review is the prepared run left without cycles; from the end
            // page the one cycle stays.
            EXPECT_EQ(cycles.Count(), (c.prepared && fromReview) ? 0 : 1);
        }
    }
}

}  // namespace
