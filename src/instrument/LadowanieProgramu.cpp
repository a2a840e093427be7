/*
 * Loads the head's firmware from a text hex file on a worker thread, either through the measuring
 * card's ports or over the serial link. Start resets the result and runs Execute, which picks a
 * path by SerialChosen. Unless termination was requested, Execute then hands the LoadResult and
 * the last message to the sink on the user-interface thread. Both paths first ask whether a
 * program already runs, then wait for the load invitation and send 'L' and the file line by line
 * with progress. Every user-visible step goes through toUi, which returns only after the sink has
 * run. result_ and speeds_ are shared with the calling thread under m_.
 */
#include "instrument/LadowanieProgramu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdlib>

#include "foundations/FR_Utils.h"
#include "foundations/ProgramMessages.h"
#include "instrument/HeadReset.h"
#include "instrument/LinkPort.h"
#include "instrument/SerialFrameParser.h"
#include "platform/AppPaths.h"
#include "platform/CardPorts.h"
#include "platform/ReadFile.h"
#include "platform/Sync.h"

namespace instrument {

namespace {

// Both the link layer and the hand-off header declare a RunOnUiThread; take the blocking one.
void handOff(const std::function<void()>& f) {
    // The cast picks the overload taking a std::function. Callers capture locals by reference and
    // depend on this call returning only after the function ran.
    static_cast<void (*)(const std::function<void()>&)>(&instrument::RunOnUiThread)(f);
}

QString utf8(const char* s) { return QString::fromUtf8(s); }

const char* const kNoCard = " Brak zainstalowanej karty! ";
const char* const kNoInvitation =
    " Karta nieodpowiada. Brak zaproszenia do ladowania programu! Program zostanie zakończony. ";
const char* const kCommandError = " Karta źle reaguje! Błąd komendy! Program zostanie zakończony. ";
const char* const kMemoryDamaged = " Uszkodzona pamięć karty! Program zostanie zakończony.";
const char* const kResetComputer = " System wymaga zresetowania komputera ";
const char* const kNoConnection = "Brak połączenia z interfejsem pomiarowym.";

}  // namespace

LoadProgramSink::~LoadProgramSink() = default;

void LoadProgramSink::LoaderEnded(const LoadResult& result, const QString& lastError, HeadLinkState& link) {
    const bool failed = result.outcome == LoadOutcome::Failed;
    ReportLoadEnd(failed, lastError);
    // A failed load stays an interface error whatever the end entry concluded.
    if (failed) link.InterfaceError = true;
}

bool ReadHexFile(const QString& path, HexFile& out, QString& error) {
    // out is reset first, so a failed read leaves no lines from a previous file.
    out = HexFile{};
    const platform::FileRead read = platform::ReadRegularFile(path);
    if (read.status == platform::FileRead::Missing) {
        error = TranslateString("stBrakPlikuProgramu", utf8("Brak pliku programu interfejsu: ")) + path;
        return false;
    }
    const QByteArray& data = read.bytes;
    if (!read.ok()) {
        error = TranslateString("stBladPlikuProgramu", utf8("Nie można odczytać pliku programu interfejsu: ")) +
                path;
        return false;
    }
    bool anyRecord = false;
    // Splitting on '\n' and dropping a trailing '\r' accepts both kinds of line end. Blank lines
    // in the middle are kept, and both senders transmit nothing for them.
    for (QByteArray line : data.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        // Only a line with characters counts, so a file of blank lines is reported as empty.
        anyRecord = anyRecord || !line.isEmpty();
        out.lines.emplace_back(line.constData(), static_cast<size_t>(line.size()));
    }
    // The piece after the last line end is no line.
    if (!out.lines.empty() && out.lines.back().empty()) out.lines.pop_back();
    if (!anyRecord) {
        out = HexFile{};
        error = TranslateString("stPustyPlikProgramu", utf8("Pusty plik programu interfejsu: ")) + path;
        return false;
    }
    // size is the file's byte count, the total that the per-line progress estimate is measured
    // against.
    out.size = data.size();
    return true;
}

TLoadProgram::TLoadProgram(LoadProgramSink& sink, ReadingSession& session, LinkEvents& events, HeadLinkState& link,
                           LinkPort& linkPort, LoaderTimings timings)
    : sink_(sink), session_(session), events_(events), link_(link), linkPort_(linkPort), timings_(timings) {}

TLoadProgram::~TLoadProgram() = default;

void TLoadProgram::Start(Speeds speeds) {
    // A previous run is waited out first, so result_ and speeds_ are not reset while it still uses
    // them.
    worker_.waitForEnd();
    {
        std::lock_guard<std::mutex> lock(m_);
        result_ = LoadResult{};
        speeds_ = speeds;
    }
    LoadProgramMessage.clear();
    worker_.start([this](uint64_t) { Execute(); });
}

LoadResult TLoadProgram::Result() const {
    std::lock_guard<std::mutex> lock(m_);
    return result_;
}

TLoadProgram::Speeds TLoadProgram::SpeedsAfter() const {
    std::lock_guard<std::mutex> lock(m_);
    return speeds_;
}

void TLoadProgram::toUi(const std::function<void(LoadProgramSink&)>& f) {
    // f is captured by reference, which holds because handOff returns only after the sink call.
    handOff([&] { f(sink_); });
}

void TLoadProgram::sleepMs(int ms) {
    if (ms > 0) linkPort_.Setup()->clock.sleepMs(ms);
}

void TLoadProgram::AddMessageLine(const QString& text) {
    toUi([&](LoadProgramSink& s) { s.AddMessageLine(text); });
}

void TLoadProgram::ShowErrorBox(const QString& text) {
    toUi([&](LoadProgramSink& s) { s.ShowErrorBox(text); });
}

void TLoadProgram::fail(const QString& message) {
    // Marks the interface in error, posts the message for the sink's end report and records
    // Failed. A later fail overwrites an earlier message.
    link_.InterfaceError = true;
    handOff([&] { LoadProgramMessage = message; });
    std::lock_guard<std::mutex> lock(m_);
    result_.outcome = LoadOutcome::Failed;
    result_.message = message;
}

void TLoadProgram::Execute() {
    {
        std::lock_guard<std::mutex> lock(m_);
        result_ = LoadResult{};
    }
    if (linkPort_.SerialChosen())
        executeSerial();
    else
        executeCard();
    // Ended for the window's shutdown: nothing more to report to a window that is closing.
    if (worker_.terminateRequested()) return;
    const LoadResult result = Result();
    toUi([&](LoadProgramSink& s) { s.LoaderEnded(result, LoadProgramMessage, link_); });
}

// ---- card -------------------------------------------------------------------------------

bool TLoadProgram::CardReadyForData() { return (linkPort_.InPort(platform::kCardStatusPort) & 0x80) != 0; }

bool TLoadProgram::WaitCardReady() {
    // A bounded busy poll of the status port's top bit with no sleep. With cardReadyPolls at 0,
    // every card write fails.
    for (int i = 0; i < timings_.cardReadyPolls; ++i)
        if (CardReadyForData()) return true;
    return false;
}

// Every byte waits for the card's readiness. On timeout the function returns false without writing
// anything.
bool TLoadProgram::WriteCardPort(uint16_t port, uint8_t value) {
    if (!WaitCardReady()) return false;
    linkPort_.OutPort(port, value);
    return true;
}

bool TLoadProgram::WriteCardCommand(uint8_t value) { return WriteCardPort(platform::kCardCommandPort, value); }

bool TLoadProgram::WriteCardData(uint8_t value) { return WriteCardPort(platform::kCardHighPort, value); }

bool TLoadProgram::SendHexLine(const std::string& line) {
    // column_ ends at the second character of the last pair tried: 3 after the first pair, 5 after
    // the second. The error text reports it.
    column_ = 1;
    if (line.empty()) return true;
    // The first character goes to the command port. In each following pair, the first character
    // goes to the high port and the second to the command port.
    if (!WriteCardCommand(static_cast<uint8_t>(line[0]))) return false;
    bool good = true;
    // Characters 2k and 2k + 1 (counted from 1) go as one pair; a last character without a
    // partner stays unsent.
    const size_t pairs = (line.size() - 1) / 2;
    for (size_t k = 1; k <= pairs; ++k) {
        column_ += 2;
        if (!WriteCardData(static_cast<uint8_t>(line[2 * k - 1]))) return false;
        if (!WriteCardCommand(static_cast<uint8_t>(line[2 * k]))) return false;
        // A data-port read of 'X' after a pair means a command error. The sink is told, the rest
        // of the line still goes out, and the line then reports failure.
        if (linkPort_.InPort(platform::kCardDataPort) == 'X') {
            toUi([](LoadProgramSink& s) { s.ShowCommandError(); });
            good = false;
        }
    }
    return good;
}

void TLoadProgram::showProgress(int64_t sent, int64_t size, int& shown) {
    if (size <= 0) return;
    // The estimate adds 2 per line, so files with bare '\n' ends overshoot and are capped at 100.
    // Only a change is posted; for example, 1500 of 3000 posts 50 once.
    const int percent = static_cast<int>(std::min<int64_t>(100, sent * 100 / size));
    if (percent == shown) return;
    shown = percent;
    toUi([percent](LoadProgramSink& s) { s.SetProgress(percent); });
}

bool TLoadProgram::openFirmware(const char* name, HexFile& file) {
    // The firmware is looked up in the program directory. On failure, the error goes to the status
    // text, an error box and the result.
    const QString path = QDir(platform::programDirectory()).filePath(QString::fromLatin1(name));
    QString error;
    if (ReadHexFile(path, file, error)) return true;
    toUi([&](LoadProgramSink& s) { s.SetStatusText(error); });
    ShowErrorBox(error);
    fail(error);
    return false;
}

void TLoadProgram::executeCard() {
    if (!linkPort_.Setup()->card) {
        fail(utf8(kNoCard));
        return;
    }
    // Up to three rounds. A round that finds the program running counts an answer and skips the
    // BIOS probe.
    int runningAnswers = 0;
    QString lastError;
    for (int attempt = 0; attempt < 3 && !worker_.terminateRequested(); ++attempt) {
        linkPort_.SendCommandByte(HeadCommand::ProgramTest);
        sleepMs(timings_.cardAnswerMs);
        if (linkPort_.InPort(platform::kCardHighPort) == 30 && linkPort_.InPort(platform::kCardCommandPort) == 20) {
            ++runningAnswers;
            continue;
        }
        linkPort_.SendCommandByte(HeadCommand::BiosTest);
        sleepMs(timings_.cardAnswerMs);
        // Without the BIOS test's answer, the round records no card, posts that message and moves
        // on to the next round.
        if (!(linkPort_.InPort(platform::kCardHighPort) == 22 && linkPort_.InPort(platform::kCardCommandPort) == 0x21)) {
            lastError = utf8(kNoCard);
            link_.InterfaceError = true;
            handOff([&] { LoadProgramMessage = lastError; });
            continue;
        }
        bool invited = false;
        // Up to three BIOS resets per round, each waiting for 'M' then 0xB1 on the data port. Any
        // other first byte names the fault.
        for (int invitation = 0; invitation < 3 && !invited && !worker_.terminateRequested(); ++invitation) {
            AddMessageLine(utf8("Bios sprawdzony"));
            linkPort_.SendCommandByte(HeadCommand::BiosReset);
            sleepMs(timings_.biosResetMs);
            // The start-up text: read without waiting, not needed here.
            for (int i = 0; i < 226; ++i) (void)linkPort_.InPort(platform::kCardDataPort);
            sleepMs(timings_.invitationMs);
            const uint8_t first = linkPort_.InPort(platform::kCardDataPort);
            if (first == 'M') {
                sleepMs(timings_.invitationSecondByteMs);
                invited = linkPort_.InPort(platform::kCardDataPort) == 0xB1;
                if (!invited) lastError = utf8(kNoInvitation);
            } else if (first == 'B') {
                lastError = utf8(kCommandError);
            } else if (first == '7') {
                lastError = utf8(kMemoryDamaged);
            } else {
                // Silence is no invitation either; an empty message would pass for success.
                lastError = utf8(kNoInvitation);
            }
            // Each failed invitation posts its own message, so the last one stands if all three
            // fail.
            if (!invited) handOff([&] { LoadProgramMessage = lastError; });
        }
        // Once invited, the round ends the whole card path, whatever LoadHexFileCard returns. Its
        // own fail records an error.
        if (invited) {
            AddMessageLine(utf8("Wysyłanie programu."));
            if (LoadHexFileCard()) {
                // An emptied message is what the sink's end report takes as success.
                handOff([this] { LoadProgramMessage.clear(); });
                std::lock_guard<std::mutex> lock(m_);
                result_.outcome = LoadOutcome::Loaded;
            }
            return;
        }
    }
    // Only three running answers out of three rounds mean AlreadyRunning. A mixed outcome falls
    // through to fail with the last error.
    if (runningAnswers == 3) {
        std::lock_guard<std::mutex> lock(m_);
        result_.outcome = LoadOutcome::AlreadyRunning;
        return;
    }
    // An empty lastError, as when termination came before any round failed, is reported as no
    // card.
    fail(lastError.isEmpty() ? utf8(kNoCard) : lastError);
}

bool TLoadProgram::LoadHexFileCard() {
    toUi([](LoadProgramSink& s) { s.SetStatusText(utf8("Gotowość karty do przyjęcia danych")); });
    HexFile file;
    if (!openFirmware(kCardFirmwareFile, file)) return false;
    AddMessageLine(utf8("Do załadowania ") + QString::number(file.size) + utf8(" znaków."));
    // 'L' opens the load. A card that does not take it is reported as needing a computer reset.
    if (!WriteCardCommand('L')) {
        fail(utf8(kResetComputer));
        return false;
    }
    int64_t sent = 0;
    int shown = -1;
    for (size_t i = 0; i < file.lines.size(); ++i) {
        const std::string& line = file.lines[i];
        if (!SendHexLine(line)) {
            // Lines are counted from 1, and the column comes from SendHexLine.
            const QString text = utf8("Błąd przy ") + QString::number(i + 1) + utf8(" lini, ") +
                                 QString::number(column_) + utf8(" kolumnie.");
            toUi([&](LoadProgramSink& s) { s.SetStatusText(text); });
            fail(utf8(kResetComputer));
            return false;
        }
        sent += static_cast<int64_t>(line.size()) + 2;
        showProgress(sent, file.size, shown);
        // A termination request in mid-file fails the load, so a partly sent program never counts
        // as loaded.
        if (worker_.terminateRequested()) {
            fail(utf8(kResetComputer));
            return false;
        }
    }
    toUi([](LoadProgramSink& s) {
        s.SetStatusText(TranslateString("stProgramZaladowany", utf8("Program załadowany")) + QStringLiteral("."));
    });
    return true;
}

// ---- serial -----------------------------------------------------------------------------

void TLoadProgram::executeSerial() {
    TCommPortDriver* comm = linkPort_.Setup()->comm;
    bool open = false;
    // The port's open state belongs to the sink, so it is read on the user-interface thread. A
    // missing driver or a closed port ends the load at once.
    toUi([&](LoadProgramSink& s) { open = s.SerialPortOpen(); });
    if (!comm || !open) {
        // Asked for on the service panel, the load must not leave "Trwa Ładowanie" standing.
        toUi([](LoadProgramSink& s) {
            if (s.ServicePageShown()) s.SetStatusText(utf8(kNoConnection));
        });
        fail(utf8(kNoConnection));
        return;
    }
    sleepMs(timings_.serialSettleMs);
    // Reading and the signal monitor are marked stopped before the probe, in the same way
    // ExpectStartupText does later.
    session_.ReadingStopped = true;
    session_.SignalMonitorStopped = true;
    // The parser's reply state belongs to the user-interface thread.
    handOff([this] {
        // This reply state is set through the hand-off before ProgramTest goes out, so the answer
        // is parsed in this mode.
        link_.PendingReply = 3;
        session_.TextLineMode = false;
        link_.ReplyText.clear();
    });
    // An old answer must not pass for this one.
    events_.ProgramLoadEvent.reset();
    linkPort_.SendCommandByte(HeadCommand::ProgramTest);
    // An answer within programTestWaitMs means a program already runs, so no reset or load
    // follows. The event is reset so the answer cannot count again.
    if (events_.ProgramLoadEvent.wait(std::chrono::milliseconds(timings_.programTestWaitMs))) {
        events_.ProgramLoadEvent.reset();
        std::lock_guard<std::mutex> lock(m_);
        result_.outcome = LoadOutcome::AlreadyRunning;
        return;
    }

    Speeds speeds;
    {
        std::lock_guard<std::mutex> lock(m_);
        speeds = speeds_;
    }
    // Tries the main speed, then the alternative, then the main again. Each index is capped at
    // br115200.
    const uint8_t order[3] = {speeds.main, speeds.alt, speeds.main};
    for (uint8_t index : order) {
        if (worker_.terminateRequested()) break;
        comm->SetComPortSpeed(TComPortBaudRate(std::min<int>(index, br115200)));
        // The sink reconnects at the new speed before the reset, so the start-up text is read at
        // that speed.
        toUi([index](LoadProgramSink& s) { s.Reconnect(index); });
        // Ready for the start-up text before the reset: the head may answer at once.
        ExpectStartupText(session_, link_);
        // Cleared after ExpectStartupText and before the pulse, so only an invitation after this
        // reset counts.
        link_.ProbeAnswered = false;
        PulseDtrReset(*comm, linkPort_.Setup()->clock, timings_.dtrPulseMs);
        bool answered = link_.ProbeAnswered.load();
        // Waits up to probePolls times probePollMs, stopping early on the answer or on
        // termination.
        for (int i = 0; i < timings_.probePolls && !answered && !worker_.terminateRequested(); ++i) {
            sleepMs(timings_.probePollMs);
            answered = link_.ProbeAnswered.load();
        }
        if (!answered) continue;

        // An answering head clears the error flag. A failed load below sets it again through fail.
        link_.InterfaceError = false;
        const bool loaded = LoadHexFileSerial();
        // The head answered at this speed: it becomes the main one, the other the alternative.
        const Speeds after{index, static_cast<uint8_t>(index == 6 ? 11 : 6)};
        {
            std::lock_guard<std::mutex> lock(m_);
            speeds_ = after;
        }
        toUi([after](LoadProgramSink& s) { s.RememberBaudRates(after.main, after.alt); });
        // Only a complete load switches the parser's PendingReply to 5 and records Loaded.
        if (loaded) {
            handOff([this] { link_.PendingReply = 5; });
            std::lock_guard<std::mutex> lock(m_);
            result_.outcome = LoadOutcome::Loaded;
        }
        // The first speed that answers ends the search, whether or not the load succeeded.
        return;
    }
    // No speed answered, or the search was stopped.
    link_.InterfaceError = true;
    if (worker_.terminateRequested()) {
        fail(utf8(kNoConnection));
        return;
    }
    const QString box = Msg("stPolWyl");
    toUi([](LoadProgramSink& s) {
        if (s.ServicePageShown()) s.SetStatusText(utf8(kNoConnection));
    });
    ShowErrorBox(box);
    fail(box);
}

bool TLoadProgram::LoadHexFileSerial() {
    HexFile file;
    if (!openFirmware(kSerialFirmwareFile, file)) return false;
    TCommPortDriver* comm = linkPort_.Setup()->comm;
    const QString sizeText = utf8("Do załadowania ") + QString::number(file.size) + utf8(" znaków.");
    toUi([&](LoadProgramSink& s) { s.SetStatusText(sizeText); });
    auto sendFailed = [&](size_t lineNo, int column) {
        const QString text = utf8("Błąd nr 003. Błąd przy ") + QString::number(lineNo) + utf8(" lini, ") +
                             QString::number(column) + utf8(" kolumnie.");
        toUi([&](LoadProgramSink& s) { s.SetStatusText(text); });
        const QString box = utf8("Błąd nr 003. Zła konfiguracja karty pomiarowej!");
        ShowErrorBox(box);
        fail(box);
    };
    if (!comm->SendString("L")) {
        sendFailed(0, 1);
        return false;
    }
    int64_t sent = 0;
    int shown = -1;
    for (size_t i = 0; i < file.lines.size(); ++i) {
        const std::string& line = file.lines[i];
        // An empty line sends nothing but still adds 2 to the progress estimate.
        if (!line.empty()) {
            // A short count points to the first unsent character. For example, 40 of 43 sent gives
            // column 41.
            const int32_t n = comm->SendData(line.data(), static_cast<int32_t>(line.size()));
            if (n != static_cast<int32_t>(line.size())) {
                // The column is the first character that did not go out.
                sendFailed(i + 1, std::abs(n) + 1);
                return false;
            }
        }
        sent += static_cast<int64_t>(line.size()) + 2;
        showProgress(sent, file.size, shown);
        if (worker_.terminateRequested()) {
            // Termination in mid-file fails the load, so the partial program is never reported as
            // loaded.
            fail(utf8(kNoConnection));
            return false;
        }
    }
    // Unlike the card path, success sets no status text here; executeSerial records the outcome.
    return true;
}

}  // namespace instrument
