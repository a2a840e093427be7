/*
 * Tests the TKomunikaty link status window together with the free helpers DecideStop,
 * ServiceKeySequence and MeasurementModeForFile. RecordingSink implements every call the window
 * makes on its environment. It appends each command byte to `sent` and each other side effect, as
 * fixed text, to `log`, and answers queries from public fields the test sets first. The fixture
 * builds a fresh window per test, and `end` sets a stop reason and reports the reading end for the
 * current thread generation, which is how most tests drive the window. Assertions then read the
 * window's visibility, labels and timer, the session flags and the sink's records.
 */
#include "app/dialogs/Unit_Komunikaty.h"

#include "foundations/ProgramMessages.h"
#include "instrument/HeadLinkState.h"
#include "instrument/OdczytSygnaluPomiarowego.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "support/InstrumentSinkDoubles.h"

namespace {

// Each override either returns a field or logs a fixed text, so a test can check that an action
// happened with `has` or check the whole sequence by comparing `log`. SendCommandByte writes to
// both records so byte order against other actions stays visible.
class RecordingSink : public testsupport::KomunikatySinkDouble {
public:
    // A run is under way when the reading ends, read by the reading thread of generation 7.
    RecordingSink() {
        session.MeasurementRunning = true;
        session.ReadingThreadGeneration = 7;
    }
    // Command bytes as characters in sending order; a card beam stop, for example, leaves "Rx".
    std::string sent;
    std::vector<std::string> log;
    uint8_t mode = 0;
    // `serial` is true by default, so fixture tests run on the serial link unless they clear it.
    bool offered = false, levelLost = false, serial = true;
    int page = 3;
    // The window's loader-end entry reads this port; with the default 'c' it takes the success
    // path, and with 'x' it shows the card configuration error.
    uint8_t cardPort = 'c';
    QString parameter;
    // One (mode, path) pair per file the window asks to open from the command line.
    std::vector<std::pair<int, QString>> opened;

    void SendCommandByte(uint8_t b) override {
        sent.push_back(static_cast<char>(b));
        log.push_back(std::string("b:") + static_cast<char>(b));
    }
    uint8_t MeasurementMode() const override { return mode; }
    bool ResolutionOffered() const override { return offered; }
    bool MeasureLevelLost() override { return levelLost; }
    bool SerialLink() const override { return serial; }
    // The chosen link's own differences, the bytes recorded here.
    std::shared_ptr<instrument::HeadLink> Link() const override {
        return instrument::MakeHeadLink({serial ? instrument::LinkKind::Serial : instrument::LinkKind::Card});
    }
    // Only logs, so no time passes in tests; the velocity restart sequence shows it as "sleep
    // 100".
    void Sleep(int ms) override { log.push_back("sleep " + std::to_string(ms)); }
    void StartSignalMonitor() override { log.push_back("monitor"); }
    void CreateReadingThread(uint64_t) override { log.push_back("thread"); }
    void RestartCounting() override { log.push_back("restart counting"); }
    void AddRecordingErrorRow() override { log.push_back("error row"); }
    void RestartMeasurementPage(uint8_t m) override { log.push_back("restart page " + std::to_string(m)); }
    void ReturnToMainMenu(uint8_t m) override { log.push_back("menu " + std::to_string(m)); }
    void ShowWaitingForLaser() override { log.push_back("waiting for laser"); }
    void SetLinkWatchdogEnabled(bool on) override { log.push_back(on ? "watchdog" : "watchdog off"); }
    void EnterServicePanel() override { log.push_back("service panel"); }
    void SetMainWindowEnabled(bool on) override { log.push_back(on ? "main on" : "main off"); }
    uint8_t ReadCardDataPort() override { return cardPort; }
    void SetStatusText(const QString& t) override { log.push_back("status " + t.toStdString()); }
    void ShowErrorMessage(const QString& t) override { log.push_back("message " + t.toStdString()); }
    void AppendServiceLog(const QString& t) override { log.push_back("log " + t.toStdString()); }
    int MainPage() const override { return page; }
    void ShowMainPage(int p) override { log.push_back("page " + std::to_string(p)); }
    QString CommandLineParameter() const override { return parameter; }
    void OpenCommandLineFile(int m, const QString& path) override { opened.emplace_back(m, path); }

