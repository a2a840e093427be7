/*
 * Tests StraightnessRun's start, stop, titles, flatness-line storage and page exits against a
 * recording view, with no window and no head. The fixture builds one PointAcceptance engine and
 * one PositioningRun and hands both, together with the shared point containers, settings, saved
 * flags and reading session, to the StraightnessRun under test. Each call to StartStraightnessRun
 * toggles: if no run is under way it starts one, otherwise it ends it. So the tests read the bytes
 * and questions of a start, then press again to see those of the stop. Cases reset the session's
 * flags between presses, because the run reads and writes them.
 */
#include "app/runs/StraightnessRun.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "evaluation/MeasurementFiles.h"
#include "foundations/ProgramMessages.h"
#include "instrument/LinkPort.h"
#include "support/AcceptanceSinkDouble.h"
#include "support/RunViewDoubles.h"

namespace {

// Every view call the run makes is recorded here or answered from a field the test sets. In these
// tests an AskSaveChanges answer of 2 stays put, 6 saves through SaveMeasurement first, and 7 goes
// on without saving.
class RecordingStraightnessView : public testsupport::StraightnessRunViewDouble {
public:
    void SetLinkWatchdogEnabled(bool) override {}
    // Command bytes in the order sent, kept as a string so a case can compare the whole sequence
    // with a literal such as "RF@".
    std::string sent;
    // Calls to StopReading and PlotStraightness are recorded as "stop" and "plot", in the order
    // they arrive.
    std::vector<std::string> log;
    int saveAnswer = 7;
    bool saveOk = true;
    bool dataError = false;
    // Answer to ConfirmEndRun; false keeps a positioning run going after the second press.
    bool confirm = true;
    // Counts both AskSaveChanges and ConfirmEndRun, so a test can tell that no question at all was
    // put.
    int asked = 0;
    // Stays -1 until ShowMainPage is called, so a test can tell that a page was actually shown.
    int mainPage = -1;
    // Counts BuildFlatnessMap calls; it goes up only when a flatness line was really stored.
    int maps = 0;
    QString caption, prompt;
    QStringList titles;
    std::vector<QString> messages, errors;

    void SendCommandByte(uint8_t b) override { sent.push_back(static_cast<char>(b)); }
    int AskSaveChanges() override { ++asked; return saveAnswer; }
    bool SaveMeasurement() override { return saveOk; }
    bool DataErrorActive() override { return dataError; }
    bool ConfirmEndRun() override { ++asked; return confirm; }
    void SetStartCaption(const QString& c) override { caption = c; }
    void ShowAcceptPrompt(const QString& p) override { prompt = p; }
    void SetChartTitles(const QStringList& t, const QString&) override { titles = t; }
    void ShowMainPage(int p) override { mainPage = p; }
    void BuildFlatnessMap() override { ++maps; }
    void ShowMessage(const QString& m) override { messages.push_back(m); }
    void ReportError(const QString& m) override { errors.push_back(m); }
    void StopReading() override { log.push_back("stop"); }
    void PlotStraightness() override { log.push_back("plot"); }
};

// Members are constructed in declaration order, so each object is declared after those its
// initializer is built from: the engine after the sink and target lists, positioning after the
// engine, and run last.
struct StraightnessFixture : ::testing::Test {
    TCykl cycles, cyclesY, flatness;
    TPunkt targets, angularTargets, angularPoints, points;
    // One session is shared by the engine, positioning and run, so flags such as
    // MeasurementRunning that the run sets can be read here directly.
    instrument::ReadingSession session;
    testsupport::AcceptanceSinkDouble sink;
    instrument::PointAcceptance engine{sink, targets, angularTargets, angularPoints, session.HeadAcceptRequest};
    TSettings settings;
    testsupport::PositioningRunViewDouble posView;
    SavedData saved;
    bool deviationJumpSeen = false;
    PositioningRun positioning{cycles, cyclesY, targets, engine, settings, saved, deviationJumpSeen, session, posView};
    // Passed to the run, which can also write it. The tests use 2 for a straightness line, 3 for
    // one line of a flatness map and 0 for positioning; leaving the straightness page sets it to
    // 10.
    uint8_t mode = 2;
    int samples = 0;
    RecordingStraightnessView view;
    StraightnessRun run{positioning, points, flatness, engine, settings, mode, samples, saved, session, view};
    // Serves as FlatnessDir, where the backup file KopiaZapasowa.dt5 is written; it is removed
    // together with the fixture.
    QTemporaryDir dir;

