/*
 * Tests the firmware loader TLoadProgram on both link kinds, and the start-up text reader
 * TOdczytBiosu. RecordingLoaderSink collects what the main window would receive: message lines,
 * error boxes, status texts, progress, reconnects, remembered speeds and end reports. Card tests
 * configure linkPort with a SimCard and a clock whose pauses cost nothing. They script its answers
 * to the program test, BIOS test and BIOS reset, then compare the command and data bytes it
 * received. Serial tests connect a TCommPortDriver on COM1 to a SimHead, whose reset pulse makes
 * it send start-up text and the load invitation only at a chosen speed, and follow the loader's
 * speed search.
 */
#include "instrument/LadowanieProgramu.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <mutex>

#include "LinkFixture.h"
#include "foundations/ProgramMessages.h"
#include "instrument/UOdczytB.h"
#include "app/dialogs/Unit_Komunikaty.h"
#include "platform/AppPaths.h"
#include "support/SimCard.h"
#include "support/SimHead.h"
#include "support/SimHeadReset.h"
#include "support/InstrumentSinkDoubles.h"

using namespace instrument;
using testsupport::Bytes;
using testsupport::SimCard;

namespace {

// Expected texts contain Polish letters, so literals are decoded as UTF-8 before comparing with
// the loader's QStrings.
QString u(const char* s) { return QString::fromUtf8(s); }

// What the main window would show; every call arrives on the UI thread.
class RecordingLoaderSink : public testsupport::LoadProgramSinkDouble {
public:
    QStringList lines, boxes, status;
    std::vector<int> progress;
    // The speed index passed to each reconnect, in call order.
    std::vector<uint8_t> reconnects;
    // Each (main, alternative) pair the loader asks to keep.
    std::vector<std::pair<uint8_t, uint8_t>> remembered;
    std::vector<LoadResult> ends;
    QStringList endErrors;  // the loader's last error text, as the end report hands it over
    int commandErrors = 0;
    bool portOpen = true;
    bool servicePage = false;
    // Optional hook; the serial fixture uses it to really disconnect and reconnect the port.
    std::function<void(uint8_t)> onReconnect;

