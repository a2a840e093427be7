/*
 * Drives the real main window through its mode host and checks the widgets it changes, found by
 * object name. A monitor over a head that reports ready starts one reading thread. The link status
 * window disables the main window until its second button returns to the main menu. The warm-up
 * gauge takes its colour from the level, and the service list keeps only recent levels. The page
 * views show what the mode sequences prepare. The session, the link status window and the service
 * list belong to the fixture and are shared, so tests put back what they change.
 */
#include "app/shell/ModeSequencesMainForm.h"

#include "MainWindowFixture.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QAction>
#include <QMenuBar>
#include <QSpinBox>
#include <QToolButton>
#include "app/pages/LiveReadoutPage.h"
#include "foundations/widgets/Display.h"
#include "support/InstrumentSinkDoubles.h"

namespace {

// A source whose every sample sleeps 2 ms and reads 25, and whose head always reports ready, so a
// monitor over it sees the head at once.
class ReadySource : public testsupport::SignalSourceDouble {
public:
    int SampleSignalLevel() override {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return 25;
    }
    bool HeadReady() override { return true; }
};

// The window's calls with the reading thread recorded and a head that is always ready.
class ReadyHeadCalls : public ModeHostCalls {
public:
    // Each generation handed to the thread start is kept, so the test can compare it with the
    // session's generation.
    void CreateReadingThread(uint64_t g) override { threads.push_back(g); }
    // These stay empty, so the test starts no meteo reading, touches no watchdog and shows no
    // picture.
    void RestartMeteoReading() override {}
    void SetLinkWatchdogEnabled(bool) override {}
    void ShowSetupPicture() override {}
    // Starts the real monitor over the ready source and reports to the sink it is given; the test
    // waits for it with WaitForEnd.
    void StartSignalMonitor(ISignalMonitorSink& sink) override {
        OdczytSygPomiarowego::Start(std::make_shared<ReadySource>(), &sink);
    }
    std::vector<uint64_t> threads;
};

}  // namespace

TEST_F(MainWindowTest, ModeHostStartsTheVelocityPageWhenTheMonitorSeesTheHead) {
    start();
    TMainForm* f = form();
    ReadyHeadCalls calls;
    MainFormModeHost host(*f, calls);
    const std::vector<uint64_t>& threads = calls.threads;

    // Mode 1 on page 4, with reading stopped and the session waiting for the laser, is the state
    // in which the monitor hands over to the velocity page.
    f->Document().MeasurementMode = 1;
    f->ShowPage(MainPage(4));
    session().ReadingStopped = true;
    session().WaitingForLaser = true;
    host.StartSignalMonitor();
    // Waiting for the monitor to end before reading threads keeps the vector from being read while
    // the monitor may still be adding to it.
    ASSERT_TRUE(OdczytSygPomiarowego::WaitForEnd(5000));
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_EQ(threads[0], session().ReadingThreadGeneration.load());
    EXPECT_FALSE(session().WaitingForLaser.load());
    EXPECT_FALSE(session().ReadingStopped.load());
    // These two checks run only when the named control exists; a missing control passes silently.
    if (auto* b = f->findChild<QPushButton*>("ButtonStartV")) EXPECT_TRUE(b->isEnabled());
    if (auto* l = f->findChild<QLabel*>("LabPoczPredkosc")) EXPECT_TRUE(l->isHidden());
}

TEST_F(MainWindowTest, LinkStatusWindowOverTheMainWindowReturnsFromTheReadout) {
    start();
    TMainForm* f = form();
    ReadyHeadCalls calls;
    MainFormModeHost host(*f, calls);
    // The sink routes the status window's actions to this test's host. Because linkStatus is
    // shared, the window's own sink is put back at the end.
    MainFormKomunikatySink sink(*f, host, f->AsLinkStatusCalls());
    linkStatus().SetSink(sink);

    f->Document().MeasurementMode = 6;
    f->ShowPage(MainPage(2));
    session().SignalMonitorStopped = false;  // a monitor is not needed for this stop
    session().StopReason = instrument::kStopStabilisation;
    // Ending the reading with the session's current generation and a stabilisation stop reason
    // opens the status window over the main window.
    linkStatus().KoniecPrzerwaniaOdczyt(session().ReadingThreadGeneration.load());
    EXPECT_TRUE(linkStatus().isVisible());
    ASSERT_NE(f->centralWidget(), nullptr);
    EXPECT_FALSE(f->centralWidget()->isEnabled());
    EXPECT_TRUE(linkStatus().isEnabled());

    // The second button hides the window, shows page 1, resets StopReason, re-enables the central
    // widget and sets the main menu caption.
    linkStatus().Button2Click();
    EXPECT_FALSE(linkStatus().isVisible());
    EXPECT_EQ(int(f->ShownPage()), 1);
    EXPECT_EQ(session().StopReason.load(), 0);  // reset when the window hides
    EXPECT_TRUE(f->centralWidget()->isEnabled());
    EXPECT_EQ(f->windowTitle(), modes::MainMenuCaption());
    linkStatus().SetSink(f->Reading().LinkStatusSink());  // the window's own again
}

