#pragma once
// The one-byte command path to the head, as the mode sequences, the link status window and the
// signal monitor see it. The link to the head (instrument::LinkPort) satisfies it; tests record.
// Beside it, the window's side of the link that the card and the serial link treat differently
// (HeadLink's differences act on them).
#include <cstdint>
#include <mutex>

class ICommandLink {
public:
    virtual ~ICommandLink() = default;
    virtual void SendCommandByte(uint8_t b) = 0;
    // The send lock of the link the bytes go to (a recorder's own in tests): SendCommandByte of
    // the link takes it, and a sequence of several bytes holds it (instrument::CommandSequence).
    virtual std::recursive_mutex& SendLock() = 0;
};

namespace instrument {

// Holds the send lock of the path's link while it lives. A command of several bytes goes out
// whole and in order under it: bytes that another thread sends meanwhile (the reading thread's
// per-frame bytes) wait until it ends. The link's SendCommandByte takes the same lock, and a
// thread may nest sequences. Never hold one across a blocking hand-off to another thread.
class CommandSequence {
public:
    explicit CommandSequence(ICommandLink& path) : lock_(path.SendLock()) {}
    CommandSequence(const CommandSequence&) = delete;
    CommandSequence& operator=(const CommandSequence&) = delete;

private:
    std::unique_lock<std::recursive_mutex> lock_;
};

// The window's link watchdog timer (PSTimer2), which only the serial link runs.
class LinkWatchdogSwitch {
public:
    virtual ~LinkWatchdogSwitch() = default;
    virtual void SetLinkWatchdogEnabled(bool on) = 0;
};

// The window's FIFO of samples, which only the serial link fills.
class SampleFifoOwner {
public:
    virtual ~SampleFifoOwner() = default;
    virtual void ClearFifo() = 0;
};

// What a restart of the count stream needs of the window: its sample FIFO and a pause.
class CountRestartSide : public SampleFifoOwner {
public:
    virtual void Sleep(int ms) = 0;
};

}  // namespace instrument
