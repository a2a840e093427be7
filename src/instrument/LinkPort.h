#pragma once
// The command and status layer: one command byte to the head, the status predicates, and the
// card's ports, the same on the measuring card and the serial link.
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "instrument/CommandLink.h"
#include "instrument/HeadCommand.h"
#include "instrument/ComDrv32.h"
#include "instrument/HeadLinkState.h"

namespace platform {
class CardPorts;
}



namespace instrument {

// What the layer shows. The layer calls it on the user-interface thread only: calls made on a
// worker are queued there, so an implementation may touch widgets directly.
class LinkSink {
public:
    virtual ~LinkSink();
    // Service-panel label PSLabel13 (Windows colour value: 0x008000 ready, 0x0000FF busy).
    virtual void SetCommandReadyColour(uint32_t colour) = 0;
    // Switch the link watchdog timer PSTimer2 off.
    virtual void StopLinkWatchdog() = 0;
    virtual void SetStatusText(const QString& text) = 0;
    // A message box ("Port zajety").
    virtual void ShowMessage(const QString& text) = 0;
};

// Which link the program talks to the head through (the stored interface choice's values).
enum class LinkKind : uint8_t { Card = 0, Serial = 1, None = 2 };

// Which link it is and what the layer talks through. The kind is the caller's choice and has
// no default. Any part may be null: no serial port, no card (the card predicates then read 0
// and sending to the card takes the interface-error path at once).
struct LinkSetup {
    LinkSetup(LinkKind kind, TCommPortDriver* comm = nullptr, platform::CardPorts* card = nullptr,
              LinkSink* sink = nullptr, LinkClock clock = LinkClock::system(), HeadLinkState* state = nullptr)
        : kind(kind), comm(comm), card(card), sink(sink), clock(std::move(clock)), state(state) {}
    LinkKind kind;
    TCommPortDriver* comm = nullptr;
    platform::CardPorts* card = nullptr;
    LinkSink* sink = nullptr;
    LinkClock clock;
    // What the link hears from the head and records of its failures: the owner's (the link
    // threads' owner in the program), which must outlive the link made over it. Left null, the
    // link keeps a state of its own, which nothing else sees.
    HeadLinkState* state = nullptr;
};

// The head's status as one link reads it and the one command byte it sends: the card's
// ports or the serial link's last frame. A LinkPort's routines go through the one it has chosen.
// It also holds what the card and the serial link do differently around the head's command
// sequences (HeadProtocol.h), so no caller asks which link it has. Those steps send through
// the caller's command path (the link itself in the program, a recording path in tests), so
// the bytes keep their order with the caller's own.
class HeadLink {
public:
    virtual ~HeadLink();
    virtual LinkKind Kind() const = 0;
    // The state this link reads its status and flags from and records its failures in.
    virtual HeadLinkState& State() = 0;
    virtual uint8_t InterfaceStatus() = 0;
    virtual bool MeasureLevelLost() = 0;
    virtual bool HeadReady() = 0;
    virtual bool DataErrorActive() = 0;
    virtual void SendCommandByte(uint8_t byte) = 0;

    // The interface's own FIFO emptied: the card's with 'R'; the serial interface has none.
    virtual void ResetInterfaceFifo(ICommandLink& path) = 0;
    // The counts queued before a run are dropped: the card's FIFO reset ('R'), or the
    // window's FIFO of serial samples cleared.
    virtual void DropQueuedCounts(ICommandLink& path, SampleFifoOwner& fifo) = 0;
    // The count stream starts again from zero: the card's FIFO reset and 200 ms for the card
    // before 0x89 'S'; on the serial link 0x89 'S' and then the samples that came meanwhile
    // dropped.
    virtual void RestartCountStream(ICommandLink& path, CountRestartSide& side) = 0;
    // The link watchdog watches for frames while a page reads: the serial link's only (its
    // count starts from nothing).
    virtual void StartWatchdog(LinkWatchdogSwitch& timer) = 0;
    virtual void StopWatchdog(LinkWatchdogSwitch& timer) = 0;
    // The head's state arrives with its frames (the serial link), so a page waits for the laser
    // until frames say it is on; the card's status port tells it at any time.
    virtual bool StatusArrivesWithFrames() const = 0;

    // What the status routines remember between polls of this link; a link chosen anew
    // starts from these values.
    // Last colour shown on PSLabel13, so that the busy wait does not queue a repaint per poll.
    std::atomic<uint32_t> ShownReadyColour{0xFFFFFFFFu};
    // A watchdog stop is already queued to the user-interface thread.
    std::atomic<bool> WatchdogStopQueued{false};
};

// A link of the setup's kind over the setup's ports (tests make one to drive a sequence's
// differences through a recording path).
std::shared_ptr<HeadLink> MakeHeadLink(const LinkSetup& setup);

// The link to the head as one object: which link it is (the card's or the serial
// implementation over the setup's ports), and the command and status routines over it. The main
// window's link part owns the program's link and hands it by reference to the threads, runs,
// dialogs and service panel that use it, which must not outlive it; a test makes its own. The
// link may be chosen again while it is in use (the service panel's interface choice): a
// routine works on the link chosen when it starts.
class LinkPort final : public ICommandLink {
public:
    explicit LinkPort(LinkSetup setup = LinkSetup(LinkKind::None));
    ~LinkPort() override;
    LinkPort(const LinkPort&) = delete;
    LinkPort& operator=(const LinkPort&) = delete;

    // Chooses the link implementation over these ports (the main window at its interface
    // choice); what the routines use from now on.
    void Configure(LinkSetup setup);
    // No link, as before one is chosen (the window's end); what the link taken away heard is
    // cleared, so its state must still be there.
    void Release();
    std::shared_ptr<const LinkSetup> Setup() const;
    // The chosen implementation, with what the card and the serial link do differently.
    std::shared_ptr<HeadLink> Head() const;
    LinkKind Kind() const;
    bool SerialChosen() const { return Kind() == LinkKind::Serial; }

    // Card status byte (port 0x301) with the card, HeadStatus on the serial link, else 0.
    uint8_t ReadInterfaceStatus();
    uint8_t ReadCardData();
    bool CardCommandReady();   // card status bit 7 set; colours PSLabel13
    bool CardFifoEmpty();      // card status bit 0 clear
    bool SerialFlagBit0();     // velocity too high (HeadFlags bit 0) unless ignored
    bool TakeRemoteEvent();    // HeadFlags bit 1: acknowledge; True unless within 200 ms of the last
    bool SerialFlagBit2();     // Zeeman frequency too low (HeadFlags bit 2)
    bool MeasureLevelLost();
    bool HeadReady();
    bool DataErrorActive();
    // Card only: waits for the card FIFO and reads one byte. False after 1,000,000 empty polls
    // ("Odczyt trwa za długo") or when there is no card.
    bool ReadDataByte(uint8_t& out);
    void OutPort(uint16_t port, uint8_t value);
    uint8_t InPort(uint16_t port);
    // One command byte to the head; at least 10 ms on either link. Waits while another thread
    // holds a CommandSequence.
    void SendCommandByte(uint8_t byte) override;
    // This link's send lock (a CommandSequence over the link, or over a path that sends to it).
    std::recursive_mutex& SendLock() override { return sendLock_; }
    // A pause on the link's clock.
    void Sleep(int ms);
    // The serial port's input queue emptied (the output queue kept), when there is a port.
    void PurgeSerialInput();

private:
    mutable std::mutex setupMutex_;
    std::shared_ptr<const LinkSetup> setup_;
    std::shared_ptr<HeadLink> head_;
    std::recursive_mutex sendLock_;
};

}  // namespace instrument
