// The positioning page on its own, with a double of PositioningPageCalls: the acceptance wait
// and the move-on prompt of a straightness line, and the chart's x axis choice.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <stdexcept>

#include "app/pages/PositioningPage.h"
#include "app/rules/ParameterSummary.h"
#include "app/rules/UDataModule.h"
#include "app/runs/RunCommands.h"
#include "app/runs/StraightnessRun.h"
#include "evaluation/MeasurementHeader.h"
#include "evaluation/StraightnessEval.h"
#include "foundations/PomiarCol.h"
#include "foundations/ProgramMessages.h"
#include "foundations/SharedGlobals.h"
#include "platform/widgets/Chart.h"

namespace {

// Records what the page asks of the window, in order; the run itself is not part of these tests.
class PositioningCallsDouble final : public PositioningPageCalls {
public:
    // The page reads and writes this session through Session(); the x-axis test sets
    // MeasurementRunning on it directly.
    instrument::ReadingSession session;
    SettingValues values;
    MainMenuCommands commands;
    QStringList log;
    // Returned by AutomaticAccept(); the first test sets it for each mode it loops over.
    bool automatic = true;
    // Returned by AcceptedPointCount(). With 1 here, the move-on prompt reads "do punktu 2".
    int accepted = 0;
    int cycles = 0;
    TCykl noCycles;
    TPunkt noPoints;
    TMachineTable noMachines;

    void ChartMenuRequested(const QPoint&) override { log << "chart menu"; }
    // Throwing here makes any call to Run() fail the test instead of reaching a real run.
    PositioningRun& Run() override { throw std::logic_error("the run is not part of this test"); }
    SettingValues& Values() override { return values; }
    instrument::ReadingSession& Session() override { return session; }
    void StartOrStop() override { log << "start or stop"; }
    void LeaveMeasurementPage() override { log << "leave"; }
    void AcceptPoint() override { log << "accept"; }
    void ShowResults() override { log << "results"; }
    void ToggleResolution() override { log << "resolution"; }
    void TickXAxisChoice(bool byDistance) override { log << (byDistance ? "tick distance" : "tick point number"); }
    void RedrawResults() override { log << "redraw results"; }
    void RedrawCurrentCycle() override { log << "redraw cycle"; }
    int CycleCount() override { return cycles; }
    bool AutomaticAccept() override { return automatic; }
    int AcceptedPointCount() override { return accepted; }
    const MainMenuCommands& Commands() override { return commands; }
    void EnableMenuItemsByTag(const TTagSet&, bool) override { log << "enable commands"; }
    void ShowMenuItemsByTag(const TTagSet&, bool) override { log << "show commands"; }
    void ResetPositioningChart() override { log << "chart emptied"; }
    void PlotPositioningCycles() override { log << "cycles drawn"; }
    void ShowPositioningCycle(int) override { log << "cycle shown"; }
    void PlotStraightness() override { log << "straightness drawn"; }
    void ShowPositioningBackground() override { log << "background"; }
    std::optional<QString> BacklashCaption() override { return std::nullopt; }
    void RestartCounting() override { log << "count from zero"; }
    void ResetHeadFlags() override { log << "head flags"; }
    void StopReading() override { log << "stop reading"; }
    void UpdateCaption() override { log << "caption"; }
    void ShowPositioningPanels() override { log << "panels"; }
    void HidePositioningPanels() override { log << "no panels"; }
    void ShowPositioningOnEnd() override { log << "end panels"; }
    void ShowModeCaption() override { log << "mode caption"; }
    // A fixed answer, since none of these tests reaches the save question.
    int AskSaveChanges() override { return 7; }
    bool SaveMeasurement() override { return false; }
    TMeasurementHeader MeasurementHeader() override { return {}; }
    void FillHeaderEnvironment() override { log << "environment"; }
    QString ChooseInsertFile() override { return {}; }
    // The byte is logged as a character, so a command shows up in the log as "send" followed by
    // that character.
    void SendHeadCommand(uint8_t byte) override { log << QStringLiteral("send %1").arg(QChar(byte)); }
    // Default-constructed and handed out by reference through HeadPort().
    instrument::LinkPort headPort;  // no link chosen
    instrument::LinkPort& HeadPort() override { return headPort; }
    bool DataErrorActive() override { return false; }
    void SetLinkWatchdogEnabled(bool) override { log << "watchdog"; }
    void BuildFlatnessMap() override { log << "map"; }
    void EnableNewMap() override { log << "new map"; }
    void ShowRecentFlatnessFiles() override { log << "recent files"; }
    void ShowMainPage(int page) override { log << QStringLiteral("page %1").arg(page); }
    const TCykl& Cycles() override { return noCycles; }
    const TPunkt& ForwardStats() override { return noPoints; }
    const TPunkt& BackwardStats() override { return noPoints; }
    const TMachineTable& MachineTable() override { return noMachines; }
    summary::SummaryInput ParameterSummaryInput() override { return {}; }
    const TCykl& SecondAxisCycles() override { return noCycles; }
    TPunkt& StraightnessPoints() override { return noPoints; }
    evaluation::StraightnessPlotOptions StraightnessPlotSettings() override { return {}; }
    void FillStraightnessSeries(const evaluation::StraightnessPlot&, bool) override { log << "straightness series"; }
    void FitXYCycleLine() override { log << "fit line"; }
    std::optional<QString> CycleBacklashCaption(int) override { return std::nullopt; }
};

// Builds the page's widget tree and connects it before each test. It also finds the two timers by
// object name on the page, while controls are found on the built tree through control().
class PositioningPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The page is built after window and calls, which are declared before it, because it holds
        // them from construction.
        built.reset(page.Build());
        page.Connect();
        acceptWait = page.findChild<QTimer*>(QStringLiteral("TimerZaliczeniePunktu"));
        moveHint = page.findChild<QTimer*>(QStringLiteral("TimerProstoliniowosc1"));
        // Stopping here when either timer is missing keeps the tests from dereferencing a null
        // timer.
        ASSERT_TRUE(acceptWait && moveHint);
    }
    template <class T>
    T* control(const char* name) {
        return built->findChild<T*>(QString::fromLatin1(name));
    }
    // Emitting timeout directly runs the page's handler at once, so the tests do not wait in an
    // event loop and the timer's interval plays no part.
    static void tick(QTimer* timer) { QMetaObject::invokeMethod(timer, "timeout"); }

    QObject window;
    PositioningCallsDouble calls;
    // Members are constructed in declaration order, so window and calls already exist when the
    // page receives them.
    PositioningPage page{&window, calls};
    // Owns the built widgets and is destroyed before the page, in reverse declaration order.
    std::unique_ptr<QWidget> built;
    QTimer* acceptWait = nullptr;
    QTimer* moveHint = nullptr;
};

}  // namespace