    void AddMessageLine(const QString& l) override { lines << l; }
    void ShowErrorBox(const QString& t) override { boxes << t; }
    void SetStatusText(const QString& t) override { status << t; }
    void SetProgress(int p) override { progress.push_back(p); }
    void ShowCommandError() override { ++commandErrors; }
    bool ServicePageShown() override { return servicePage; }
    bool SerialPortOpen() override { return portOpen; }
    void Reconnect(uint8_t i) override {
        reconnects.push_back(i);
        if (onReconnect) onReconnect(i);
    }
    void RememberBaudRates(uint8_t m, uint8_t a) override { remembered.push_back({m, a}); }
    bool throughWindow = false;  // also the default end report (the link status window)
    TKomunikaty* window = nullptr;  // the link status window the end is reported to, if any
    // Always records the result and text. With throughWindow set, it also runs the base report,
    // which the window test relies on to reach ReportLoadEnd below.
    void LoaderEnded(const LoadResult& r, const QString& lastError, instrument::HeadLinkState& link) override {
        ends.push_back(r);
        endErrors << lastError;
        if (throughWindow) LoadProgramSink::LoaderEnded(r, lastError, link);
    }
    // As the main window reports the end.
    void ReportLoadEnd(bool failed, const QString& lastError) override {
        // With no window set, the report goes nowhere. The window test clears it again before its
        // local window is destroyed.
        if (window) window->KoniecPrzerwaniaLadowanieP(failed, lastError);
    }
};

// In card tests the clock's sleeps return at once, so these values bound poll counts rather than
// time. Serial tests run on the system clock and really wait.
LoaderTimings quickTimings() {
    LoaderTimings t;
    t.serialSettleMs = 10;
    t.programTestWaitMs = 300;
    t.probePolls = 12;  // 600 ms for the head to restart and invite
    t.cardReadyPolls = 1000;
    return t;
}

// Turns raw bytes into a string so they compare with literals such as "\x88TPL".
std::string bytesText(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

class LoaderFixture : public LinkGlobalsFixture {
protected:
    void SetUp() override {
        LinkGlobalsFixture::SetUp();
        // Points the loader at the test data folder holding the firmware files; tests that need a
        // missing or empty file override it with a temporary folder.
        platform::setProgramDirectory(QStringLiteral(VKM30_TEST_DATA));
    }
    void TearDown() override {
        platform::setProgramDirectory(QString());
        LinkGlobalsFixture::TearDown();
    }
    // EXPECT rather than ASSERT, so a timeout still returns the loader's result. Exactly one end
    // report is required per run, so tests that run twice clear `ends` in between.
    LoadResult run(TLoadProgram& loader, LoaderSpeeds speeds = {}) {
        loader.Start(speeds);
        EXPECT_TRUE(loader.WaitForEnd(std::chrono::milliseconds(20000)));
        EXPECT_EQ(sink.ends.size(), 1u);
        return loader.Result();
    }
    RecordingLoaderSink sink;
};

// ---- card -------------------------------------------------------------------------------

class CardLoader : public LoaderFixture {
protected:
    void SetUp() override {
        LoaderFixture::SetUp();
        // Pauses take no time; the card answers at once.
        linkPort.Configure({LinkKind::Card, nullptr, &card, nullptr, LinkClock{[] { return 0u; }, [](int) {}}, &link});
    }
    // A card whose program does not run, with a good BIOS, that invites with these bytes
    // after each BIOS reset.
    void freshCard(std::vector<uint8_t> invitation = {'M', 0xB1}) {
        // The program test answers 0, 0 (not running), and the BIOS test answers 22, '!' (good).
        // After each BIOS reset, 226 start-up bytes and then the invitation are queued.
        card.setAnswer(HeadCommand::ProgramTest, 0, 0);
        card.setAnswer(HeadCommand::BiosTest, 22, '!');
        card.setOnCommand([this, invitation](SimCard& c, uint8_t cmd) {
            if (cmd != HeadCommand::BiosReset || loading) return;
            std::vector<uint8_t> text(226, 'b');
            text.insert(text.end(), invitation.begin(), invitation.end());
            c.queueData(text);
        });
    }
    SimCard card;
    bool loading = false;
};

TEST_F(CardLoader, LoadsTheFileAfterTheHandshake) {
    freshCard();
    TLoadProgram loader(sink, session, events, link, linkPort, quickTimings());
    const LoadResult r = run(loader);
    EXPECT_EQ(r.outcome, LoadOutcome::Loaded);
    EXPECT_TRUE(r.message.isEmpty());
    EXPECT_TRUE(loader.LoadProgramMessage.isEmpty());
    // Link test, BIOS test, BIOS reset, load command; then each line: its first character as a
    // command, then pairs of (data, command). The CR of each CR LF line end is not sent.
    EXPECT_EQ(bytesText(card.commands()), std::string("\x88TPL") + ":AB" + ":0F");
    // Data bytes are the first character of each pair: "12" from the first line and "0F" from the
    // second.
    EXPECT_EQ(bytesText(card.dataWritten()), "12" "0F");
    EXPECT_EQ(sink.lines, (QStringList{u("Bios sprawdzony"), u("Wysyłanie programu."),
                                       u("Do załadowania 14 znaków.")}));
    EXPECT_EQ(sink.status.last(), u("Program załadowany."));
    // 7 of 14 bytes, then all (each line counts with its line end).
    EXPECT_EQ(sink.progress, (std::vector<int>{50, 100}));
    EXPECT_EQ(sink.ends[0].outcome, LoadOutcome::Loaded);
}

// Three link tests, each answered as a running program, so neither BIOS commands nor data follow
// and the message stays empty.
TEST_F(CardLoader, ARunningProgramThreeTimesGetsNoFirmware) {
    // The default card answers the link test with 30, 20.
    TLoadProgram loader(sink, session, events, link, linkPort, quickTimings());
    EXPECT_EQ(run(loader).outcome, LoadOutcome::AlreadyRunning);
    EXPECT_EQ(card.commands(), (std::vector<uint8_t>{0x88, 0x88, 0x88}));
    EXPECT_TRUE(card.dataWritten().empty());
    EXPECT_TRUE(loader.LoadProgramMessage.isEmpty());
}

// Each case uses a new card. The BIOS test is answered only when the BIOS is good, so a bad one
// leads to no BIOS reset. The failure text must match in the result, in LoadProgramMessage and in
// the end report. The interface error must be set, no data written and no load command sent.
TEST_F(CardLoader, FailuresKeepTheirText) {
    struct Case {
        const char* name;
        bool biosGood;
        std::vector<uint8_t> invitation;
        const char* message;
    } cases[] = {
        {"bad BIOS", false, {}, " Brak zainstalowanej karty! "},
        {"wrong second byte", true, {'M', 0x00},
         " Karta nieodpowiada. Brak zaproszenia do ladowania programu! Program zostanie zakończony. "},
        {"command error", true, {'B'}, " Karta źle reaguje! Błąd komendy! Program zostanie zakończony. "},
        {"memory", true, {'7'}, " Uszkodzona pamięć karty! Program zostanie zakończony."},
        // Silence must not pass for success (the end entry reports success on an empty text).
        {"silence", true, {},
         " Karta nieodpowiada. Brak zaproszenia do ladowania programu! Program zostanie zakończony. "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimCard fresh;
        linkPort.Configure({LinkKind::Card, nullptr, &fresh, nullptr, LinkClock{[] { return 0u; }, [](int) {}}, &link});
        fresh.setAnswer(HeadCommand::ProgramTest, 0, 0);
        if (c.biosGood) fresh.setAnswer(HeadCommand::BiosTest, 22, '!');
        // `c` is captured by reference; this holds because the loader ends within the same
        // iteration.
        fresh.setOnCommand([&c](SimCard& card, uint8_t cmd) {
            if (cmd != HeadCommand::BiosReset) return;
            std::vector<uint8_t> text(226, 'b');
            text.insert(text.end(), c.invitation.begin(), c.invitation.end());
            card.queueData(text);
        });
        // Reset so each case shows the loader setting the error itself.
        link.InterfaceError = false;
        sink.ends.clear();
        TLoadProgram loader(sink, session, events, link, linkPort, quickTimings());
        const LoadResult r = run(loader);
        EXPECT_EQ(r.outcome, LoadOutcome::Failed);
        EXPECT_EQ(r.message, u(c.message));
        EXPECT_EQ(loader.LoadProgramMessage, u(c.message));
        EXPECT_EQ(sink.endErrors.last(), u(c.message));
        EXPECT_TRUE(link.InterfaceError.load());
        EXPECT_TRUE(fresh.dataWritten().empty());
        // Three attempts, three BIOS resets each when the BIOS is good.
        const auto cmds = fresh.commands();
        EXPECT_EQ(std::count(cmds.begin(), cmds.end(), uint8_t('P')), c.biosGood ? 9 : 0);
        EXPECT_EQ(std::count(cmds.begin(), cmds.end(), uint8_t('L')), 0);
    }
}

TEST_F(CardLoader, RejectedPairFailsTheLineAndAsksForARestart) {
    freshCard();
    // The card rejects the first pair of the first line.
    card.setOnCommand([this](SimCard& c, uint8_t cmd) {
        if (cmd == HeadCommand::BiosReset) {
            std::vector<uint8_t> text(226, 'b');
            text.push_back('M');
            text.push_back(0xB1);
            c.queueData(text);
        } else if (cmd == 'L') {
            loading = true;
        } else if (loading && cmd == 'A') {
            c.queueData({'X'});
        }
    });
    TLoadProgram loader(sink, session, events, link, linkPort, quickTimings());
    const LoadResult r = run(loader);
    EXPECT_EQ(r.outcome, LoadOutcome::Failed);
    EXPECT_EQ(r.message, u(" System wymaga zresetowania komputera "));
    EXPECT_EQ(sink.commandErrors, 1);
    // The failed line is still sent to its end; the next line is not.
    EXPECT_EQ(bytesText(card.commands()), std::string("\x88TPL") + ":AB");
    EXPECT_EQ(sink.status.last(), u("Błąd przy 1 lini, 5 kolumnie."));
}

TEST_F(CardLoader, CommandPortThatNeverFreesFailsAtOnce) {
    freshCard();
    card.setOnCommand([](SimCard& c, uint8_t cmd) {
        if (cmd == HeadCommand::BiosReset) {
            std::vector<uint8_t> text(226, 'b');
            text.push_back('M');
            text.push_back(0xB1);
            c.queueData(text);
        } else if (cmd == 'L') {
            c.setStatus(static_cast<uint8_t>(c.status() & ~testsupport::kCardCommandFree));
        }
    });
    TLoadProgram loader(sink, session, events, link, linkPort, quickTimings());
    const LoadResult r = run(loader);
    EXPECT_EQ(r.outcome, LoadOutcome::Failed);
    EXPECT_EQ(bytesText(card.commands()), "\x88TPL");
    EXPECT_EQ(sink.status.last(), u("Błąd przy 1 lini, 1 kolumnie."));
}

// SendHexLine is called alone on a fresh card with no handshake. Each case shows the split: the
// first character as a command, then (data, command) pairs. An empty line sends nothing and still
// reports success.
TEST_F(CardLoader, PairsOfALine) {
    struct Case {
        const char* line;
        const char* commands;
        const char* data;
    } cases[] = {
        {":", ":", ""},
        {":1", ":", ""},        // even length: the last character stays unsent
        {":12", ":2", "1"},     // odd length: the last character ends the last pair
        {":123", ":2", "1"},
        {":1234", ":24", "13"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SimCard fresh;
        linkPort.Configure({LinkKind::Card, nullptr, &fresh, nullptr, LinkClock{[] { return 0u; }, [](int) {}}, &link});
        TLoadProgram loader(sink, session, events, link, linkPort, quickTimings());
        EXPECT_TRUE(loader.SendHexLine(c.line));
        EXPECT_EQ(bytesText(fresh.commands()), c.commands);
        EXPECT_EQ(bytesText(fresh.dataWritten()), c.data);
    }
}

// The cases share one file path in a temporary folder. The absent-file case must come first. The
// second case creates an empty file, and the third overwrites it with line ends only, which also
// counts as empty. Each case shows one error box and stops after the BIOS reset, before the load
// command.
TEST_F(CardLoader, MissingOrEmptyFirmwareFailsWithItsMessage) {
    QTemporaryDir dir;
    platform::setProgramDirectory(dir.path());
    const QString path = QDir(dir.path()).filePath("l_system.hex");
    struct Case {
        bool create;
        const char* content;
        QString message;
    } cases[] = {
        {false, "", u("Brak pliku programu interfejsu: ") + path},
        {true, "", u("Pusty plik programu interfejsu: ") + path},
        {true, "\r\n\r\n", u("Pusty plik programu interfejsu: ") + path},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        if (c.create) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        SimCard fresh;
        linkPort.Configure({LinkKind::Card, nullptr, &fresh, nullptr, LinkClock{[] { return 0u; }, [](int) {}}, &link});
        fresh.setAnswer(HeadCommand::ProgramTest, 0, 0);
        fresh.setAnswer(HeadCommand::BiosTest, 22, '!');
        fresh.setOnCommand([](SimCard& cd, uint8_t cmd) {
            if (cmd != HeadCommand::BiosReset) return;
            std::vector<uint8_t> text(226, 'b');
            text.push_back('M');
            text.push_back(0xB1);
            cd.queueData(text);
        });
        sink.ends.clear();
        sink.boxes.clear();
        TLoadProgram loader(sink, session, events, link, linkPort, quickTimings());
        const LoadResult r = run(loader);
        EXPECT_EQ(r.outcome, LoadOutcome::Failed);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(sink.boxes, QStringList{c.message});
        EXPECT_EQ(loader.LoadProgramMessage, c.message);
        EXPECT_EQ(bytesText(fresh.commands()), "\x88TP");
    }
}

// With no card configured, the loader fails with the missing-card text and sets the interface
// error.
TEST_F(CardLoader, NoCardFailsAtOnce) {
    linkPort.Configure({LinkKind::Card, nullptr, nullptr, nullptr, LinkClock{[] { return 0u; }, [](int) {}}, &link});
    TLoadProgram loader(sink, session, events, link, linkPort, quickTimings());
    const LoadResult r = run(loader);
    EXPECT_EQ(r.outcome, LoadOutcome::Failed);
    EXPECT_EQ(r.message, u(" Brak zainstalowanej karty! "));
    EXPECT_TRUE(link.InterfaceError.load());
}

// Records the service log lines and pages the window shows, ignores command bytes and never
// reports a lost level.
class WindowSink : public testsupport::QuietKomunikatySink {
public:
    QStringList log;
    void SendCommandByte(uint8_t) override {}
    bool MeasureLevelLost() override { return false; }
    // A data port that reads the ready answer would send the window down its success branch.
    uint8_t ReadCardDataPort() override { return 'c'; }
    void AppendServiceLog(const QString& s) override { log << s; }
    std::vector<int> pages;
    void ShowMainPage(int p) override { pages.push_back(p); }
};

// The end goes through the sink's base report to the window. Even with a port that would read the
// ready answer, the failure flag makes the window go to page 1 and log no loaded program. The
// interface error is not cleared.
TEST_F(CardLoader, TheEndIsReportedThroughTheLinkStatusWindowAndAFailureStaysAnInterfaceError) {
    WindowSink windowSink;
    TKomunikaty window(windowSink);
    sink.window = &window;
    sink.throughWindow = true;
    linkPort.Configure({LinkKind::Card, nullptr, nullptr, nullptr, LinkClock{[] { return 0u; }, [](int) {}}, &link});
    TLoadProgram loader(sink, session, events, link, linkPort, quickTimings());
    EXPECT_EQ(run(loader).outcome, LoadOutcome::Failed);
    sink.window = nullptr;
    // The window's end entry ran (the main menu), claims no loaded program, and the failed load
    // is still an interface error.
    EXPECT_EQ(windowSink.pages, std::vector<int>{1});
    EXPECT_FALSE(windowSink.log.contains(u("Program załadowany")));
    EXPECT_TRUE(link.InterfaceError.load());
}

// Start clears LoadProgramMessage even when the program is already running. The same loader can
// then be started again: after freshCard, the second run loads.
TEST_F(CardLoader, EachStartClearsTheLastOutcome) {
    TLoadProgram loader(sink, session, events, link, linkPort, quickTimings());
    loader.LoadProgramMessage = QStringLiteral("old");
    EXPECT_EQ(run(loader).outcome, LoadOutcome::AlreadyRunning);
    EXPECT_TRUE(loader.LoadProgramMessage.isEmpty());
    freshCard();
    sink.ends.clear();
    EXPECT_EQ(run(loader).outcome, LoadOutcome::Loaded);
}

// ---- serial -----------------------------------------------------------------------------

const std::string kStartupText = [] {
    // 226 characters in all: two CR LF lines padded with '.', the same length the card's start-up
    // text has in these tests.
    std::string t = "VKM30 head\r\nBIOS 2.1\r\n";
    t.resize(226, '.');
    return t;
}();

class SerialLoader : public LoaderFixture {
protected:
    // The reset-watching backend calls the lambda on each reset pulse. The head answers only when
    // answerAtBaud is non-zero and equals its current line speed, so 0 keeps it silent. Received
    // bytes go to the frame parser, which fills parserSink's lists. The driver starts on COM1 at
    // 9600.
    void SetUp() override {
        LoaderFixture::SetUp();
        ASSERT_TRUE(head.ok());
        head.attachAsCom(1);
        comm = std::make_unique<TCommPortDriver>(nullptr, testsupport::makeResetWatchingBackend([this] {
            // The head restarts on the reset pulse: start-up text, then the load invitation.
            ++pulses;
            if (answerAtBaud != 0 && head.lineSpeed() == answerAtBaud) {
                head.sendText(kStartupText);
                head.sendReply('M', 0xB1);
            }
        }));
        comm->SetComPort(pnCOM1);
        comm->SetComPortSpeed(br9600);
        ASSERT_TRUE(comm->Connect());
        comm->SetOnReceiveData([this](TCommPortDriver*, const uint8_t* d, int32_t n) { parser.feed(d, n); });
        linkPort.Configure({LinkKind::Serial, comm.get(), nullptr, nullptr, LinkClock::system(), &link});
        sink.onReconnect = [this](uint8_t) {
            comm->Disconnect();
            comm->Connect();
        };
    }
    void TearDown() override {
        // The driver is removed from linkPort before `comm` is destroyed, so the port no longer
        // refers to it.
        linkPort.Configure({LinkKind::Serial, nullptr, nullptr, nullptr, LinkClock::system(), &link});
        comm.reset();
        LoaderFixture::TearDown();
    }

    testsupport::SimHead head;
    std::unique_ptr<TCommPortDriver> comm;
    RecordingSink parserSink;
    SerialFrameParser parser{nullptr, &parserSink, session, calibration, events, link};
    std::atomic<int> pulses{0};
    int answerAtBaud = 0;
};

// The speeds are main 6 and alternative 11, and the head only answers at 57600. The loader tries
// 6, then 11, with one pulse each. It sends the load command and the lines, then keeps 11 as main
// and 6 as alternative.
TEST_F(SerialLoader, HeadFoundAtTheAlternativeSpeedGetsTheFileAndKeepsThatSpeed) {
    head.setRequiredSpeed(57600);
    answerAtBaud = 57600;
    TLoadProgram loader(sink, session, events, link, linkPort, quickTimings());
    const LoadResult r = run(loader, {6, 11});
    EXPECT_EQ(r.outcome, LoadOutcome::Loaded);
    // Main speed first (no answer), then the alternative.
    EXPECT_EQ(sink.reconnects, (std::vector<uint8_t>{6, 11}));
    EXPECT_EQ(pulses.load(), 2);
    // The head heard nothing at 9600; at 57600 the load command and the lines in order, without
    // line ends; the empty line sends nothing.
    ASSERT_TRUE(head.waitForCommands(24));
    EXPECT_EQ(bytesText(head.receivedCommands()), "L:10000000:0C:00000001FF");
    EXPECT_EQ(sink.remembered, (std::vector<std::pair<uint8_t, uint8_t>>{{11, 6}}));
    EXPECT_EQ(loader.SpeedsAfter().main, 11);
    EXPECT_EQ(loader.SpeedsAfter().alt, 6);
    EXPECT_FALSE(link.InterfaceError.load());
    EXPECT_EQ(link.PendingReply, 5);
    EXPECT_EQ(sink.status.first(), u("Do załadowania 27 znaków."));
    EXPECT_EQ(sink.progress.back(), 100);
    // The start-up text went to the service list line by line.
    const QStringList& text = parserSink.lists[LinkList::PSListBox2];
    ASSERT_GE(text.size(), 3);
    EXPECT_EQ(text[0], u("VKM30 head"));
    EXPECT_EQ(text[1], u("BIOS 2.1"));
}

// The main speed already answers, so there is one reconnect, and the remembered pair keeps the
// same order.
TEST_F(SerialLoader, FoundAtTheMainSpeedTheOtherBecomesTheAlternative) {
    head.setRequiredSpeed(57600);
    answerAtBaud = 57600;
    TLoadProgram loader(sink, session, events, link, linkPort, quickTimings());
    EXPECT_EQ(run(loader, {11, 6}).outcome, LoadOutcome::Loaded);
    EXPECT_EQ(sink.reconnects, (std::vector<uint8_t>{11}));
    EXPECT_EQ(sink.remembered, (std::vector<std::pair<uint8_t, uint8_t>>{{11, 6}}));
}

// A silent head at both speeds ends with the stPolWyl text in the result and one error box. The
// reconnect order is main, alternative, then main again. No speeds are remembered.
TEST_F(SerialLoader, SilentHeadEndsWithTheFailureText) {
    // A stale answer from before must not count as a running program.
    programLoad.set();
    TLoadProgram loader(sink, session, events, link, linkPort, quickTimings());
    const LoadResult r = run(loader, {6, 11});
    EXPECT_EQ(r.outcome, LoadOutcome::Failed);
    EXPECT_EQ(r.message, Msg("stPolWyl"));
    EXPECT_EQ(sink.boxes, QStringList{Msg("stPolWyl")});
    EXPECT_EQ(sink.reconnects, (std::vector<uint8_t>{6, 11, 6}));
    EXPECT_TRUE(sink.remembered.empty());
    EXPECT_TRUE(link.InterfaceError.load());
    EXPECT_EQ(sink.ends[0].outcome, LoadOutcome::Failed);
    // Only the link test reached the head.
    EXPECT_EQ(head.receivedCommands(), (Bytes{0x88}));
}

// With the service page shown, the failure also shows the lost-connection text in the status bar.
TEST_F(SerialLoader, ServicePageShowsTheLostConnection) {
    sink.servicePage = true;
    TLoadProgram loader(sink, session, events, link, linkPort, quickTimings());
    EXPECT_EQ(run(loader).outcome, LoadOutcome::Failed);
    EXPECT_EQ(sink.status.last(), u("Brak połączenia z interfejsem pomiarowym."));
}

TEST_F(SerialLoader, RunningProgramAnswersTheLinkTest) {
    // The head answers the link test itself, so the loader neither reconnects nor pulses the reset
    // line, and programLoad stays unset.
    head.setAutoReply([](uint8_t c) { return c == 0x88 ? Bytes{0x14, 0x1E} : Bytes{}; });
    TLoadProgram loader(sink, session, events, link, linkPort, quickTimings());
    EXPECT_EQ(run(loader).outcome, LoadOutcome::AlreadyRunning);
    EXPECT_TRUE(sink.reconnects.empty());
    EXPECT_EQ(pulses.load(), 0);
    EXPECT_FALSE(programLoad.isSet());
}

TEST_F(SerialLoader, MissingFirmwareFailsWithItsMessage) {
    QTemporaryDir dir;
    platform::setProgramDirectory(dir.path());
    // The head answers at the start speed, so the handshake succeeds and the failure comes from
    // the missing r_sys16w.hex in the empty folder. PendingReply is not 5, as it is after a load.
    answerAtBaud = 9600;
    TLoadProgram loader(sink, session, events, link, linkPort, quickTimings());
    const LoadResult r = run(loader);
    const QString message = u("Brak pliku programu interfejsu: ") + QDir(dir.path()).filePath("r_sys16w.hex");
    EXPECT_EQ(r.outcome, LoadOutcome::Failed);
    EXPECT_EQ(r.message, message);
    EXPECT_EQ(sink.boxes, QStringList{message});
    EXPECT_TRUE(link.InterfaceError.load());
    EXPECT_NE(link.PendingReply, 5);
}

// Asked for on the service panel, the status bar says why the load ended at once; at the
// start-up nothing is shown but the interface error.
TEST_F(SerialLoader, ClosedPortFailsAtOnce) {
    // The port is closed, so nothing reaches the head, no error box appears and the interface
    // error is set. The flag and lists are reset in each pass so both passes are checked alone.
    sink.portOpen = false;
    for (const bool servicePage : {false, true}) {
        SCOPED_TRACE(servicePage ? "service page" : "start-up");
        sink.servicePage = servicePage;
        sink.status.clear();
        sink.ends.clear();
        link.InterfaceError = false;
        TLoadProgram loader(sink, session, events, link, linkPort, quickTimings());
        const LoadResult r = run(loader);
        EXPECT_EQ(r.outcome, LoadOutcome::Failed);
        EXPECT_TRUE(link.InterfaceError.load());
        EXPECT_TRUE(head.receivedCommands().empty());
        EXPECT_EQ(sink.status, servicePage ? QStringList{u("Brak połączenia z interfejsem pomiarowym.")} : QStringList{});
        EXPECT_TRUE(sink.boxes.isEmpty());
    }
}

// ---- start-up text of the card ----------------------------------------------------------

class RecordingBiosSink : public testsupport::BiosTextSinkDouble {
public:
    // One text list per LinkList target, so a test can check what each list holds after clears and
    // appends.
    std::map<LinkList, QStringList> lists;
    void ClearList(LinkList l) override { lists[l].clear(); }
    void AddListLine(LinkList l, const QString& s) override { lists[l].append(s); }
};

// 226 bytes of text are followed by "after". The reader clears the old lines, writes its label to
// PSListBox1 and splits the text at CR LF into PSListBox2. The last piece is the padding: 226 − 19
// 'x', where 19 is the length of the two lines with their line ends (9 + 2 + 6 + 2). TextLineMode
// is turned off afterwards.
TEST_F(CardLoader, BiosTextGoesToTheServiceListLineByLine) {
    std::string text = "Karta VKM\r\nBIOS \xb9\r\n";  // 0xB9 is "ą" in code page 1250
    text.resize(226, 'x');
    text += "after";
    card.queueData(std::vector<uint8_t>(text.begin(), text.end()));
    RecordingBiosSink bios;
    bios.lists[LinkList::PSListBox2] << "old";
    session.TextLineMode = true;
    TOdczytBiosu reader(bios, session, linkPort);
    reader.Start();
    ASSERT_TRUE(reader.WaitForEnd(std::chrono::milliseconds(5000)));
    EXPECT_EQ(bios.lists[LinkList::PSListBox1], QStringList{u("Odczyt Biosu")});
    EXPECT_EQ(bios.lists[LinkList::PSListBox2],
              (QStringList{u("Karta VKM"), u("BIOS ą"), QString(226 - 19, 'x')}));
    EXPECT_FALSE(session.TextLineMode);
    EXPECT_EQ(card.queued(), 5u);  // nothing beyond the text is taken
}

// Only 10 bytes arrive. The reader waits for more, then keeps "Karta" and the partial "BIO" as
// lines. The wait allowed here is longer than in the other reader tests.
TEST_F(CardLoader, ShortBiosTextKeepsWhatCameAndEnds) {
    const std::string text = "Karta\r\nBIO";
    card.queueData(std::vector<uint8_t>(text.begin(), text.end()));
    RecordingBiosSink bios;
    session.TextLineMode = true;
    TOdczytBiosu reader(bios, session, linkPort);
    reader.Start();
    ASSERT_TRUE(reader.WaitForEnd(std::chrono::milliseconds(10000)));
    EXPECT_EQ(bios.lists[LinkList::PSListBox2], (QStringList{u("Karta"), u("BIO")}));
}

// With TextLineMode off, the reader only writes its label. PSListBox2 stays empty and both queued
// bytes remain unread.
TEST_F(CardLoader, BiosTextOnlyAfterABiosReset) {
    card.queueData({'a', 'b'});
    RecordingBiosSink bios;
    session.TextLineMode = false;
    TOdczytBiosu reader(bios, session, linkPort);
    reader.Start();
    ASSERT_TRUE(reader.WaitForEnd(std::chrono::milliseconds(5000)));
    EXPECT_EQ(bios.lists[LinkList::PSListBox1], QStringList{u("Odczyt Biosu")});
    EXPECT_TRUE(bios.lists[LinkList::PSListBox2].isEmpty());
    EXPECT_EQ(card.queued(), 2u);
}

}  // namespace