TEST_F(MainWindowTest, WarmUpGaugeIsColouredByItsLevelAndTheServiceListKeepsTheLast23Levels) {
    start();
    TMainForm* f = form();
    ReadyHeadCalls calls;
    MainFormModeHost host(*f, calls);
    session().WaitingForLaser = true;
    auto* gauge = f->findChild<QProgressBar*>("Gauge3");
    ASSERT_NE(gauge, nullptr);
    // A range of 0 to 1000 keeps the gauge from clipping any of the three levels checked below.
    gauge->setRange(0, 1000);  // every level below lies above the head-off threshold (at most 40)
    f->ShowPage(MainPage(2));
    struct Row {
        int level;
        QColor colour;
    } rows[] = {{50, QColor(0xFF, 0, 0)}, {200, QColor(0xFF, 0x79, 0)}, {600, QColor(0, 0xFF, 0)}};
    for (const Row& r : rows) {
        // Each call feeds one level through the host; the gauge's value must equal the level fed.
        OdczytSygPomiarowego::ProcessSignal(host, r.level, false);
        EXPECT_EQ(gauge->value(), r.level);
        EXPECT_EQ(gauge->palette().color(QPalette::Highlight), r.colour) << r.level;
    }

    f->ShowPage(MainPage(6));
    Control<QListWidget>(f, "PSListBox3")->clear();
    // The levels 0 to 24 make 25 entries. The list keeps 23 of them, so "*0" and "*1" drop out,
    // leaving "*2" first and "*24" last.
    for (int i = 0; i < 25; ++i) OdczytSygPomiarowego::ProcessSignal(host, i, false);
    ASSERT_EQ(Control<QListWidget>(f, "PSListBox3")->count(), 23);
    EXPECT_EQ(Control<QListWidget>(f, "PSListBox3")->item(0)->text(), "*2");
    EXPECT_EQ(Control<QListWidget>(f, "PSListBox3")->item(22)->text(), "*24");
    // The list and the waiting flag are shared, so both are reset for the tests that follow.
    Control<QListWidget>(f, "PSListBox3")->clear();
    session().WaitingForLaser = false;
}

