// The run control commands: the two straightness timers, dragging the 3-D view, the flatness
// line's start and title, the manual-accept switch, the service panel's bytes and the hardware
// reset pulse; the rules alone and on the real main window.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <string>

#include "evaluation/MeasurementFilesDocument.h"
#include "app/pages/PositioningPage.h"
#include "app/pages/FlatnessPage.h"
#include "MainWindowFixture.h"
#include "TypeCallsStandIn.h"
#include "app/runs/RunCommands.h"
#include "app/runs/StraightnessRun.h"
#include "evaluation/MeasurementHeader.h"
#include "evaluation/PointStore.h"
#include "foundations/ProgramMessages.h"
#include "foundations/widgets/RealSpinEdit.h"
#include "instrument/CommandLink.h"
#include "instrument/ComDrv32.h"
#include "instrument/PointAcceptance.h"
#include "instrument/SerialFrameParser.h"
#include "platform/widgets/Chart.h"
#include "support/SimSerialLine.h"

namespace {

using namespace runcontrol;

TEST(RunCommandRules, AcceptWaitCountsDownTheWaitingTime) {
    // ScrollBar16 at 10 (1.0 s at 100 ms a tick): the bar goes 9, 8, .. 0, the tenth tick accepts.
    struct Case { int waiting; int ticksToAccept; };
    // Each waiting time accepts after exactly as many 100 ms ticks as its value, so a bar at 150
    // needs 150 ticks before the point is taken.
    for (const Case c : {Case{10, 10}, Case{70, 70}, Case{150, 150}}) {
        // The same counter goes into every tick of one wait; after the accepting tick it must read
        // zero again.
        uint8_t ticks = 0;
        for (int t = 1; t <= c.ticksToAccept; ++t) {
            const AcceptWaitStep s = AcceptWaitTick(ticks, c.waiting);
            // For a waiting time of 10, tick 1 leaves the bar at 9 and tick 10 leaves it at 0
            // together with the acceptance.
            EXPECT_EQ(s.progress, c.waiting - t) << c.waiting << " tick " << t;
            EXPECT_EQ(s.accept, t == c.ticksToAccept) << c.waiting << " tick " << t;
        }
        EXPECT_EQ(ticks, 0) << "the next wait starts from the beginning";
    }
}

// An automatic line prompts on the second tick and a manual line on the first; the other ticks of
// the four prompt nothing.
TEST(RunCommandRules, MovePromptComesOnceAtItsTick) {
    struct Case { bool automatic; int promptTick; };
    for (const Case c : {Case{true, 2}, Case{false, 1}}) {
        uint8_t phase = 0;
        for (int t = 1; t <= 4; ++t) {
            // The last argument is the point just reached: with 3 the text asks for point 4.
            const MoveHintStep s = MoveHintTick(phase, c.automatic, 3);
            const bool now = t == c.promptTick;
            EXPECT_EQ(s.prompt, now) << c.automatic << " tick " << t;
            // When it prompts, an automatic line hands over to the accept wait, while a manual
            // line stops the prompt timer instead.
            EXPECT_EQ(s.startAcceptTimer, now && c.automatic);
            EXPECT_EQ(s.stopTimer, now && !c.automatic);
            if (now) {
                EXPECT_EQ(s.acceptText, Msg("stPrzesun"));
                EXPECT_EQ(s.moveText, QStringLiteral("do punktu 4 lub zakończ - STOP."));
            }
        }
    }
}

// Vertical pixels move the elevation and horizontal pixels the rotation, each by half the distance
// in whole degrees, then clamped to its range.
TEST(RunCommandRules, DragTurnsByHalfThePixelsWithinTheBars) {
    struct Case { QPoint from, to; ViewAngles start, want; };
    // Rotation and elevation share one range of 270 to 360 here.
    const AngleRange range{270, 360};
    const Case cases[] = {
        {{100, 100}, {100, 91}, {333, 346}, {333, 350}},   // up 9 px: elevation + 4
        {{100, 100}, {100, 109}, {333, 346}, {333, 342}},  // down 9 px: - 4 (towards zero)
        {{100, 100}, {105, 100}, {333, 346}, {335, 346}},  // right 5 px: rotation + 2
        {{100, 100}, {99, 100}, {333, 346}, {333, 346}},   // one pixel turns nothing
        {{100, 100}, {100, 60}, {333, 346}, {333, 360}},   // would pass 360: stays at 360
        {{100, 100}, {0, 100}, {300, 346}, {270, 346}},    // would pass 270: stays at 270
    };
    for (const Case& c : cases) {
        // Worked clamp: dragging 100 px left from rotation 300 asks for 300 - 50 = 250, which
        // stops at 270; 40 px up from elevation 346 asks for 366 and stops at 360.
        const ViewAngles a = DragTurn(c.from, c.to, c.start, range, range);
        EXPECT_EQ(a.rotation, c.want.rotation) << c.to.x() << "," << c.to.y();
        EXPECT_EQ(a.elevation, c.want.elevation) << c.to.x() << "," << c.to.y();
    }
}

// The vertical bar takes the full height on the right and the horizontal bar the remaining width
// at the bottom, so the chart gets 400 - 16 by 300 - 12.
TEST(RunCommandRules, View3DPanelKeepsItsBarsAtTheEdges) {
    const View3DLayout l = Panel18Layout({400, 300}, 16, 12);
    EXPECT_EQ(l.verticalBar, QRect(384, 0, 16, 300));
    EXPECT_EQ(l.horizontalBar, QRect(0, 288, 384, 12));
    EXPECT_EQ(l.chart, QRect(0, 0, 384, 288));
    // A panel smaller than its bars would give the chart -6 by -7; the layout gives 0 by 0
    // instead.
    const View3DLayout tiny = Panel18Layout({10, 5}, 16, 12);
    EXPECT_EQ(tiny.chart.size(), QSize(0, 0));
}

TEST(RunCommandRules, DefaultFlatnessLineIsTheFirstNotMeasured) {
    // Bit k of done marks line k + 1 as measured; with method 1 the lines are numbered h
    // horizontal ones first, then the v vertical ones.
    struct Case { uint8_t method; int h, v; uint16_t done; int current, want; };
    const Case cases[] = {
        {0, 3, 3, 0x0000, 1, 1},
        {0, 3, 3, 0x0007, 3, 4},
        {0, 3, 3, 0x00FF, 5, 5},   // all eight measured: the current line again
        {1, 3, 4, 0x003F, 6, 7},   // grid of 3 + 4: line 7 is V4
        {1, 3, 4, 0x007F, 9, 1},   // all seven measured, current line not in the map
        {1, 8, 8, 0x7FFF, 1, 16},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DefaultFlatnessLine(c.method, c.h, c.v, c.done, c.current), c.want) << std::hex << c.done;
}

TEST(RunCommandRules, ScrollBarCaptions) {
    // Waiting time and move detection are held in tenths of a second (70 is 7.0 s); the comma is
    // replaced because the decimal separator follows the locale.
    EXPECT_EQ(WaitingTimeCaption(70).replace(u',', u'.'), QStringLiteral("Czas oczekiwania 7.0 s."));
    EXPECT_EQ(MoveDetectCaption(40).replace(u',', u'.'), QStringLiteral("Detekcja przesuwania gdy odchyłka > 4.0 sek"));
    EXPECT_EQ(AveragingCaption(20), QStringLiteral("Uśrednianie jeśli skoki < 20"));
}

// A command link that keeps every byte sent, in order, so the bytes of the service buttons can be
// compared as one string.
class RecordingLink : public ICommandLink {
public:
    std::string sent;
    void SendCommandByte(uint8_t b) override { sent.push_back(char(b)); }
    std::recursive_mutex sendLock;  // the recorder's own
    std::recursive_mutex& SendLock() override { return sendLock; }
};

// Each of the nine named buttons sends exactly one byte, so the recorded string is the nine bytes
// in button order.
TEST(RunCommandRules, ServiceButtonsSendTheirBytes) {
    RecordingLink link;
    for (const char* name : {"PSButtonPowerOn", "PSButtonPowerOff", "PSButtonTurnOn", "PSButtonTurnOff",
                             "PSButtonKrokP", "PSButtonKrokL", "Button30", "Button31", "Button32"})
        EXPECT_TRUE(PressServiceButton(QString::fromLatin1(name), link)) << name;
    EXPECT_EQ(link.sent, "stwxuvLMN");
    // An unknown button name is refused and sends nothing, leaving the count at nine.
    EXPECT_FALSE(PressServiceButton(QStringLiteral("Button33"), link));
    EXPECT_EQ(link.sent.size(), 9u);
}

// --- on the real window ---

class RunCommandsWindow : public MainWindowTest {};

TEST_F(RunCommandsWindow, TimersAreMadeOffAndTheAcceptWaitAcceptsAfterItsTime) {
    start();
    TMainForm& f = *form();
    QTimer* acceptWait = Control<QTimer>(&f, "TimerZaliczeniePunktu");
    QTimer* moveHint = Control<QTimer>(&f, "TimerProstoliniowosc1");
    ASSERT_NE(acceptWait, nullptr);
    ASSERT_NE(moveHint, nullptr);
    // The accept wait ticks every 100 ms and the prompt every 500 ms, and neither runs before a
    // run is started.
    EXPECT_EQ(acceptWait->interval(), 100);
    EXPECT_EQ(moveHint->interval(), 500);
    EXPECT_FALSE(acceptWait->isActive());
    EXPECT_FALSE(moveHint->isActive());

    // An automatic straightness line: the start runs the wait, its ticks count down to the
    // acceptance.
    f.Document().MeasurementMode = 2;
    // With mode 2 this page runs a straightness line, and the automatic switch must be on for the
    // start to arm the accept wait.
    f.ShowPage(MainPage(3));
    ASSERT_TRUE(f.Commands().Automatyczny1->isChecked());
    // A waiting time of 10 ticks, so the progress bar starts full at 10.
    Control<QScrollBar>(&f, "ScrollBar16")->setValue(10);
    Control<QPushButton>(&f, "ButtonPozStart")->click();
    ASSERT_TRUE(session().MeasurementRunning);
    EXPECT_TRUE(acceptWait->isActive());
    EXPECT_EQ(Control<QProgressBar>(&f, "ProgressBar2")->value(), 10);
    instrument::AcceptanceState& st = f.Acceptance().state;
    for (int t = 1; t <= 10; ++t) {
        EXPECT_FALSE(st.manualAcceptRequest) << t;
        // Ticks are delivered by invoking the timeout signal directly, so the test never waits on
        // the real timer.
        QMetaObject::invokeMethod(acceptWait, "timeout");
        EXPECT_EQ(Control<QProgressBar>(&f, "ProgressBar2")->value(), 10 - t);
    }
    // Only the tenth tick raises the accept request, and the wait stops with it.
    EXPECT_TRUE(st.manualAcceptRequest);
    EXPECT_FALSE(acceptWait->isActive());

    // The next reading accepts the point; the prompt timer asks to move on at its second tick
    // and starts the wait again.
    f.Acceptance().AcceptStraightness(0.0);
    // The pending request makes this reading the first accepted point and starts the prompt timer.
    EXPECT_EQ(st.acceptedPointCount, 1);
    EXPECT_TRUE(moveHint->isActive());
    // On the first prompt tick an automatic line does nothing yet, so the accept wait stays off
    // until the second tick.
    QMetaObject::invokeMethod(moveHint, "timeout");
    EXPECT_FALSE(acceptWait->isActive());
    QMetaObject::invokeMethod(moveHint, "timeout");
    EXPECT_TRUE(acceptWait->isActive());
    EXPECT_FALSE(Control<QLabel>(&f, "Label20")->isHidden());
    EXPECT_EQ(Control<QLabel>(&f, "Label124")->text(), Msg("stPrzesun"));
    // After one accepted point the prompt names point 2, as the rule above names point 4 after
    // point 3.
    EXPECT_EQ(Control<QLabel>(&f, "Label20")->text(), QStringLiteral("do punktu 2 lub zakończ - STOP."));

    // The head's key accepts the point early: the wait under way ends with it.
    QMetaObject::invokeMethod(acceptWait, "timeout");
    // Two ticks into the new wait, the head's accept flag is raised on the session, so the next
    // reading is taken without waiting out the bar.
    QMetaObject::invokeMethod(acceptWait, "timeout");
    f.Threads().Session().HeadAcceptRequest = true;
    f.Acceptance().AcceptStraightness(5.0);
    EXPECT_EQ(st.acceptedPointCount, 2);
    EXPECT_FALSE(acceptWait->isActive());
    const auto* page = dynamic_cast<const PositioningPage*>(&f.PositioningRequests());
    ASSERT_NE(page, nullptr);
    // The page's tick counter is back at zero, so the following wait counts from the full time
    // again.
    EXPECT_EQ(page->AcceptWaitTickCount(), 0);

    // During a run the menu offers only Stop.
    EXPECT_FALSE(f.Commands().Start1->isEnabled());
    EXPECT_TRUE(f.Commands().Stop1->isEnabled());

    // Stop: both timers off, the bar back to the waiting time, the menu's Start offered again.
    Control<QPushButton>(&f, "ButtonPozStart")->click();
    EXPECT_TRUE(f.Commands().Start1->isEnabled());
    EXPECT_FALSE(f.Commands().Stop1->isEnabled());
    EXPECT_FALSE(session().MeasurementRunning);
    EXPECT_FALSE(acceptWait->isActive());
    EXPECT_FALSE(moveHint->isActive());
    EXPECT_EQ(Control<QProgressBar>(&f, "ProgressBar2")->minimum(), 10);
    EXPECT_EQ(Control<QProgressBar>(&f, "ProgressBar2")->value(), 10);
}

TEST_F(RunCommandsWindow, ManualAcceptSwitchIsRefusedWhileRunning) {
    start();
    TMainForm& f = *form();
    QAction* manual = f.Commands().ReczneZaliczeniePunktu;
    ASSERT_NE(manual, nullptr);
    ASSERT_FALSE(manual->isChecked());
    // Only the running flag is set, without starting a run, so the test sees the refusal alone.
    session().MeasurementRunning = true;
    // Triggering a checkable action would toggle it; while running, the handler leaves it
    // unchecked and shows the running message once.
    manual->trigger();
    EXPECT_FALSE(manual->isChecked()) << "the check stays";
    EXPECT_EQ(messageCount(Msg("stTrwaPomiar")), 1);
    f.Document().MeasurementMode = 0;
    // Editing the target points in positioning mode is refused in the same way, which makes a
    // second message.
    f.RunControl().PunktyPozycjonowania1Click();  // target points are not edited during a run either
    EXPECT_EQ(messageCount(Msg("stTrwaPomiar")), 2);
    session().MeasurementRunning = false;
    manual->trigger();
    // Once stopped, the switch toggles and shows the manual accept button; a second toggle hides
    // it again.
    EXPECT_TRUE(manual->isChecked());
    EXPECT_FALSE(Control<QPushButton>(&f, "ButtonZaliczeniepunktu")->isHidden());
    manual->trigger();
    EXPECT_FALSE(manual->isChecked());
    EXPECT_TRUE(Control<QPushButton>(&f, "ButtonZaliczeniepunktu")->isHidden());

    // The automatic line end switches the waiting-time controls, never during a run.
    QAction* automatic = f.Commands().Automatyczny1;
    // The check is taken as found, so the test holds from either starting state of the automatic
    // switch.
    const bool was = automatic->isChecked();
    session().MeasurementRunning = true;
    automatic->trigger();
    EXPECT_EQ(automatic->isChecked(), was);
    session().MeasurementRunning = false;
    automatic->trigger();
    EXPECT_EQ(automatic->isChecked(), !was);
    // Turning automatic off hides the waiting-time bar and shows the manual accept button; turning
    // it on does the reverse.
    EXPECT_EQ(Control<QScrollBar>(&f, "ScrollBar16")->isHidden(), was);
    EXPECT_EQ(Control<QPushButton>(&f, "ButtonZaliczeniepunktu")->isHidden(), !was);
}

TEST_F(RunCommandsWindow, FlatnessLineStartTakesTheChosenLine) {
    start();
    TMainForm& f = *form();
    // Method 1 with a 3 + 3 grid gives six lines: H1 to H3, then V1 to V3.
    f.Settings().FlatnessMethod = 1;
    f.Settings().FlatnessHLines = 3;
    f.Settings().FlatnessVLines = 3;
    int askedWith = 0;
    // The choice gets the current line and returns the line to measure; -1 cancels the start.
    SetFlatnessLineChoice(f, [&](int current) {
        askedWith = current;
        return -1;
    });
    f.ShowPage(MainPage(8));
    f.Document().MeasurementMode = 3;
    Control<QPushButton>(&f, "ButtonMapaPlaskosciStart")->click();
    EXPECT_EQ(int(f.ShownPage()), 8) << "a cancelled choice changes nothing";
    EXPECT_EQ(f.Document().MeasurementMode, 3);

    SetFlatnessLineChoice(f, [](int) { return 5; });
    Control<QPushButton>(&f, "ButtonMapaPlaskosciStart")->click();
    EXPECT_EQ(f.StraightnessControl().FlatnessLine, 5);
    EXPECT_EQ(f.Document().MeasurementMode, 3);
    EXPECT_EQ(int(f.ShownPage()), 3);
    EXPECT_TRUE(ChartTitle(Control<platform::TChart>(&f, "wykres")).endsWith(QStringLiteral(" V2")));
    EXPECT_EQ(ChartTitle(Control<platform::TChart>(&f, "wykres")), Msg("stMapaOs") + " V2");
    // While a flatness line is open, the menu offers the next-axis command and hides File01.
    EXPECT_TRUE(f.Commands().NastepnaOs1->isVisible());
    EXPECT_FALSE(f.Commands().File01->isVisible());

    // A choice of the first line not yet measured.
    SetFlatnessLineChoice(f, [&f](int current) {
        return DefaultFlatnessLine(f.Settings().FlatnessMethod, f.Settings().FlatnessHLines, f.Settings().FlatnessVLines,
                                   f.StraightnessControl().FlatnessLinesDone, current);
    });
    f.StraightnessControl().FlatnessLinesDone = 0x3;
    Control<QPushButton>(&f, "ButtonMapaPlaskosciStart")->click();
    EXPECT_EQ(f.StraightnessControl().FlatnessLine, 3);
    EXPECT_EQ(ChartTitle(Control<platform::TChart>(&f, "wykres")), Msg("stMapaOs") + " H3");
    EXPECT_EQ(askedWith, 1);
}

TEST_F(RunCommandsWindow, DraggingTheMapTurnsItAndItsBars) {
    start();
    TMainForm& f = *form();
    auto* map = static_cast<platform::TChart*>(Control<platform::TChart>(&f, "WykresPlaskosci"));
    // The map starts at rotation 333 and elevation 346.
    EXPECT_EQ(map->View3DOptions().rotation, 333);
    EXPECT_EQ(map->View3DOptions().elevation, 346);
    emit map->mouseDown({50, 50}, Qt::LeftButton, Qt::NoModifier);
    // A 9 px drag upward adds 4 degrees of elevation, and the elevation bar follows.
    emit map->mouseMove({50, 41}, Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(map->View3DOptions().elevation, 350);
    EXPECT_EQ(Control<QScrollBar>(&f, "ScrollBarElevation")->value(), 350);
    // Any further climb clamps at 360, and the bar follows the clamped value.
    emit map->mouseMove({50, 0}, Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(map->View3DOptions().elevation, 360);
    EXPECT_EQ(Control<QScrollBar>(&f, "ScrollBarElevation")->value(), 360);
    // A move without the left button held changes nothing.
    emit map->mouseMove({80, 0}, Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(map->View3DOptions().rotation, 333) << "only a held left button turns";
    // The bars drive the chart too: setting the rotation bar turns the map.
    Control<QScrollBar>(&f, "ScrollBarRotation")->setValue(300);
    EXPECT_EQ(map->View3DOptions().rotation, 300);

    // Shown, the panel places its bars along its right and bottom edges.
    f.resize(1000, 700);
    f.show();
    f.ShowPage(MainPage(8));
    QCoreApplication::processEvents();
    const QSize panel = Control<QFrame>(&f, "Panel18")->size();
    ASSERT_GT(panel.width(), 100);
    // geometry().right() is x + width - 1, so the bar touches the panel's last pixel column.
    EXPECT_EQ(Control<QScrollBar>(&f, "ScrollBarElevation")->geometry().right(), panel.width() - 1);
    EXPECT_EQ(Control<QScrollBar>(&f, "ScrollBarElevation")->height(), panel.height());
    EXPECT_EQ(Control<QScrollBar>(&f, "ScrollBarRotation")->geometry().bottom(), panel.height() - 1);
    EXPECT_EQ(Control<platform::TChart>(&f, "WykresPlaskosci")->width() + Control<QScrollBar>(&f, "ScrollBarElevation")->width(), panel.width());
    EXPECT_EQ(Control<platform::TChart>(&f, "WykresPlaskosci")->height() + Control<QScrollBar>(&f, "ScrollBarRotation")->height(), panel.height());
}

TEST_F(RunCommandsWindow, ServiceSwitchesAndScrollBars) {
    start();
    TMainForm& f = *form();
    // The gauge maximum bar writes the setting, its label and the gauge's maximum together.
    Control<QScrollBar>(&f, "ScrollBar10")->setValue(200);
    EXPECT_EQ(f.Settings().SignalGaugeMax, 200);
    EXPECT_EQ(Control<QLabel>(&f, "Label131")->text(), "200");
    EXPECT_EQ(Control<QProgressBar>(&f, "GaugeProsto")->maximum(), 200);
    Control<QScrollBar>(&f, "ScrollBar11")->setValue(90);
    EXPECT_EQ(f.Settings().SignalGaugeMin, 90);
    EXPECT_EQ(Control<QLabel>(&f, "Label132")->text(), "90");
    Control<QScrollBar>(&f, "ScrollBar12")->setValue(7);
    EXPECT_EQ(Control<QLabel>(&f, "Label133")->text(), QStringLiteral("Uśrednianie jeśli skoki < 7"));
    // The waiting bar fills the progress bar to its value and retitles its caption as 2.5 s.
    Control<QScrollBar>(&f, "ScrollBar16")->setValue(25);
    EXPECT_EQ(Control<QProgressBar>(&f, "ProgressBar2")->value(), 25);
    EXPECT_EQ(Control<QLabel>(&f, "Label139")->text(), WaitingTimeCaption(25));

    // Button22 steps through three settings pages and wraps back to the first.
    EXPECT_EQ(Control<QStackedWidget>(&f, "NotebookUstawienia")->currentIndex(), 0);
    for (int want : {1, 2, 0}) {
        Control<QPushButton>(&f, "Button22")->click();
        EXPECT_EQ(Control<QStackedWidget>(&f, "NotebookUstawienia")->currentIndex(), want);
    }
    // The flag is cleared first so that only the button can set it.
    f.Threads().Events().MeteoStopped = false;
    Control<QPushButton>(&f, "PSButton39")->click();
    EXPECT_TRUE(f.Threads().Events().MeteoStopped);

    // A program reset empties the service list and writes a single Reset line.
    Control<QListWidget>(&f, "PSListBox2")->addItem("old");
    Control<QPushButton>(&f, "ResetProgramu")->click();
    ASSERT_EQ(Control<QListWidget>(&f, "PSListBox2")->count(), 1);
    EXPECT_EQ(Control<QListWidget>(&f, "PSListBox2")->item(0)->text(), "Reset");

    // The settings buttons write the scroll bars and read them back.
    Control<QScrollBar>(&f, "ScrollBar13")->setValue(120);
    Control<QPushButton>(&f, "Button18")->click();
    Control<QScrollBar>(&f, "ScrollBar13")->setValue(50);
    Control<QPushButton>(&f, "Button19")->click();
    EXPECT_EQ(Control<QScrollBar>(&f, "ScrollBar13")->value(), 120);
    // After the settings are applied, the threshold follows the bar directly, as the move to 60
    // shows.
    f.Runs().ApplyAcceptanceSettings();
    EXPECT_EQ(f.Acceptance().settings.moveThreshold, 120);
    Control<QScrollBar>(&f, "ScrollBar13")->setValue(60);
    EXPECT_EQ(f.Acceptance().settings.moveThreshold, 60);
}

TEST_F(RunCommandsWindow, StraightnessPageEntryByMethod) {
    start();
    TMainForm& f = *form();
    struct Case { uint8_t method; const char* unit; bool secondChart; QString title; };
    const Case cases[] = {
        {0, "sek", false, Msg("stPomiarProsto") + " - "},
        {1, "µm", false, Msg("stPomiarProsto") + " - "},
        {2, "µm", true, Msg("stPomiarProsto") + " - " + Msg("stOsPozioma") + " <-->"},
    };
    for (const Case& c : cases) {
        // Method 0 reads in seconds and methods 1 and 2 in micrometres; only method 2 shows the
        // vertical axis chart and names the horizontal axis in the main title.
        f.Settings().StraightnessMethod = c.method;
        Control<QPushButton>(&f, "BitBtnProstolinowosc")->click();
        EXPECT_EQ(f.Document().MeasurementMode, 2);
        EXPECT_EQ(Control<QLabel>(&f, "LabelJedProsto")->text(), QString::fromUtf8(c.unit));
        EXPECT_EQ(Control<platform::TChart>(&f, "WykresOsY")->isHidden(), !c.secondChart) << int(c.method);
        EXPECT_TRUE(ChartTitle(Control<platform::TChart>(&f, "wykres")).startsWith(c.title)) << int(c.method);
        // The vertical chart is titled and its axis set in centimetres even when it is hidden.
        EXPECT_EQ(ChartTitle(Control<platform::TChart>(&f, "WykresOsY")), Msg("stPomiarProsto") + " - " + Msg("stOsPionowa") + " |");
        EXPECT_EQ(ChartAxisTitle(Control<platform::TChart>(&f, "WykresOsY"), ChartAxis::Bottom), Msg("stOdleglosc") + " [ cm ]");
        // On this page the measurement table is off, the automatic switch is shown and the target
        // points command is hidden.
        EXPECT_FALSE(f.Commands().TabelaPomiarow->isEnabled());
        EXPECT_TRUE(f.Commands().Automatyczny1->isVisible());
        EXPECT_FALSE(f.Commands().PunktyPozycjonowania1->isVisible());
    }
}

TEST_F(RunCommandsWindow, ChartXAxisChoiceRetitlesAndRedraws) {
    start();
    TMainForm& f = *form();
    int evaluations = 0;
    // The stand's redraw hook counts how often the positioning results are drawn again.
    TypeCallsStandIn stand(f);
    stand.redrawPositioningResults = [&] { ++evaluations; };
    // The two axis choices exclude each other, and choosing distance retitles the bottom axis in
    // millimetres.
    f.Commands().Dystans1->trigger();
    EXPECT_TRUE(f.Commands().Dystans1->isChecked());
    EXPECT_FALSE(f.Commands().Numerpunktu1->isChecked());
    EXPECT_EQ(ChartAxisTitle(Control<platform::TChart>(&f, "wykres"), ChartAxis::Bottom), Msg("stOdleglosc") + " [ mm ]");
    EXPECT_EQ(evaluations, 0) << "not on the results page";

    // On the results page the run is drawn again; by distance only when there are cycles.
    Control<QStackedWidget>(&f, "NotebookButton")->setCurrentIndex(2);
    f.Commands().Dystans1->trigger();
    // Without cycles on the results page, the distance choice draws nothing.
    EXPECT_EQ(evaluations, 0);
    // One cycle is enough for a distance choice to redraw the results.
    f.Document().PositioningCycles.Add();
    f.Commands().Dystans1->trigger();
    EXPECT_EQ(evaluations, 1);
    // Returning to point numbers redraws too and retitles the axis.
    f.Commands().Numerpunktu1->trigger();
    EXPECT_EQ(evaluations, 2);
    EXPECT_TRUE(f.Commands().Numerpunktu1->isChecked());
    EXPECT_FALSE(f.Commands().Dystans1->isChecked());
    EXPECT_EQ(ChartAxisTitle(Control<platform::TChart>(&f, "wykres"), ChartAxis::Bottom), Msg("stNrPunktu"));

    // During a run only the check moves.
    session().MeasurementRunning = true;
    f.Commands().Dystans1->trigger();
    EXPECT_TRUE(f.Commands().Dystans1->isChecked());
    EXPECT_EQ(ChartAxisTitle(Control<platform::TChart>(&f, "wykres"), ChartAxis::Bottom), Msg("stNrPunktu"));
    EXPECT_EQ(evaluations, 2);
    session().MeasurementRunning = false;
}

// A flatness line measured from the flatness page: started, four points accepted, stopped (the
// line is stored and the backup written), back to the flatness page without a question; the
// next start offers the first line not yet measured; leaving the map asks about it.
TEST_F(RunCommandsWindow, FlatnessLineFromStartToTheMap) {
    // Save questions offering No are answered No, which throws the data away, and every other
    // message is answered OK.
    setMessageDlgHook([this](const MessageDlgRequest& r) {
        messages.push_back(r);
        if (r.buttons & mbNo) return int(mrNo);  // unsaved data are thrown away
        return int(mrOk);
    });
    start();
    TMainForm& f = *form();
    // The backup file of a stopped line is written into this folder.
    f.Settings().FlatnessDir = dir.path();
    f.Settings().FlatnessMethod = 0;
    // Automatic is switched off, so each point is accepted through the manual button.
    if (f.Commands().Automatyczny1->isChecked()) f.RunControl().Automatyczny1Click();
    Control<QPushButton>(&f, "BitBtnMapaPlaskosci")->click();
    ASSERT_EQ(int(f.ShownPage()), 8);
    SetFlatnessLineChoice(f, [](int) { return 2; });
    Control<QPushButton>(&f, "ButtonMapaPlaskosciStart")->click();
    ASSERT_EQ(f.Document().MeasurementMode, 3);
    Control<QPushButton>(&f, "ButtonPozStart")->setEnabled(true);  // no head: the page cannot start its reading
    Control<QPushButton>(&f, "ButtonPozStart")->click();
    ASSERT_TRUE(session().MeasurementRunning);
    // With method 0 the line is titled by its number alone, under the straightness title on a
    // second line.
    EXPECT_EQ(ChartTitle(Control<platform::TChart>(&f, "wykres")), Msg("stPomiarProsto") + "\n" + Msg("stMapaOs") + " 2");
    instrument::PointAcceptance& acceptance = f.Acceptance();
    for (double v : {0.0, 3.0, 1.0, 2.0}) {
        // Each point is requested with the button and then taken with the next reading.
        Control<QPushButton>(&f, "ButtonZaliczeniepunktu")->click();
        acceptance.AcceptStraightness(v);
    }
    EXPECT_EQ(f.Points().StraightnessSampleCount, 4);
    Control<QPushButton>(&f, "ButtonPozStart")->click();
    EXPECT_FALSE(session().MeasurementRunning);
    EXPECT_EQ(f.StraightnessControl().FlatnessLinesDone, 0x2);
    EXPECT_GT((f.Document().FlatnessLines)[1].Punkt.Count(), 0);
    EXPECT_FALSE(f.Saved().FlatnessDataSaved);
    EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath("KopiaZapasowa.dt5")));

    const size_t asked = messages.size();
    // From a line's page the main-menu button goes back to the flatness page, not to the main
    // page.
    Control<QPushButton>(&f, "ButtonPozMainMenu")->click();
    EXPECT_EQ(int(f.ShownPage()), 8);
    EXPECT_EQ(messages.size(), asked) << "leaving a line's page never asks";

    SetFlatnessLineChoice(f, [&f](int current) {
        return DefaultFlatnessLine(f.Settings().FlatnessMethod, f.Settings().FlatnessHLines, f.Settings().FlatnessVLines,
                                   f.StraightnessControl().FlatnessLinesDone, current);
    });
    Control<QPushButton>(&f, "ButtonMapaPlaskosciStart")->click();
    EXPECT_EQ(f.StraightnessControl().FlatnessLine, 1);
    Control<QPushButton>(&f, "ButtonPozMainMenu")->click();
    ASSERT_EQ(int(f.ShownPage()), 8);

    // Button27 leaves the map: the unsaved question is answered No, the main page shows, the
    // measured lines are cleared and the map counts as saved.
    Control<QPushButton>(&f, "Button27")->click();
    EXPECT_GT(messages.size(), asked) << "the unsaved map is asked about";
    EXPECT_EQ(int(f.ShownPage()), 1);
    EXPECT_EQ(f.StraightnessControl().FlatnessLinesDone, 0);
    EXPECT_TRUE(f.Saved().FlatnessDataSaved);
}

// The hand-entered environment values show the stored defaults and store what is typed, in °C
// and hPa whatever unit they show.
TEST_F(RunCommandsWindow, HandEnteredEnvironmentValues) {
    start();
    TMainForm& f = *form();
    // Pressure is stored in hPa and temperature in °C whatever unit is shown.
    EXPECT_DOUBLE_EQ(f.Settings().DefaultPressure, 1013.0) << "showing the value does not change it";
    EXPECT_DOUBLE_EQ(Control<TRealSpinEdit>(&f, "seCisnienie")->Value(), 1013.0);
    EXPECT_DOUBLE_EQ(Control<TRealSpinEdit>(&f, "SETempPow")->Value(), 20.0);
    // Unit 1 shows Fahrenheit: 20 °C shows as 68, and typing 77 stores (77 - 32) × 5 / 9 = 25.
    f.Settings().TemperatureUnit = 1;
    f.Settings().PressureUnit = 2;
    f.StoredSettings().SettingsToControls();
    EXPECT_DOUBLE_EQ(f.Settings().DefaultAirTemperature, 20.0);
    EXPECT_DOUBLE_EQ(Control<TRealSpinEdit>(&f, "SETempPow")->Value(), 68.0);
    Control<TRealSpinEdit>(&f, "SETempPow")->SetValue(77.0);
    EXPECT_DOUBLE_EQ(f.Settings().DefaultAirTemperature, 25.0);
    // Unit 2 takes inches of mercury: 29.92 × 25.4 gives mmHg, and × 1.33322 gives about 1013.2
    // hPa.
    Control<TRealSpinEdit>(&f, "seCisnienie")->SetValue(29.92);
    EXPECT_NEAR(f.Settings().DefaultPressure, 29.92 * 1.33322 * 25.4, 1e-9);

    // The header takes the hand entries where the station is off, the readings elsewhere.
    Control<QCheckBox>(&f, "CBTemp")->setChecked(false);
    Control<QCheckBox>(&f, "CBWilg")->setChecked(true);
    f.Reading().EnvironmentState().Humidity = 45.4;
    f.RunControl().FillHeaderEnvironment();
    EXPECT_EQ(f.Files().MeasurementHeader().AirTemperature, Control<TRealSpinEdit>(&f, "SETempPow")->text());
    EXPECT_EQ(f.Files().MeasurementHeader().Humidity, QStringLiteral("45 %"));
}

// The reset pulse on a line with modem lines: DTR up, the parser waiting for the start-up text,
// DTR down after 50 ms.
TEST_F(RunCommandsWindow, HardwareResetPulsesDtr) {
    start();
    TMainForm& f = *form();
    // The line records every modem line change with a tick from the elapsed clock, so the length
    // of the pulse can be measured.
    auto line = std::make_unique<testsupport::SimSerialLine>();
    testsupport::SimSerialLine* sim = line.get();
    QElapsedTimer clock;
    clock.start();
    sim->setTickSource([&clock] { return uint32_t(clock.elapsed()); });
    TCommPortDriver port(nullptr, std::move(line));
    UseHeadPortOptions(port);  // as the window's own
    ASSERT_TRUE(port.Connect());
    EXPECT_FALSE(port.DtrRaised());
    // Calls made while connecting are counted first, so only the reset's own two are checked.
    const size_t before = sim->modemCalls().size();
    // The window's port is swapped for the recorded one and restored right after the click.
    TCommPortDriver* windowPort = f.Link().UsePort(&port);
    // The flags are cleared and old text is left behind, so the reset must be the one that sets
    // and clears them.
    session().ReadingStopped = false;
    session().SignalMonitorStopped = false;
    linkState().ReplyText = "old";
    Control<QListWidget>(&f, "PSListBox2")->addItem("old");
    Control<QPushButton>(&f, "ResetSprzetowy")->click();
    f.Link().UsePort(windowPort);

    const auto calls = sim->modemCalls();
    ASSERT_EQ(calls.size(), before + 2);
    EXPECT_EQ(calls[before].line, 'D');
    EXPECT_TRUE(calls[before].on);
    EXPECT_EQ(calls[before + 1].line, 'D');
    EXPECT_FALSE(calls[before + 1].on);
    // DTR stays up for at least 50 ms of clock time between the two calls.
    EXPECT_GE(calls[before + 1].tick - calls[before].tick, 50u);
    EXPECT_FALSE(port.DtrRaised());
    EXPECT_TRUE(session().ReadingStopped);
    EXPECT_TRUE(session().SignalMonitorStopped);
    // After the reset the link waits in text-line mode for one reply, from receive state 0 with an
    // empty reply text.
    EXPECT_TRUE(session().TextLineMode);
    EXPECT_EQ(linkState().ReceiveState.load(), 0);
    EXPECT_EQ(linkState().PendingReply, 1);
    EXPECT_TRUE(linkState().ReplyText.isEmpty());
    EXPECT_EQ(Control<QListWidget>(&f, "PSListBox2")->count(), 0);
}

}  // namespace
