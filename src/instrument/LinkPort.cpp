/*
 * Implements the link layer. LinkPort keeps the chosen setup and its HeadLink behind one mutex,
 * and each routine copies them when it starts, so a Configure made meanwhile leaves that routine
 * on the old link. MakeHeadLink picks one of three HeadLinks by the setup's kind. The card's reads
 * status bits from the card's status port and waits for its command port to be free before
 * writing. The serial one reads bits of HeadStatus from the last frame and writes single bytes to
 * the port driver, and the no-link one reads zeros and sends nothing. Sink calls made on a worker
 * are queued to the user-interface thread.
 */
#include "instrument/LinkPort.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <mutex>
#include <string>

#include "instrument/HeadProtocol.h"
#include "instrument/LinkWatchdog.h"
#include "platform/CardPorts.h"

namespace instrument {

// Puts what the link heard back to its start values: ReceiveState to 1, the rest of these to zero,
// false or empty.
void HeadLinkState::Reset() {
    HeadStatus = 0;
    HeadFlags = 0;
    ReceiveState = 1;
    SkipSamples = false;
    SkippedSamples = 0;
    SerialSignalLevel = 0;
    AlignX = 0;
    AlignY = 0;
    DetectorPowerX = 0;
    DetectorPowerY = 0;
    ProbeAnswered = false;
    FftByteCount = 0;
    StatusByteEnabled = false;
    LinkWatchdogTicks = 0;
    InterfaceError = false;
    PendingReply = 0;
    ReplyText.clear();
}

LinkSink::~LinkSink() = default;

namespace {

// Windows colour values are laid out 0x00BBGGRR, so 0x0000FF is red and 0x008000 is green.
constexpr uint32_t kGreen = 0x008000;
constexpr uint32_t kRed = 0x0000FF;

// Sink calls run on the user-interface thread: at once when already there (or without an
// application), else queued without waiting.
void toUiThread(std::function<void()> fn) {
    QCoreApplication* app = QCoreApplication::instance();
    // Here fn runs before toUiThread returns; only a call from another thread is queued, and the
    // caller does not wait for it.
    if (!app || QThread::currentThread() == app->thread()) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

// Without card ports the status reads 0. Every card bit is then clear: the command port is busy,
// the FIFO empty, the measure level lost and the data error active.
uint8_t cardStatus(const LinkSetup& link) {
    return link.card ? link.card->inPort(platform::kCardStatusPort) : 0;
}

void toSink(const LinkSetup& link, std::function<void(LinkSink&)> call) {
    // A null sink drops the call before anything is queued; otherwise the raw sink pointer is
    // copied into a call that runs later.
    if (!link.sink) return;
    LinkSink* sink = link.sink;
    toUiThread([sink, call = std::move(call)] { call(*sink); });
}

// The card's command port is free (status bit 7); the colour of PSLabel13 follows, repainted
// only when it changes for this link.
bool cardCommandReady(const LinkSetup& link, HeadLink& head) {
    const bool ready = (cardStatus(link) & 0x80) != 0;
    const uint32_t colour = ready ? kGreen : kRed;
    // exchange returns the colour shown before. The start value 0xFFFFFFFF matches neither colour,
    // so the first poll always repaints. Ready, ready, busy then repaints on the first and third
    // poll only.
    if (head.ShownReadyColour.exchange(colour) != colour)
        toSink(link, [colour](LinkSink& s) { s.SetCommandReadyColour(colour); });
    return ready;
}

}  // namespace

HeadLink::~HeadLink() = default;

LinkPort::LinkPort(LinkSetup setup) { Configure(std::move(setup)); }

LinkPort::~LinkPort() = default;

void LinkPort::Configure(LinkSetup setup) {
    // The new link is built outside the lock; setup and head are then replaced together under it.
    auto next = std::make_shared<const LinkSetup>(std::move(setup));
    auto head = MakeHeadLink(*next);
    std::lock_guard<std::mutex> lock(setupMutex_);
    setup_ = std::move(next);
    head_ = std::move(head);
}

void LinkPort::Release() {
    // The shared pointer keeps the old link alive after Configure drops it, so its state can still
    // be reset. The reset comes after the swap, so only the link taken away is cleared.
    const std::shared_ptr<HeadLink> old = Head();
    Configure(LinkSetup(LinkKind::None));
    // What the old link heard goes with it: a link chosen later starts from a clean state.
    old->State().Reset();
}

std::shared_ptr<const LinkSetup> LinkPort::Setup() const {
    std::lock_guard<std::mutex> lock(setupMutex_);
    return setup_;
}

std::shared_ptr<HeadLink> LinkPort::Head() const {
    std::lock_guard<std::mutex> lock(setupMutex_);
    return head_;
}

LinkKind LinkPort::Kind() const { return Head()->Kind(); }

void LinkPort::OutPort(uint16_t port, uint8_t value) {
    auto link = Setup();
    if (link->card) link->card->outPort(port, value);
}

uint8_t LinkPort::InPort(uint16_t port) {
    auto link = Setup();
    return link->card ? link->card->inPort(port) : 0;
}

uint8_t LinkPort::ReadInterfaceStatus() { return Head()->InterfaceStatus(); }

uint8_t LinkPort::ReadCardData() { return InPort(platform::kCardDataPort); }

bool LinkPort::CardCommandReady() { return cardCommandReady(*Setup(), *Head()); }

// Bit 0 set means data waiting; with no card the status is 0, so the FIFO reads empty.
bool LinkPort::CardFifoEmpty() { return (cardStatus(*Setup()) & 0x01) == 0; }

bool LinkPort::SerialFlagBit0() {
    const auto head = Head();
    const auto& state = head->State();
    return !state.IgnoreVelocityTooHigh.load() && (state.HeadFlags.load() & 0x01) != 0;
}

bool LinkPort::SerialFlagBit2() { return (Head()->State().HeadFlags.load() & 0x04) != 0; }

bool LinkPort::TakeRemoteEvent() {
    const auto head = Head();
    auto& state = head->State();
    if ((state.HeadFlags.load() & 0x02) == 0) return false;
    // Only bit 1 is cleared, atomically, so other flag bits set meanwhile by the parser are kept.
    state.HeadFlags.fetch_and(static_cast<uint8_t>(~0x02));
    const uint32_t now = Setup()->clock.tick();
    SendCommandByte(HeadCommand::Acknowledge);
    const uint32_t previous = state.RemoteEventTick.exchange(now);
    // Unsigned subtraction keeps the gap right across a wrap of the tick count: previous
    // 0xFFFFFFF0 and now 0x40 give 0x50 = 80, not above 200, so false.
    return now - previous > 200;
}

bool LinkPort::MeasureLevelLost() { return Head()->MeasureLevelLost(); }

bool LinkPort::HeadReady() { return Head()->HeadReady(); }

bool LinkPort::DataErrorActive() { return Head()->DataErrorActive(); }

bool LinkPort::ReadDataByte(uint8_t& out) {
    auto link = Setup();
    if (link->card) {
        platform::CardPorts& card = *link->card;
        // A busy poll without pauses; a byte is ready once status bit 0 is set.
        for (int i = 0; i < 1000000; ++i) {
            if ((card.inPort(platform::kCardStatusPort) & 0x01) == 0) continue;
            const std::shared_ptr<HeadLink> head = Head();
            // Only one watchdog stop is queued at a time: the flag stays set until the
            // user-interface thread runs the stop, so a burst of bytes queues one call.
            if (!head->WatchdogStopQueued.exchange(true)) {
                LinkSink* sink = link->sink;
                toUiThread([sink, head] {
                    head->WatchdogStopQueued = false;
                    if (sink) sink->StopLinkWatchdog();
                });
            }
            out = card.inPort(platform::kCardDataPort);
            return true;
        }
    } else {
        // Any setup without card ports, the serial link's included, lands here and records an
        // interface error.
        Head()->State().InterfaceError = true;
    }
    // Reached after 1,000,000 empty polls or when there are no card ports.
    toSink(*link, [](LinkSink& s) { s.SetStatusText(QString::fromUtf8("Odczyt trwa za długo")); });
    return false;
}

void LinkPort::SendCommandByte(uint8_t byte) {
    // The one-byte sequence takes the send lock, so this byte waits until another thread's
    // sequence has ended.
    const CommandSequence one(*this);
    Head()->SendCommandByte(byte);
}

void LinkPort::Sleep(int ms) {
    auto link = Setup();
    // An empty sleep function means no pause at all.
    if (link->clock.sleepMs) link->clock.sleepMs(ms);
}

void LinkPort::PurgeSerialInput() {
    auto link = Setup();
    if (link->comm) link->comm->FlushBuffers(true, false);
}

}  // namespace instrument

namespace instrument {

namespace {

// The state a link works on: the setup's (not owned), or a new one of the link's own.
std::shared_ptr<HeadLinkState> stateOf(const LinkSetup& setup) {
    if (!setup.state) return std::make_shared<HeadLinkState>();
    // An aliasing shared pointer with no owner: it points at the owner's state but deletes
    // nothing, so destroying the link leaves that state alone.
    return std::shared_ptr<HeadLinkState>(std::shared_ptr<HeadLinkState>(), setup.state);
}

// The measuring card: status from port 0x301, commands to port 0x302 once it is free.
class CardHeadLink final : public HeadLink {
public:
    explicit CardHeadLink(const LinkSetup& setup) : setup_(setup), state_(stateOf(setup)) {}
    LinkKind Kind() const override { return LinkKind::Card; }
    HeadLinkState& State() override { return *state_; }
    uint8_t InterfaceStatus() override { return cardStatus(setup_); }
    bool MeasureLevelLost() override { return (cardStatus(setup_) & 0x20) == 0; }
    bool HeadReady() override { return (cardStatus(setup_) & 0x02) != 0; }
    bool DataErrorActive() override { return (cardStatus(setup_) & 0x10) == 0; }
    void SendCommandByte(uint8_t byte) override {
        if (!setup_.card) {
            // No card ports: waiting 30 s for a command port that is not there helps nobody.
            state_->InterfaceError = true;
            return;
        }
        bool ready = false;
        // The pause comes before each check, so even a free port costs 10 ms; the wait gives up
        // after 3000 checks, 30 s.
        for (int i = 0; i < 3000 && !ready; ++i) {
            setup_.clock.sleepMs(10);
            ready = cardCommandReady(setup_, *this);
        }
        // The byte is written even when the port never became free; only then is the busy message
        // shown.
        setup_.card->outPort(platform::kCardCommandPort, byte);
        if (!ready) toSink(setup_, [](LinkSink& s) { s.ShowMessage(QStringLiteral("Port zajety")); });
    }
    void ResetInterfaceFifo(ICommandLink& path) override { path.SendCommandByte(HeadCommand::ResetFifo); }
    void DropQueuedCounts(ICommandLink& path, SampleFifoOwner&) override {
        path.SendCommandByte(HeadCommand::ResetFifo);
    }
    void RestartCountStream(ICommandLink& path, CountRestartSide& side) override {
        // The card resets its FIFO and gets 200 ms before the count stream resumes.
        path.SendCommandByte(HeadCommand::ResetFifo);
        side.Sleep(200);
        head::ResumeCountStream(path);
    }
    void StartWatchdog(LinkWatchdogSwitch&) override {}
    void StopWatchdog(LinkWatchdogSwitch&) override {}
    bool StatusArrivesWithFrames() const override { return false; }

private:
    LinkSetup setup_;
    std::shared_ptr<HeadLinkState> state_;
};

// The serial link: status from the last good frame, commands as single bytes on the port.
class SerialHeadLink final : public HeadLink {
public:
    explicit SerialHeadLink(const LinkSetup& setup) : setup_(setup), state_(stateOf(setup)) {}
    LinkKind Kind() const override { return LinkKind::Serial; }
    HeadLinkState& State() override { return *state_; }
    uint8_t InterfaceStatus() override { return state_->HeadStatus.load(); }
    bool MeasureLevelLost() override { return (state_->HeadStatus.load() & 0x08) == 0; }
    bool HeadReady() override { return (state_->HeadStatus.load() & 0x01) != 0; }
    bool DataErrorActive() override { return (state_->HeadStatus.load() & 0x10) == 0; }
    void SendCommandByte(uint8_t byte) override {
        // The byte goes out as it is (0x80 and above included); the result is not checked.
        if (setup_.comm) setup_.comm->SendString(std::string(1, static_cast<char>(byte)));
        // The 10 ms pause follows every byte, also when there is no port.
        setup_.clock.sleepMs(10);
    }
    void ResetInterfaceFifo(ICommandLink&) override {}
    void DropQueuedCounts(ICommandLink&, SampleFifoOwner& fifo) override { fifo.ClearFifo(); }
    void RestartCountStream(ICommandLink& path, CountRestartSide& side) override {
        // Resume is sent first; the FIFO is cleared after it, dropping samples that arrived before
        // the restart.
        head::ResumeCountStream(path);
        side.ClearFifo();
    }
    void StartWatchdog(LinkWatchdogSwitch& timer) override {
        // The tick count is cleared before the timer is enabled, so the first tick counts from
        // zero.
        LinkWatchdog::Restart(*state_);
        timer.SetLinkWatchdogEnabled(true);
    }
    void StopWatchdog(LinkWatchdogSwitch& timer) override { timer.SetLinkWatchdogEnabled(false); }
    bool StatusArrivesWithFrames() const override { return true; }

private:
    LinkSetup setup_;
    std::shared_ptr<HeadLinkState> state_;
};

// No link chosen: nothing to read, nothing sent, no FIFO but the window's, no watchdog.
class NoHeadLink final : public HeadLink {
public:
    explicit NoHeadLink(const LinkSetup& setup) : state_(stateOf(setup)) {}
    LinkKind Kind() const override { return LinkKind::None; }
    HeadLinkState& State() override { return *state_; }
    uint8_t InterfaceStatus() override { return 0; }
    bool MeasureLevelLost() override { return false; }
    bool HeadReady() override { return false; }
    bool DataErrorActive() override { return false; }
    void SendCommandByte(uint8_t) override {}
    void ResetInterfaceFifo(ICommandLink&) override {}
    void DropQueuedCounts(ICommandLink&, SampleFifoOwner& fifo) override { fifo.ClearFifo(); }
    void RestartCountStream(ICommandLink& path, CountRestartSide& side) override {
        head::ResumeCountStream(path);
        side.ClearFifo();
    }
    void StartWatchdog(LinkWatchdogSwitch&) override {}
    void StopWatchdog(LinkWatchdogSwitch&) override {}
    bool StatusArrivesWithFrames() const override { return false; }

private:
    std::shared_ptr<HeadLinkState> state_;
};

}  // namespace

std::shared_ptr<HeadLink> MakeHeadLink(const LinkSetup& setup) {
    switch (setup.kind) {
    case LinkKind::Card: return std::make_shared<CardHeadLink>(setup);
    case LinkKind::Serial: return std::make_shared<SerialHeadLink>(setup);
    case LinkKind::None: break;
    }
    // LinkKind::None, and any value outside the enum, gets the link that reads zeros and sends
    // nothing.
    return std::make_shared<NoHeadLink>(setup);
}

}  // namespace instrument