// The pages show on their own controls what the mode sequences prepare; the window's host
// reads the menu's ticks.
TEST_F(MainWindowTest, PagesShowWhatTheStartsAndTheReadoutSwitchesPrepare) {
    start();
    TMainForm* f = form();
    MainFormModeHost& host = f->ModeHost();
    const QWidget* positioning = Notebook(f)->widget(3);
    auto shown = [](const QWidget* page, const char* name) { return !Control(page, name)->isHidden(); };

    // The ticks choose what the linear start shows: target value on, deviation table off, manual
    // acceptance on.
    f->Commands().MenuItemWartosczadana->setChecked(true);
    f->Commands().MenuItemTabelkaOdchylek->setChecked(false);
    f->Commands().ReczneZaliczeniePunktu->setChecked(true);
    // Both start controls are disabled and the target display holds 12.5, so the checks below can
    // only pass if the start itself enabled and cleared them.
    f->Commands().Start1->setEnabled(false);
    Control<QPushButton>(positioning, "ButtonPozStart")->setEnabled(false);
    Control<TDisplay>(positioning, "DispWarZadana")->SetValue(12.5);
    f->Document().MeasurementMode = 0;
    modes::PrepareStartControls(host, modes::StartRoutine::Linear);
    modes::FinishLinearStartControls(host, 0);
    EXPECT_TRUE(shown(positioning, "PanelWarMierzona"));
    EXPECT_TRUE(shown(positioning, "PanelWarZadana"));
    EXPECT_FALSE(shown(positioning, "GridOdchylka"));
    EXPECT_FALSE(shown(positioning, "GaugeProsto"));
    EXPECT_FALSE(shown(positioning, "Label26"));
    EXPECT_TRUE(Control(positioning, "ButtonPozStart")->isEnabled());
    EXPECT_TRUE(f->Commands().Start1->isEnabled());
    EXPECT_TRUE(shown(positioning, "ButtonZaliczeniepunktu"));
    EXPECT_EQ(Control<TDisplay>(positioning, "DispWarZadana")->Value(), 0.0);

    // Mode 2 with automatic acceptance: the gauge is hidden first, so showing it again can only be
    // the start's work, and no accept button may appear.
    f->Document().MeasurementMode = 2;
    f->Commands().Automatyczny1->setChecked(true);
    Control(positioning, "GaugeProsto")->hide();
    modes::PrepareStartControls(host, modes::StartRoutine::Linear);
    modes::FinishLinearStartControls(host, 2);
    EXPECT_TRUE(shown(positioning, "GaugeProsto"));
    EXPECT_TRUE(shown(positioning, "PanelWarProstoY"));
    EXPECT_TRUE(shown(positioning, "ProgressBar2"));
    EXPECT_TRUE(shown(positioning, "Label139"));
    EXPECT_FALSE(shown(positioning, "ButtonZaliczeniepunktu"));

    // The live readout page: the view after a switch, the axis, the sign, the digit switch.
    const QWidget* readout = Notebook(f)->widget(2);
    // A velocity view with 3 decimals must show on the type button, the velocity label, the digit
    // spin box and the display's precision, with the length label hidden.
    modes::ReadoutView velocity;
    velocity.TypeCaption = QString::fromUtf8("Prędkość");
    velocity.LengthLabelShown = false;
    velocity.VelocityLabelShown = true;
    velocity.VelocityLabel = "mm/s";
    velocity.Decimals = 3;
    host.Readout().ShowReadoutView(velocity);
    EXPECT_EQ(Control<QPushButton>(readout, "ButtonTypPomiaru")->text(), QString::fromUtf8("Prędkość"));
    EXPECT_EQ(Control<QLabel>(readout, "Label5")->text(), "mm/s");
    EXPECT_FALSE(shown(readout, "Label2"));
    EXPECT_EQ(Control<QSpinBox>(readout, "UpDown2")->maximum(), 3);
    EXPECT_EQ(Control<QSpinBox>(readout, "UpDown2")->value(), 3);
    EXPECT_EQ(Control<TDisplay>(readout, "DisplayWys")->Precision(), 3);

    host.Readout().ShowAxisCaption(QString::fromUtf8("Oś Y"));
    EXPECT_EQ(Control<QPushButton>(readout, "ButtonOs")->text(), QString::fromUtf8("Oś Y"));
    // The sign button flips whatever caption it holds, so starting from "+" must give "-".
    Control<QToolButton>(readout, "SpeedButtonZnak")->setText("+");
    f->Readout().SpeedButtonZnakClick();
    EXPECT_EQ(Control<QToolButton>(readout, "SpeedButtonZnak")->text(), "-");
    Control<QSpinBox>(readout, "UpDown2")->setValue(1);  // the digit switch turned: the readout follows
    EXPECT_EQ(Control<TDisplay>(readout, "DisplayWys")->Precision(), 1);

    // Disabling Button1 first shows that EnableSwitches itself enables it again.
    Control(readout, "Button1")->setEnabled(false);
    host.Readout().EnableSwitches();
    EXPECT_TRUE(Control(readout, "Button1")->isEnabled());

    // The way back to the main menu: its page, its caption and no top-level menus.
    f->ShowPage(MainPage(2));
    host.ShowMainPage(1);
    modes::UpdateCaption(host);
    EXPECT_EQ(int(f->ShownPage()), 1);
    EXPECT_EQ(f->windowTitle(), modes::MainMenuCaption());
    for (QAction* a : f->menuBar()->actions()) EXPECT_FALSE(a->isVisible());
}
