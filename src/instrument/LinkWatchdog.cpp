/*
 * Counts watchdog ticks between frames and ends a running reading once when the link is lost.
 */
#include "instrument/LinkWatchdog.h"

#include "foundations/SharedGlobals.h"
#include "instrument/HeadLinkState.h"
#include "instrument/RawConversion.h"
#include "platform/Sync.h"

namespace instrument {

bool LinkWatchdog::Tick(HeadLinkState& link) {
    std::atomic<uint8_t>& ticks = link.LinkWatchdogTicks;
    // The count stops at 255 rather than wrapping to 0.
    if (ticks < 255) ++ticks;
    if (ticks < kTicksWithoutFrame) return false;
    ticks = 0;
    return true;
}

void LinkWatchdog::Restart(HeadLinkState& link) { link.LinkWatchdogTicks = 0; }

bool EndReadingForLostLink(ReadingSession& session, LinkEvents& events) {
    session.StopReason = kStopLinkLost;
    // StopReason is set on every call, but only the first call while reading runs sets the quit
    // event.
    if (session.ReadingStopped.exchange(true)) return false;
    events.ReadQuitEvent.set();
    return true;
}

}  // namespace instrument