    // Exact match against a whole log entry, not a substring.
    bool has(const std::string& s) const { return std::find(log.begin(), log.end(), s) != log.end(); }
};

class KomunikatyTest : public ::testing::Test {
protected:
    // The monitor is marked stopped so a test can see a stop restart it, and reading is marked
    // running so a test can see a stop set ReadingStopped. Both are set before the window is
    // built.
    void SetUp() override {
        sink.session.SignalMonitorStopped = true;
        sink.session.ReadingStopped = false;
        form = std::make_unique<TKomunikaty>(sink);
    }
    // Passes the generation set by RecordingSink (7), so the window treats the end as coming from
    // the live reading thread. An older generation is ignored, as SilentAndStaleEndsShowNothing
    // shows.
    void end(int reason) {
        sink.session.StopReason = instrument::StopReasonCode(reason);
        form->KoniecPrzerwaniaOdczyt(sink.session.ReadingThreadGeneration.load());
    }
    // `sink` is declared before `form`, so the window is destroyed first and never outlives the
    // sink it refers to.
    RecordingSink sink;
    std::unique_ptr<TKomunikaty> form;
};

}  // namespace

// Table-driven check of the stop decision. Most outputs come from the row. HandleStop,
// SlowTransmissionSteps and EndRun are derived in the loop from the reason alone: any non-zero
// reason, only 3, and only 7. For example, reason 5 with resolution offered gives Label3Key
// "stZmRozdziel", and with it not offered gives an empty key.
TEST(StopDecisions, ReasonToTextAndAction) {
    struct Case {
        int reason;
        uint8_t mode;
        bool running, offered;
        bool show;
        const char* label1;
        const char* label3;
        bool beamTimer, velocityRestart;
    };
    // Reason 3 depends on mode and run state. Mode 2 shows the window even with no run, mode 0
    // shows it only during a run, mode 6 stays silent, and mode 7 restarts itself.
    const Case cases[] = {
        {0, 0, true, false, false, "", "", false, false},
        {2, 0, true, false, true, "stPrzereWiaz", "stPowPomiar", true, false},
        {3, 2, false, false, true, "stWolnaTrans", "stPowPomiar", false, false},
        {3, 0, true, false, true, "stWolnaTrans", "stPowPomiar", false, false},
        {3, 0, false, false, false, "", "", false, false},  // positioning with no run
        {3, 6, true, false, false, "", "", false, false},   // distance readout
        {3, 7, true, false, false, "", "", false, true},    // velocity readout restarts itself
        {4, 1, true, false, true, "stBladStab", "stPowPomiar", false, false},
        {5, 0, true, true, true, "stDuzaPred", "stZmRozdziel", false, false},
        {5, 0, true, false, true, "stDuzaPred", "", false, false},
        {6, 4, true, false, true, "stZaMalyZeman", "stPowPomiar", false, false},
        {7, 0, true, false, true, "stConnectionError", "", false, false},  // the head is gone
        {7, 6, true, false, true, "stConnectionError", "", false, false},
        {10, 0, true, false, false, "", "", false, false},
        {20, 1, true, false, false, "", "", false, false},
        {21, 6, true, false, false, "", "", false, false},
        {23, 2, true, false, false, "", "", false, false},  // like 20 and 21
    };
    for (const Case& c : cases) {
        // The mode is printed as int so a uint8_t shows as a number rather than a character.
        SCOPED_TRACE(testing::Message() << "reason " << c.reason << " mode " << int(c.mode));
        const StopDecision d = DecideStop(c.reason, c.mode, c.running, c.offered);
        EXPECT_EQ(d.HandleStop, c.reason != 0);
        EXPECT_EQ(d.ShowWindow, c.show);
        EXPECT_EQ(d.Label1Key, QString(c.label1));
        EXPECT_EQ(d.Label3Key, QString(c.label3));
        EXPECT_EQ(d.StartBeamTimer, c.beamTimer);
        EXPECT_EQ(d.SlowTransmissionSteps, c.reason == 3);
        EXPECT_EQ(d.RestartVelocityReadout, c.velocityRestart);
        EXPECT_EQ(d.EndRun, c.reason == 7);
    }
}