    // Everything starts saved and idle, so a first press starts a run without any save question.
    void SetUp() override {
        settings.FlatnessDir = dir.path();
        session.MeasurementRunning = false;
        saved.DataSaved = true;
        saved.FlatnessDataSaved = true;
        view.headPort.Configure({instrument::LinkKind::Serial});
        session.SignalMonitorStopped = false;
    }
    // Readings along a line that is not straight: 0, 3, 1, 4, ... at 10 cm steps.
    void takeReadings(int n) {
        for (int i = 0; i < n; ++i) {
            auto& p = points.Add();
            p.Dystans = 10.0 * i;
            p.Xa = (i % 2) ? 3.0 + i : 1.0 * i;
        }
        // Keeps the run's sample count equal to the points added, since the run decides whether a
        // line is long enough from this count and not from the list.
        run.StraightnessSampleCount = n;
    }
};

// The start bytes always end in '@'. 'F' precedes it whenever the view reports a data error, and
// 'R' leads in both cases with link kind 0. Only positioning (mode 0) sends "L" at the stop and
// asks to confirm.
TEST_F(StraightnessFixture, StartAndStopSendTheirBytes) {
    struct Case { uint8_t mode; int link; bool dataError; int method; const char* start; const char* stop; };
    const Case cases[] = {
        {2, 1, false, 0, "@", ""},
        {2, 0, true, 0, "RF@", ""},
        {3, 1, true, 0, "F@", ""},
        {0, 1, false, 0, "@", "L"},   // linear positioning, cycle 1 under way
        {0, 0, true, 1, "RF@", "L"},  // pilgrim
    };
    // Each case resets the session, because the previous case's second press left it stopped but
    // may have set SignalMonitorStopped.
    for (const Case& c : cases) {
        mode = c.mode;
        view.headPort.Configure({instrument::LinkKind(c.link)});
        settings.PositioningMethod = c.method;
        view.dataError = c.dataError;
        view.sent.clear();
        view.asked = 0;
        session.MeasurementRunning = false;
        session.SignalMonitorStopped = false;
        run.StartStraightnessRun();
        EXPECT_EQ(view.sent, c.start) << int(c.mode) << " " << c.link;
        EXPECT_TRUE(session.MeasurementRunning);
        EXPECT_EQ(bool(session.SignalMonitorStopped), c.dataError);
        EXPECT_EQ(view.caption, QStringLiteral("&Stop"));
        view.sent.clear();
        const int askedAtStart = view.asked;
        run.StartStraightnessRun();  // the second press ends the run
        EXPECT_EQ(view.sent, c.stop);
        EXPECT_FALSE(session.MeasurementRunning);
        EXPECT_EQ(view.asked - askedAtStart, c.mode == 0 ? 1 : 0) << "only positioning asks";
    }
}

// Declining the confirmation sends nothing and the run goes on. With cycle 0, ending the run
// resets with "RL". A stop inside a cycle sends only "L" and opens the end page with Next off and
// Repeat on.
TEST_F(StraightnessFixture, PositioningEndAsksAndCycleZeroOnlyResets) {
    mode = 0;
    run.StartStraightnessRun();
    view.sent.clear();
    view.confirm = false;
    run.StartStraightnessRun();
    EXPECT_EQ(view.sent, "");
    EXPECT_TRUE(session.MeasurementRunning) << "No keeps the run going";

    view.confirm = true;
    // CurrentCycle returns a reference, so this puts the run into cycle 0 before the stop.
    positioning.CurrentCycle() = 0;
    run.StartStraightnessRun();
    EXPECT_EQ(view.sent, "RL");
    EXPECT_FALSE(session.MeasurementRunning);

    // A linear stop inside cycle 1 goes to the end page with Next disabled.
    run.StartStraightnessRun();
    view.sent.clear();
    run.StartStraightnessRun();
    EXPECT_EQ(view.sent, "L");
    EXPECT_FALSE(positioning.EndPage.next);
    EXPECT_TRUE(positioning.EndPage.repeat);
}

TEST_F(StraightnessFixture, RunTitlesAndPrompt) {
    struct Case { uint8_t mode; int method, flatMethod, hLines, line; QStringList title; };
    const QString p = Msg("stPomiarProsto"), m = Msg("stMapaOs");
    const Case cases[] = {
        {2, 0, 0, 3, 1, {p}},
        {2, 2, 0, 3, 1, {p + " - " + Msg("stOsPozioma") + " <->"}},
        {3, 0, 0, 3, 5, {p, m + " 5"}},
        {3, 0, 1, 3, 5, {p, m + " V2"}},
        {3, 0, 1, 3, 3, {p, m + " H3"}},
    };
    for (const Case& c : cases) {
        mode = c.mode;
        settings.StraightnessMethod = c.method;
        settings.FlatnessMethod = c.flatMethod;
        settings.FlatnessHLines = c.hLines;
        run.FlatnessLine = c.line;
        // Cleared before each press so that the press starts a new run instead of ending the
        // previous case's run.
        session.MeasurementRunning = false;
        run.StartStraightnessRun();
        EXPECT_EQ(view.titles, c.title);
        EXPECT_EQ(view.prompt, Msg("stZaliczPunkt") + " 1.");
        session.MeasurementRunning = false;
    }
}

// With unsaved data, Cancel (2) sends nothing, and a failed save (6 with saveOk false) also leaves
// the run unstarted. Only a successful save lets it start.
TEST_F(StraightnessFixture, StartInStraightnessModeAsksToSaveFirst) {
    saved.DataSaved = false;
    view.saveAnswer = 2;
    run.StartStraightnessRun();
    EXPECT_EQ(view.sent, "");
    EXPECT_FALSE(session.MeasurementRunning);
    view.saveAnswer = 6;
    view.saveOk = false;
    run.StartStraightnessRun();
    EXPECT_FALSE(session.MeasurementRunning) << "a cancelled save does not start the run";
    view.saveOk = true;
    run.StartStraightnessRun();
    EXPECT_TRUE(session.MeasurementRunning);
    mode = 3;
    session.MeasurementRunning = false;
    view.asked = 0;
    run.StartStraightnessRun();
    EXPECT_EQ(view.asked, 0) << "a flatness line never asks";
}

TEST_F(StraightnessFixture, StoreFlatnessLineChecksTheLineNumber) {
    struct Case { int method, h, v, line; bool stored; };
    const Case cases[] = {
        {0, 3, 3, 1, true},   {0, 3, 3, 16, true}, {0, 3, 3, 0, false},
        {0, 3, 3, 17, false}, {1, 3, 3, 6, true},  {1, 3, 3, 7, false},
        {1, 8, 8, 16, true},
    };
    takeReadings(5);
    for (const Case& c : cases) {
        flatness.Clear();
        flatness.Add();  // a short map is filled up to 16 lines
        // Cleared each case so the bit check below sees only this case's line.
        run.FlatnessLinesDone = 0;
        view.errors.clear();
        settings.FlatnessMethod = c.method;
        settings.FlatnessHLines = c.h;
        settings.FlatnessVLines = c.v;
        run.FlatnessLine = c.line;
        EXPECT_EQ(run.StoreFlatnessLine(), c.stored) << c.line;
        ASSERT_EQ(flatness.Count(), 16);
        EXPECT_EQ(view.errors.size(), c.stored ? 0u : 1u);
        if (c.stored) {
            const TPunkt& l = flatness[c.line - 1].Punkt;
            ASSERT_EQ(l.Count(), 5);
            EXPECT_DOUBLE_EQ(l[0].Xa, 0.0);  // end-point line residuals
            EXPECT_DOUBLE_EQ(l[4].Xa, 0.0);
            EXPECT_DOUBLE_EQ(l[1].Xa, 3.0);
            EXPECT_EQ(run.FlatnessLinesDone, 1u << (c.line - 1));
        } else {
            EXPECT_EQ(run.FlatnessLinesDone, 0u);
        }
    }
}

TEST_F(StraightnessFixture, EndingAFlatnessLineStoresItAndWritesTheBackup) {
    mode = 3;
    run.FlatnessLine = 2;
    for (int readings : {3, 4}) {
        run.StartStraightnessRun();
        takeReadings(readings);
        run.StartStraightnessRun();
        const bool stored = readings > 3;
        EXPECT_EQ(saved.FlatnessDataSaved, !stored);
        EXPECT_EQ(saved.DataSaved, !stored);
        EXPECT_EQ(view.maps, stored ? 1 : 0);
        EXPECT_EQ(QFile::exists(QDir(dir.path()).filePath("KopiaZapasowa.dt5")), stored);
        EXPECT_EQ(view.caption, QStringLiteral("&Start"));
    }
    TCykl lines;
    int32_t h = 0, v = 0;
    // Seeded with values the file must overwrite: method 9 and zero line counts.
    uint8_t method = 9;
    TMeasurementHeader header;
    LoadFlatnessFile(lines, QDir(dir.path()).filePath("KopiaZapasowa.dt5"), h, method, v, header);
    ASSERT_EQ(lines.Count(), 16);
    EXPECT_EQ(lines[1].Punkt.Count(), 4);
    EXPECT_EQ(lines[0].Punkt.Count(), 0);
    EXPECT_EQ(method, 0);
    EXPECT_EQ(h, 3);
}

// Leaving the page with unsaved straightness data and Cancel stays in mode 2. Answering No with
// method 2 sends "tRY", sets mode 10 and stop reason 23, shows main page 1 and marks the data as
// saved.
TEST_F(StraightnessFixture, LeavingPagesAndTheMode) {
    // Straightness: unsaved data are asked about; Cancel stays.
    saved.DataSaved = false;
    view.saveAnswer = 2;
    run.LeaveMeasurementPage();
    EXPECT_EQ(view.sent, "");
    EXPECT_EQ(mode, 2);
    view.saveAnswer = 7;
    settings.StraightnessMethod = 2;
    run.LeaveMeasurementPage();
    EXPECT_EQ(view.sent, "tRY");
    EXPECT_EQ(mode, 10);
    EXPECT_EQ(session.StopReason.load(), 23);
    EXPECT_EQ(view.mainPage, 1);
    EXPECT_TRUE(saved.DataSaved);

    // Any page during a run: refused with the message, nothing sent.
    for (uint8_t m : {0, 2, 3, 4}) {
        // During a run every mode refuses to leave, shows the stZakoncz message and sends nothing.
        mode = m;
        session.MeasurementRunning = true;
        view.sent.clear();
        run.LeaveMeasurementPage();
        EXPECT_EQ(view.sent, "");
        EXPECT_EQ(view.messages.back(), Msg("stZakoncz"));
        EXPECT_EQ(mode, m);
    }
    session.MeasurementRunning = false;

    // A flatness line's page goes back to the flatness page without a question.
    mode = 3;
    // A flatness line's page sends only "R" and returns to page 8 unasked, even with unsaved data.
    saved.DataSaved = false;
    view.asked = 0;
    view.sent.clear();
    run.LeaveMeasurementPage();
    EXPECT_EQ(view.asked, 0);
    EXPECT_EQ(view.sent, "R");
    EXPECT_EQ(view.mainPage, 8);
    EXPECT_TRUE(saved.DataSaved);

    // The flatness page asks about an unsaved map and clears the measured lines.
    saved.FlatnessDataSaved = false;
    run.FlatnessLinesDone = 0x15;
    view.saveAnswer = 2;
    run.LeaveFlatnessPage();
    EXPECT_EQ(run.FlatnessLinesDone, 0x15);
    EXPECT_EQ(view.mainPage, 8);
    view.saveAnswer = 7;
    run.LeaveFlatnessPage();
    EXPECT_EQ(run.FlatnessLinesDone, 0);
    EXPECT_TRUE(saved.FlatnessDataSaved);
    EXPECT_EQ(view.mainPage, 1);
}

}  // namespace
