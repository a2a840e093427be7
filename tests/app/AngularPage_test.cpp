// The angular page on its own, with a double of AngularPageCalls: what the start button asks of
// the window to start, stop and begin the next run, the manual acceptance refused during a run,
// and the start point, an angle in every length unit.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

#include "app/pages/AngularPage.h"
#include "foundations/LocaleTable.h"
#include "foundations/MeasurementModes.h"
#include "foundations/PomiarCol.h"
#include "foundations/ProgramMessages.h"
#include "foundations/SharedGlobals.h"
#include "foundations/widgets/MessageDlg.h"
#include "foundations/widgets/RealSpinEdit.h"
#include "instrument/LinkPort.h"
#include "instrument/PointAcceptance.h"

namespace {

// Records what the page asks of the window, in order.
class AngularCallsDouble final : public AngularPageCalls {
public:
    // The menu actions the page switches on and off. SetUp points its entries at the fixture's own
    // QActions, so tests can read their enabled state directly.
    MainMenuCommands commands;
    // Each overridden notification appends one fixed phrase here. Tests compare whole lists, which
    // checks both which calls came and the order they came in.
    QStringList log;
    // Acceptance state that the page reads and resets when a run starts. Tests preset pointIndex,
    // manualAcceptRequest and angleBase to see them reset.
    instrument::AcceptanceState state;
    // Target list returned by AngularTargets. addTargets fills each Dystans in degrees.
    TPunkt targets;
    // The value SaveOrDiscardChanges returns. False acts as a cancelled save question, which must
    // leave the finished run in place.
    bool saveAnswer = true;

    SavedData saved;
    instrument::ReadingSession session;
    SettingValues values;

    const MainMenuCommands& Commands() override { return commands; }
    instrument::ReadingSession& Session() override { return session; }
    instrument::HeadLinkState link;
    instrument::HeadLinkState& LinkState() override { return link; }
    instrument::LinkPort headPort;  // no link chosen
    instrument::LinkPort& HeadPort() override { return headPort; }
    SettingValues& Values() override { return values; }
    const ChoiceNames& Names() override { return names; }
    ChoiceNames names;
    SavedData& Saved() override { return saved; }
    // Only the direction is logged and the tag set is ignored, so different tags look the same in
    // the log.
    void EnableMenuItemsByTag(const TTagSet&, bool on) override { log << (on ? "enable commands" : "disable commands"); }
    void ShowMenuItemsByTag(const TTagSet&, bool) override { log << "show commands"; }
    void SetMeasurementMode(uint8_t mode) override { log << QStringLiteral("mode %1").arg(mode); }
    void ShowModeCaption() override { log << "caption"; }
    void ShowAngularPanels() override { log << "panels"; }
    void HideAngularPanels() override { log << "no panels"; }
    void StartAngularReading() override { log << "reading"; }
    void RestartCounting() override { log << "count from zero"; }
    void ResetHeadFlags() override { log << "head flags"; }
    // Always ready, so a start never stops at a head check.
    bool HeadReady() override { return true; }
    void StartSignalMonitor() override { log << "signal monitor"; }
    void RestartMeteoReading() override { log << "environment reading"; }
    // The byte is logged as a character, so the stop in the second test appears as "send x".
    void SendHeadCommand(uint8_t byte) override { log << QStringLiteral("send %1").arg(QChar(byte)); }
    void ResetAngularChart() override { log << "chart emptied"; }
    void PlotAngularPoints() override { log << "points drawn"; }
    void ResetDeviationGridWidth() override { log << "grid width"; }
    void ShowRecentFiles() override { log << "recent files"; }
    // The page is logged as its integer value.
    void ShowPage(MainPage page) override { log << QStringLiteral("page %1").arg(int(page)); }
    instrument::AcceptanceState& AcceptanceState() override { return state; }
    void SetManualAcceptance(bool on) override { log << (on ? "manual acceptance" : "automatic acceptance"); }
    void ApplyAcceptanceSettings() override { log << "acceptance settings"; }
    void ClearAngularPoints() override { log << "points cleared"; }
    const TPunkt& AngularTargets() override { return targets; }
    uint8_t RotationDirection() override { return 0; }
    void FillHeaderEnvironment() override { log << "environment"; }
    // Logged before answering, so tests can see the question was asked even when the answer
    // cancels.
    bool SaveOrDiscardChanges() override {
        log << "save question";
        return saveAnswer;
    }
    void LeaveMeasurementPage() override { log << "leave"; }
};

// The message boxes are answered by the test. Numbers are shown as in Poland (a decimal comma).
class AngularPageTest : public ::testing::Test {
protected:
    // The Polish locale gives a decimal comma, which the start point checks rely on to parse
    // "12,5" and show "30,000".
    void SetUp() override {
        foundations::setSystemLocaleOverride(QLocale(QLocale::Polish, QLocale::Poland));
        // The page finds its menu actions through calls.commands, so tests can check start and
        // stop and trigger manual directly.
        calls.commands.Start1 = &start;
        calls.commands.Stop1 = &stop;
        calls.commands.ReczneZaliczeniePunktuPK = &manual;
        calls.commands.UstawSilnik1 = &motorSetUp;
        calls.commands.MenuItemKatCalkowity = &totalAngle;
        calls.commands.MenuItemTabelkaOdchylekPK = &deviationTable;
        // Checkable, so the menu's own trigger flips its checked state before the page reacts. The
        // page must undo that flip during a run.
        manual.setCheckable(true);
        // built owns the widget tree Build returns; control<T>() searches that tree by object
        // name.
        built.reset(page.Build());
        page.Connect();
        page.BuildStartPoint();
        // No dialog is shown: each request's text is recorded and the fixture's answer is
        // returned, mrYes unless a test changes it.
        setMessageDlgHook([this](const MessageDlgRequest& r) {
            messages << r.text;
            return answer;
        });
    }
    void TearDown() override {
        // Removes the hook and the locale override so they don't carry into later tests.
        setMessageDlgHook({});
        foundations::setSystemLocaleOverride(std::nullopt);
    }
    // Appends one target per value, so repeated calls extend the list: {0.0} and then {30.0, 60.0}
    // give targets 0, 30 and 60.
    void addTargets(std::initializer_list<double> degrees) {
        for (double d : degrees) calls.targets.Add().Dystans = d;
    }
    template <class T>
    T* control(const char* name) {
        return built->findChild<T*>(QString::fromLatin1(name));
    }