// With one point accepted, the move-on prompt names point 2 in both modes. In automatic mode the
// prompt comes on the second tick of the hint timer, which then keeps running beside the
// acceptance wait. In manual mode it comes on the first tick, and the hint timer stops. In neither
// mode does the prompt call back into the window. The second half drives the acceptance wait tick
// by tick down to the single accept.
TEST_F(PositioningPageTest, AcceptedPointPromptsToMoveOnAndAutomaticWaitAcceptsTheNext) {
    // Automatic acceptance prompts at the second tick and starts the wait; manual acceptance
    // prompts at the first and the prompt timer ends.
    for (const bool automatic : {true, false}) {
        // Marks each failure with the mode it happened in.
        SCOPED_TRACE(automatic);
        calls.automatic = automatic;
        calls.accepted = 1;
        // Clearing the log makes the empty-log check below cover this pass only.
        calls.log.clear();
        page.StartMoveHint();
        EXPECT_TRUE(moveHint->isActive());
        EXPECT_FALSE(acceptWait->isActive());
        // In automatic mode the first tick shows nothing new yet, and the wait has not started.
        if (automatic) {
            tick(moveHint);
            EXPECT_FALSE(acceptWait->isActive());
        }
        tick(moveHint);
        EXPECT_EQ(acceptWait->isActive(), automatic);
        EXPECT_EQ(moveHint->isActive(), automatic);
        EXPECT_EQ(control<QLabel>("Label124")->text(), Msg("stPrzesun"));
        EXPECT_EQ(control<QLabel>("Label20")->text(), QStringLiteral("do punktu 2 lub zakończ - STOP."));
        EXPECT_FALSE(control<QLabel>("Label20")->isHidden());
        // The prompt only changes the page's own labels and timers.
        EXPECT_TRUE(calls.log.isEmpty()) << calls.log.join(", ").toStdString();
        // Stops the hint timer so that the next mode starts from a stopped timer.
        page.SetMoveTimerEnabled(false);
    }

    // The wait counts the waiting time down on the bar and accepts the point once at its end
    // (the bar's range is the line's, set at its start).
    page.StraightnessView().SetProgress(0, 10, 10);
    // This scroll bar holds the waiting time, here 10. The wait starts the bar and its caption
    // from that value.
    control<QScrollBar>("ScrollBar16")->setValue(10);
    page.SetAcceptTimerEnabled(true);
    ASSERT_TRUE(acceptWait->isActive());
    EXPECT_EQ(control<QProgressBar>("ProgressBar2")->value(), 10);
    EXPECT_EQ(control<QLabel>("Label139")->text(), runcontrol::WaitingTimeCaption(10));
    // Each of the ten ticks lowers the bar by one, from 10 down to 0. The log must stay empty
    // before every tick, so the accept comes only with the tenth.
    for (int t = 1; t <= 10; ++t) {
        EXPECT_TRUE(calls.log.isEmpty()) << t;
        tick(acceptWait);
        EXPECT_EQ(control<QProgressBar>("ProgressBar2")->value(), 10 - t);
    }
    EXPECT_EQ(calls.log, QStringList{"accept"});
    EXPECT_FALSE(acceptWait->isActive());
    // Once the point is accepted, the wait's tick counter goes back to zero.
    EXPECT_EQ(page.AcceptWaitTickCount(), 0);
}

