#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "LinkFixture.h"
#include "instrument/HeadProtocol.h"
#include "instrument/LinkWatchdog.h"
#include "support/SimCard.h"
#include "support/SimClock.h"
#include "support/SimSerialLine.h"

using instrument::LinkKind;
using testsupport::SimCard;
using testsupport::SimClock;
using testsupport::SimSerialLine;

namespace {

// The window's side of the link, and the bytes the card receives, in one log.
class WindowSide : public instrument::CountRestartSide, public instrument::LinkWatchdogSwitch {
public:
    std::vector<std::string> log;
    void ClearFifo() override { log.push_back("fifo"); }
    void Sleep(int ms) override { log.push_back("sleep " + std::to_string(ms)); }
    void SetLinkWatchdogEnabled(bool on) override { log.push_back(on ? "watchdog on" : "watchdog off"); }
};

// A link to the head over the card or the serial line, as the window chooses it.
struct Rig {
    explicit Rig(LinkKind kind) : kind(kind) {
        auto l = std::make_unique<SimSerialLine>();
        line = l.get();
        comm = std::make_unique<TCommPortDriver>(nullptr, std::move(l));
        comm->SetClock(clock.link());
        comm->Connect();
        card.setOnCommand([this](SimCard&, uint8_t b) { side.log.push_back(std::string("card ") + char(b)); });
        linkPort.Configure({kind, comm.get(), &card, nullptr, clock.link(), &link});
    }
    std::string atTheHead() const {
        const std::vector<uint8_t> bytes = kind == LinkKind::Card ? card.commands() : line->written();
        return std::string(bytes.begin(), bytes.end());
    }

    LinkKind kind;
    instrument::HeadLinkState link;  // what the link heard
    SimClock clock;
    SimCard card;
    SimSerialLine* line = nullptr;
    std::unique_ptr<TCommPortDriver> comm;
    WindowSide side;
    instrument::LinkPort linkPort;
};

using HeadOnEitherLink = LinkGlobalsFixture;

}  // namespace

// The card keeps its own FIFO of counts and has no watchdog; the serial link's counts queue in
// the window's FIFO and its frames are watched. Nothing else differs.
TEST_F(HeadOnEitherLink, TheLinksDifferWhereTheCountsQueueAndInTheWatchdog) {
    // Each step through the link's own command path, as the program sends them.
    using Step = void (*)(instrument::LinkPort&, WindowSide&);
    const Step resetFifo = [](instrument::LinkPort& l, WindowSide&) { l.Head()->ResetInterfaceFifo(l); };
    const Step dropCounts = [](instrument::LinkPort& l, WindowSide& w) { l.Head()->DropQueuedCounts(l, w); };
    const Step restart = [](instrument::LinkPort& l, WindowSide& w) { l.Head()->RestartCountStream(l, w); };
    const Step watchdog = [](instrument::LinkPort& l, WindowSide& w) {
        l.Head()->StartWatchdog(w);
        l.Head()->StopWatchdog(w);
    };
    struct Case {
        const char* name;
        LinkKind kind;
        Step step;
        std::string head;
        std::vector<std::string> window;  // with the card's bytes as they arrive
    };
    const Case cases[] = {
        {"reset fifo", LinkKind::Card, resetFifo, "R", {"card R"}},
        {"reset fifo", LinkKind::Serial, resetFifo, "", {}},
        {"drop counts", LinkKind::Card, dropCounts, "R", {"card R"}},
        {"drop counts", LinkKind::Serial, dropCounts, "", {"fifo"}},
        {"restart", LinkKind::Card, restart, "R\x89S", {"card R", "sleep 200", "card \x89", "card S"}},
        {"restart", LinkKind::Serial, restart, "\x89S", {"fifo"}},
        {"watchdog", LinkKind::Card, watchdog, "", {}},
        {"watchdog", LinkKind::Serial, watchdog, "", {"watchdog on", "watchdog off"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << (c.kind == LinkKind::Card ? " card" : " serial"));
        Rig rig(c.kind);
        c.step(rig.linkPort, rig.side);
        EXPECT_EQ(rig.atTheHead(), c.head);
        EXPECT_EQ(rig.side.log, c.window);
    }
}

TEST_F(HeadOnEitherLink, OnlyTheSerialHeadsStateWaitsForItsFramesAndItsWatchdogStartsAfresh) {
    {
        Rig card(LinkKind::Card);
        EXPECT_FALSE(card.linkPort.Head()->StatusArrivesWithFrames());
    }
    Rig serial(LinkKind::Serial);
    EXPECT_TRUE(serial.linkPort.Head()->StatusArrivesWithFrames());

    // Two silent ticks from before: a started watchdog counts from nothing again.
    instrument::LinkWatchdog::Tick(serial.link);
    instrument::LinkWatchdog::Tick(serial.link);
    serial.linkPort.Head()->StartWatchdog(serial.side);
    EXPECT_FALSE(instrument::LinkWatchdog::Tick(serial.link));
    EXPECT_FALSE(instrument::LinkWatchdog::Tick(serial.link));
    EXPECT_TRUE(instrument::LinkWatchdog::Tick(serial.link));
}

// The reading thread acknowledges the head's requests while the window enters a mode: the
// mode's bytes still reach the head in one piece.
TEST_F(HeadOnEitherLink, ASequenceReachesTheHeadWholeWhileAnotherThreadSends) {
    Rig rig(LinkKind::Card);
    std::atomic<bool> go{false}, sent{false}, done{false};
    // After the sequence's first byte the other thread sends one byte of its own; it gets 50 ms
    // to land in the middle.
    rig.card.setOnCommand([&](SimCard&, uint8_t b) {
        if (b != HeadCommand::ReactToLowLevel) return;
        sent = false;
        go = true;
        for (int i = 0; i < 50 && !sent; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    std::thread reading([&] {
        while (!done) {
            if (!go.exchange(false)) {
                std::this_thread::yield();
                continue;
            }
            rig.linkPort.SendCommandByte(HeadCommand::Acknowledge);
            sent = true;
        }
    });
    for (int i = 0; i < 5; ++i) instrument::head::EnterMeasuringSetup(rig.linkPort, 'e');
    done = true;
    reading.join();

    const std::string setup{':', '8', '7', '5', '2', 'e', '[', 'W', char(0x8C), '8', 'L'};
    const std::string head = rig.atTheHead();
    int whole = 0;
    for (size_t at = head.find(setup); at != std::string::npos; at = head.find(setup, at + 1)) ++whole;
    EXPECT_EQ(whole, 5);
}