    QWidget window;
    QAction start, stop, manual, motorSetUp, totalAngle, deviationTable;
    AngularCallsDouble calls;
    // Declared after window and calls, so both exist when the page is constructed with references
    // to them.
    AngularPage page{&window, calls};
    std::unique_ptr<QWidget> built;
    QStringList messages;
    int answer = mrYes;
};

}  // namespace

// Start is refused with fewer than two targets. A valid start resets the acceptance state, makes
// its window calls in a fixed order and turns the button into a stop.
TEST_F(AngularPageTest, StartNeedsTwoTargetsAndThenAwaitsTheSetUpTurn) {
    QPushButton* startButton = control<QPushButton>("BStartPK");
    ASSERT_NE(startButton, nullptr);

    // One target gives no step to turn by: the inspector is told and nothing starts.
    addTargets({0.0});
    startButton->click();
    // Only the refusal message appears and there are no window calls, so the check comes before
    // any preparation.
    EXPECT_EQ(messages, QStringList{TooFewAngularTargetsText()});
    EXPECT_TRUE(calls.log.isEmpty()) << calls.log.join(", ").toStdString();
    EXPECT_FALSE(calls.session.MeasurementRunning);

    // Targets every 30 degrees: the set-up turn is half the first step, in arc seconds.
    addTargets({30.0, 60.0});
    // Values left over from an earlier run; starting must set them back to 0 and false.
    calls.state.pointIndex = 4;
    calls.state.manualAcceptRequest = true;
    startButton->click();
    // The exact order in which the page prepares the window for a run.
    EXPECT_EQ(calls.log, (QStringList{"acceptance settings", "head flags", "points cleared", "chart emptied",
                                      "environment", "count from zero"}));
    EXPECT_TRUE(calls.session.MeasurementRunning);
    EXPECT_TRUE(calls.state.awaitingRotation);
    // The first step is 30 - 0 = 30 degrees. Half of that is 15 degrees, and 15 * 3600 = 54000 arc
    // seconds.
    EXPECT_DOUBLE_EQ(calls.state.rotationStartValue, 30.0 * 3600 / 2);
    EXPECT_EQ(calls.state.pointIndex, 0);
    EXPECT_FALSE(calls.state.manualAcceptRequest);
    EXPECT_EQ(startButton->text(), "&Stop");
    EXPECT_FALSE(start.isEnabled());
    EXPECT_TRUE(stop.isEnabled());
    QLabel* info = control<QLabel>("LabelInfoPK");
    // While awaitingRotation is set, the info label shows the set-up turn prompt.
    EXPECT_EQ(info->text(), Msg("stWUstawSilnik"));
    EXPECT_FALSE(info->isHidden());
}

// Stopping asks first. "No" changes nothing; "Yes" ends the run and, because the motor is marked
// running, sends the head a stop byte.
TEST_F(AngularPageTest, StopAsksFirstAndStopsATurningReflector) {
    QPushButton* startButton = control<QPushButton>("BStartPK");
    addTargets({0.0, 10.0});
    startButton->click();
    ASSERT_TRUE(calls.session.MeasurementRunning);
    // Set by hand so that the stop path must also stop the motor.
    calls.session.MotorRunning = true;

    // "No" to the question: the run goes on.
    calls.log.clear();
    messages.clear();
    answer = mrNo;
    startButton->click();
    EXPECT_EQ(messages, QStringList{Msg("stKoniecPomiaru")});
    EXPECT_TRUE(calls.session.MeasurementRunning);
    EXPECT_TRUE(calls.log.isEmpty()) << calls.log.join(", ").toStdString();

    // "Yes": the run ends and the reflector stops with it.
    answer = mrYes;
    startButton->click();
    EXPECT_FALSE(calls.session.MeasurementRunning);
    EXPECT_FALSE(calls.session.MotorRunning);
    // The stop byte is the only window call logged; no menu or panel calls are made here.
    EXPECT_EQ(calls.log, QStringList{"send x"});
    EXPECT_EQ(startButton->text(), "&Start");
    EXPECT_TRUE(start.isEnabled());
    EXPECT_FALSE(stop.isEnabled());
    EXPECT_TRUE(control<QLabel>("LabelInfoPK")->isHidden());
}