// Clicking a choice always ticks it. The chart's title and tick mode change only outside a run,
// and a redraw is asked for only for what the page shows.
TEST_F(PositioningPageTest, XAxisChoiceRedrawsWhatThePageShows) {
    platform::TChart* chart = control<platform::TChart>("wykres");
    ASSERT_NE(chart, nullptr);
    struct Case {
        bool byDistance;
        bool running;
        bool results;
        int cycles;
        QStringList asked;
    };
    const Case cases[] = {
        // During a run only the choice is ticked: the chart keeps its axis until the run ends.
        {true, true, false, 1, {"tick distance"}},
        // The run's review: the current cycle again.
        {true, false, false, 1, {"tick distance", "redraw cycle"}},
        {false, false, false, 1, {"tick point number", "redraw cycle"}},
        // The results: evaluated again with the new x values, by distance only with cycles.
        {true, false, true, 2, {"tick distance", "redraw results"}},
        {true, false, true, 0, {"tick distance"}},
        {false, false, true, 0, {"tick point number", "redraw results"}},
    };
    // The trace label is the expected list of calls, so a failure names its case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked.join(", ").toStdString());
        // Each case starts from the running buttons, and the results cases then switch to the
        // results layout.
        page.ShowRunningButtons();
        if (c.results) page.ShowResultsLayout();
        calls.session.MeasurementRunning = c.running;
        calls.cycles = c.cycles;
        calls.log.clear();
        // The title and the tick mode are set against what the click should produce, so any change
        // they show comes from the click.
        chart->BottomAxis().SetTitle(QStringLiteral("before"));
        chart->BottomAxis().SetWholeNumberTicks(c.byDistance);
        // Picks the handler that matches the case's choice.
        c.byDistance ? page.Dystans1Click() : page.Numerpunktu1Click();
        EXPECT_EQ(calls.log, c.asked);
        // With LengthUnit still at its default, the distance title carries millimetres.
        const QString title = c.byDistance ? Msg("stOdleglosc") + QStringLiteral(" [ mm ]") : Msg("stNrPunktu");
        EXPECT_EQ(chart->BottomAxis().Title(), c.running ? QStringLiteral("before") : title);
        // Point numbers are counted on whole-number ticks.
        EXPECT_EQ(chart->BottomAxis().WholeNumberTicks(), c.running ? c.byDistance : !c.byDistance);
    }
    // In inches the distance says so.
    calls.values.LengthUnit = 1;
    // Outside a run, so the click changes the axis title.
    calls.session.MeasurementRunning = false;
    page.Dystans1Click();
    EXPECT_EQ(chart->BottomAxis().Title(), Msg("stOdleglosc") + QStringLiteral(" [ in ]"));
}
