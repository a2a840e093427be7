#include "instrument/LinkWatchdog.h"

#include "foundations/SharedGlobals.h"
#include "instrument/RawConversion.h"
#include "platform/Sync.h"

namespace instrument {

bool LinkWatchdog::Tick() {
    if (LinkWatchdogTicks < 255) ++LinkWatchdogTicks;
    if (LinkWatchdogTicks < kTicksWithoutFrame) return false;
    LinkWatchdogTicks = 0;
    return true;
}

void LinkWatchdog::Restart() { LinkWatchdogTicks = 0; }

bool EndReadingForLostLink(ReadingSession& session, LinkEvents& events) {
    session.StopReason = kStopLinkLost;
    if (session.ReadingStopped.exchange(true)) return false;
    events.ReadQuitEvent.set();
    return true;
}

}  // namespace instrument
