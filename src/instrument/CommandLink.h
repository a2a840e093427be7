#pragma once
// The one-byte command path to the head, as the mode sequences, the link status window and the
// signal monitor see it. The link to the head (instrument::LinkPort) satisfies it; tests record.
// Beside it, the window's side of the link that the card and the serial link treat differently
// (HeadLink's differences act on them).
#include <cstdint>

class ICommandLink {
public:
    virtual ~ICommandLink() = default;
    virtual void SendCommandByte(uint8_t b) = 0;
};

namespace instrument {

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