// FinishAngularMeasurement ends the run unsaved and shows the next-run caption. A click then asks
// the save question and resets the page only if the answer doesn't cancel.
TEST_F(AngularPageTest, AfterTheLastPointTheNextRunBeginsOnlyPastTheSaveQuestion) {
    QPushButton* startButton = control<QPushButton>("BStartPK");
    addTargets({0.0, 10.0});
    startButton->click();
    // Called directly, as reaching the last point would.
    page.FinishAngularMeasurement();
    EXPECT_FALSE(calls.session.MeasurementRunning);
    EXPECT_FALSE(calls.saved.DataSaved) << "the run just measured is not saved";
    EXPECT_EQ(startButton->text(), "&Pomiar");

    // Cancelled: the finished run stays, the button still offers the next.
    calls.log.clear();
    calls.saveAnswer = false;
    startButton->click();
    EXPECT_EQ(calls.log, QStringList{"save question"});
    EXPECT_EQ(startButton->text(), "&Pomiar");

    // Saved or given up: the points go and counting starts from zero for the next run.
    calls.log.clear();
    calls.saveAnswer = true;
    // A nonzero base, so the check below shows that the reset zeroes it.
    calls.state.angleBase = 12.0;
    startButton->click();
    // The reset's order once the save question passes.
    EXPECT_EQ(calls.log,
              (QStringList{"save question", "points cleared", "count from zero", "chart emptied", "panels"}));
    EXPECT_EQ(calls.state.angleBase, 0.0);
    EXPECT_EQ(startButton->text(), "&Start");
    EXPECT_FALSE(calls.session.MeasurementRunning) << "the next run starts with the next click";
}

// Outside a run, the menu toggle shows or hides the acceptance button. During a run the page
// reverts the toggle and warns.
TEST_F(AngularPageTest, ManualAcceptanceCannotChangeDuringARun) {
    QPushButton* acceptButton = control<QPushButton>("ButtonZaliczeniePK");
    ASSERT_TRUE(acceptButton->isHidden());
    manual.trigger();  // the menu's own toggle: on
    EXPECT_TRUE(manual.isChecked());
    EXPECT_FALSE(acceptButton->isHidden());
    // Only the switch is reported; nothing else is logged.
    EXPECT_EQ(calls.log, QStringList{"manual acceptance"});

    calls.log.clear();
    // Marked running by hand, so no start click is needed to reach the refusal.
    calls.session.MeasurementRunning = true;
    manual.trigger();
    EXPECT_TRUE(manual.isChecked()) << "the menu's toggle is undone";
    EXPECT_EQ(messages, QStringList{Msg("stTrwaPomiar")});
    EXPECT_FALSE(acceptButton->isHidden());
    // No window call at all, so SetManualAcceptance is never reached.
    EXPECT_TRUE(calls.log.isEmpty()) << calls.log.join(", ").toStdString();
}

// For each length unit, the start point is edited and shown as an angle in degrees. Typed text is
// parsed with the comma, and showing the value writes nothing back.
TEST_F(AngularPageTest, StartPointIsAnAngleInEveryLengthUnit) {
    TRealSpinEdit* edit = control<TRealSpinEdit>("PunktStartowyPK");
    QLabel* unit = control<QLabel>("Label88");
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(unit, nullptr);
    // Both units must give identical results.
    for (int lengthUnit : {0, 1}) {
        SCOPED_TRACE(lengthUnit);
        calls.values.LengthUnit = lengthUnit;
        // Setting the text stores the parsed value at once, with no separate confirm step.
        edit->setText("12,5");
        EXPECT_DOUBLE_EQ(calls.values.StartPointPK, 12.5);
        // Showing the stored angle stores nothing back.
        calls.values.StartPointPK = 30.0;
        page.ShowStartPoint();
        // Shown with three decimals and a comma.
        EXPECT_EQ(edit->text(), "30,000");
        EXPECT_DOUBLE_EQ(calls.values.StartPointPK, 30.0);
        EXPECT_EQ(unit->text(), "[deg]");
        // An angle taken from the target list is stored as typed.
        page.EnterStartPoint(45.0);
        EXPECT_DOUBLE_EQ(calls.values.StartPointPK, 45.0);
    }
}