// Feed returns true on the key that completes the sequence. OR-ing over all keys makes a
// completion anywhere in the string count, including one followed by more keys.
TEST(StopDecisions, ServiceKeySequenceAndCommandLineFiles) {
    const std::pair<const char*, bool> sequences[] = {
        {"40716253", true},
        {"4071625", false},
        {"40716253x", true},   // completes at the eighth key
        {"407162540716253", true},  // a stray '4' restarts at position 1
        {"40796253", false},   // one wrong digit starts over
        {"x40716253", true},
        {"4440716253", true},
    };
    for (auto [keys, opens] : sequences) {
        // A fresh sequence per string so no partial match carries over between cases.
        ServiceKeySequence s;
        bool opened = false;
        for (const char* k = keys; *k; ++k) opened |= s.Feed(QLatin1Char(*k));
        EXPECT_EQ(opened, opens) << keys;
    }
    // The extension is matched without regard to case, and the digit maps to a mode: dt2 to 0, dt4
    // to 2 (see FirmwareLoaderEnd), dt5 to 3 and dt7 to 5. Other extensions, dt8 and a bare "dt2"
    // without a dot give -1.
    EXPECT_EQ(MeasurementModeForFile("/data/a.dt2"), 0);
    EXPECT_EQ(MeasurementModeForFile("b.DT5"), 3);
    EXPECT_EQ(MeasurementModeForFile("c.dt7"), 5);
    EXPECT_EQ(MeasurementModeForFile("c.dt8"), -1);
    EXPECT_EQ(MeasurementModeForFile("notes.txt"), -1);
    EXPECT_EQ(MeasurementModeForFile("dt2"), -1);
}

// Checks object names, the caption, the button texts and Timer1's 300 ms interval. Timer1 stays
// idle until a stop starts it. CopyGaugeRange copies both ends of the range onto Gauge1.
TEST_F(KomunikatyTest, FormHasItsNamedControls) {
    EXPECT_EQ(form->objectName(), "Komunikaty");
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Błąd ! ! !"));
    for (const char* name : {"Label1", "Label3", "Gauge1", "Button1", "Button2"})
        EXPECT_NE(form->findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(form->findChild<QPushButton*>("Button1")->text(), "&Pomiar");
    EXPECT_EQ(form->findChild<QPushButton*>("Button2")->text(), QString::fromUtf8("&Główne Menu"));
    EXPECT_EQ(form->findChild<QTimer*>("Timer1")->interval(), 300);
    EXPECT_FALSE(form->Timer1->isActive());
    form->CopyGaugeRange(5, 80);
    EXPECT_EQ(form->Gauge1->minimum(), 5);
    EXPECT_EQ(form->Gauge1->maximum(), 80);
}

TEST_F(KomunikatyTest, BeamStopShowsTheWindowAndKeepsTheGaugeAlive) {
    // The card link is chosen so the stop sends its reset byte; on serial, nothing would be sent.
    sink.serial = false;
    sink.session.MotorRunning = true;
    end(2);
    EXPECT_TRUE(sink.session.ReadingStopped.load());
    EXPECT_EQ(sink.sent, "Rx");  // card reset, motor stopped
    EXPECT_FALSE(sink.session.MotorRunning.load());
    EXPECT_TRUE(sink.has("error row"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(sink.has("main off"));
    EXPECT_EQ(form->Label1->text(), Msg("stPrzereWiaz"));
    EXPECT_EQ(form->Label3->text(), Msg("stPowPomiar"));
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_TRUE(sink.has("monitor"));
    EXPECT_FALSE(sink.session.SignalMonitorStopped.load());

    // Hiding is the path that clears StopReason, stops the timer and re-enables the main window.
    form->hide();
    EXPECT_EQ(sink.session.StopReason.load(), 0);
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_TRUE(sink.has("main on"));
}

// Reasons 0, 10, 20, 21 and 23 neither show the window nor restart the monitor. The second half
// checks that an end reported for an older generation changes nothing at all.
TEST_F(KomunikatyTest, SilentAndStaleEndsShowNothing) {
    for (int reason : {0, 10, 20, 21, 23}) {
        end(reason);
        EXPECT_FALSE(form->isVisible()) << reason;
        EXPECT_FALSE(sink.has("monitor")) << reason;
    }
    EXPECT_TRUE(sink.sent.empty());  // serial link: no 'R'
    // Cleared so the stale call below can be seen not to set it, and so its log can be checked for
    // emptiness.
    sink.session.ReadingStopped = false;
    sink.log.clear();
    sink.session.StopReason = instrument::kStopBeam;
    form->KoniecPrzerwaniaOdczyt(sink.session.ReadingThreadGeneration.load() - 1);  // an older thread's late end
    EXPECT_FALSE(sink.session.ReadingStopped.load());
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(sink.log.empty());
}

TEST_F(KomunikatyTest, VelocityReadoutRestartsAfterSlowTransmission) {
    sink.mode = 7;
    end(3);
    EXPECT_FALSE(form->isVisible());
    // The whole log is compared, so any added, dropped or reordered action in the velocity restart
    // fails here. The window stays hidden and reading continues.
    EXPECT_EQ(sink.log, (std::vector<std::string>{"error row", "b:F", "b:=", "restart counting", "b:S",
                                                  "thread", "monitor", "sleep 100", "b:F"}));
    EXPECT_FALSE(sink.session.ReadingStopped.load());

    // A second card sink and window, built directly. `card` is declared before `shown`, so the
    // window is destroyed first.
    RecordingSink card;
    card.serial = false;
    card.mode = 2;
    TKomunikaty shown(card);
    card.session.StopReason = instrument::kStopDataError;
    shown.KoniecPrzerwaniaOdczyt(card.session.ReadingThreadGeneration.load());
    EXPECT_TRUE(shown.isVisible());
    EXPECT_EQ(shown.Label1->text(), Msg("stWolnaTrans"));
    EXPECT_EQ(card.sent, "RRF");
}

// A beam stop starts Timer1. Each tick with the level lost sends '=' and counts. On the fifth, the
// labels switch to the alignment keys. One tick with the level back restores the beam labels and
// resets the count, so four more lost ticks do not switch again.
TEST_F(KomunikatyTest, BeamTimerSwitchesToAlignmentAdviceAfterFiveTicks) {
    end(2);
    // Only the ticks' bytes are then compared.
    sink.sent.clear();
    sink.levelLost = true;
    for (int i = 0; i < 4; ++i) form->Timer1Timer();
    EXPECT_EQ(form->Label1->text(), Msg("stPrzereWiaz"));
    form->Timer1Timer();
    EXPECT_EQ(sink.sent, "=====");
    EXPECT_EQ(form->Label1->text(), Msg("stIntZozju"));
    EXPECT_EQ(form->Label3->text(), Msg("stSprawdzUO"));
    sink.levelLost = false;
    form->Timer1Timer();
    EXPECT_EQ(form->Label1->text(), Msg("stPrzereWiaz"));
    EXPECT_EQ(form->Label3->text(), Msg("stPowPomiar"));
    sink.levelLost = true;  // the count starts again from zero
    for (int i = 0; i < 4; ++i) form->Timer1Timer();
    EXPECT_EQ(form->Label1->text(), Msg("stPrzereWiaz"));
}

// With mode 1, Measure sends "F?=AS", restarts page 1, counting and the reading thread, enables
// the watchdog and hides the window. If HeadWasOff is set, it instead shows the laser wait, starts
// a monitor and sets WaitingForLaser, and starts no thread.
TEST_F(KomunikatyTest, MeasureAgainRestartsReadingOrWaitsForTheHead) {
    end(4);
    sink.log.clear();
    sink.sent.clear();
    sink.mode = 1;
    form->Button1->click();
    EXPECT_EQ(sink.sent, "F?=AS");
    EXPECT_TRUE(sink.has("restart page 1"));
    EXPECT_TRUE(sink.has("restart counting"));
    EXPECT_TRUE(sink.has("thread"));
    EXPECT_TRUE(sink.has("watchdog"));
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(sink.session.ReadingStopped.load());

    // The head was switched off meanwhile: wait for it through a new monitor.
    end(2);
    sink.session.HeadWasOff = true;
    sink.session.WaitingForLaser = false;
    sink.log.clear();
    // The handler is called directly rather than through a click.
    form->Button1Click();
    EXPECT_TRUE(sink.has("waiting for laser"));
    EXPECT_TRUE(sink.has("monitor"));
    EXPECT_FALSE(sink.has("thread"));
    EXPECT_TRUE(sink.session.WaitingForLaser.load());
    EXPECT_FALSE(sink.session.HeadWasOff.load());
    EXPECT_FALSE(sink.session.SignalMonitorStopped.load());
}

// Button2, close and Escape each return to the main menu with the current mode (5) and hide the
// window. end(6) is repeated before each path so each begins from a fresh stop.
TEST_F(KomunikatyTest, MainMenuButtonCloseAndEscapeReturnByMode) {
    sink.mode = 5;
    end(6);
    form->Button2->click();
    EXPECT_TRUE(sink.has("menu 5"));
    EXPECT_FALSE(form->isVisible());
    end(6);
    sink.log.clear();
    form->close();
    EXPECT_TRUE(sink.has("menu 5"));
    EXPECT_FALSE(form->isVisible());
    end(6);
    sink.log.clear();
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_TRUE(sink.has("menu 5"));
}

// The sequence state lives across separate keyClicks calls: seven keys do nothing, and the eighth
// opens the panel.
TEST_F(KomunikatyTest, KeySequenceOnTheMeasureButtonOpensTheServicePanel) {
    QTest::keyClicks(form->Button1, "4071625");
    EXPECT_FALSE(sink.has("service panel"));
    QTest::keyClicks(form->Button1, "3");
    EXPECT_TRUE(sink.has("service panel"));
}

// The first argument is the signal and the second the threshold. Below the threshold (3 < 10), the
// gauge hides, HeadWasOff is set and the head-off label shows. At or above it, the gauge shows the
// value. With the range set to 0..40, 10 is 25 % and 30 is 75 %, which pick the two highlight
// colours.
TEST_F(KomunikatyTest, SignalFeedShowsHeadOffAndDisconnection) {
    form->CopyGaugeRange(0, 40);
    form->show();
    form->UpdateKomunikatySignal(3, 10);
    EXPECT_TRUE(form->Gauge1->isHidden());
    EXPECT_TRUE(sink.session.HeadWasOff.load());
    EXPECT_EQ(form->Label1->text(), Msg("stGlowWyl"));
    form->UpdateKomunikatySignal(10, 10);  // at the threshold counts as on
    EXPECT_FALSE(form->Gauge1->isHidden());
    EXPECT_EQ(form->Gauge1->value(), 10);
    EXPECT_EQ(form->Label1->text(), Msg("stOdlGlow"));
    // Coloured by its percentage: 10 of 40 is orange, 30 of 40 lime.
    EXPECT_EQ(form->Gauge1->palette().color(QPalette::Highlight), QColor(0xFF, 0x79, 0));
    form->UpdateKomunikatySignal(30, 10);
    EXPECT_EQ(form->Gauge1->palette().color(QPalette::Highlight), QColor(0, 0xFF, 0));
}

// Card link with a port reading 'x': the loader-end entry keeps the interface error, shows the
// card configuration message and returns to page 1. With the default port, the error is cleared
// and the loaded text is logged. Page 6 is kept, and the .dt4 command-line file is opened once in
// mode 2. A .txt path opens nothing, because its mode is -1.
TEST_F(KomunikatyTest, FirmwareLoaderEnd) {
    sink.serial = false;
    sink.cardPort = 'x';
    sink.link.InterfaceError = true;
    form->KoniecPrzerwaniaLadowanieP(false, "loaded");
    EXPECT_TRUE(sink.link.InterfaceError.load());
    EXPECT_TRUE(sink.has("message Błąd nr 002. Zła konfiguracja karty pomiarowej!"));
    EXPECT_TRUE(sink.has("page 1"));

    RecordingSink ok;
    ok.serial = false;
    ok.page = 6;  // the service page stays
    ok.parameter = "/tmp/run.dt4";
    ok.link.InterfaceError = true;  // as the failed start left it
    TKomunikaty f(ok);
    f.KoniecPrzerwaniaLadowanieP(false, {});
    EXPECT_FALSE(ok.link.InterfaceError.load());
    EXPECT_TRUE(ok.has("log Program załadowany"));
    EXPECT_FALSE(ok.has("page 1"));
    ASSERT_EQ(ok.opened.size(), 1u);
    EXPECT_EQ(ok.opened[0].first, 2);

    ok.opened.clear();
    f.OpenFileFromCommandLine("/tmp/run.txt");
    EXPECT_TRUE(ok.opened.empty());
}
