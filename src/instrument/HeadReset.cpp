/*
 * Gets the frame parser ready for the head's start-up text and resets the head with a DTR pulse.
 * The port search calls ExpectStartupText before PulseDtrReset, because the head may answer at
 * once.
 */
#include "instrument/HeadReset.h"

#include "foundations/SharedGlobals.h"
#include "instrument/SerialFrameParser.h"
#include "instrument/ThreadHandOff.h"

namespace instrument {

void ExpectStartupText(ReadingSession& session, HeadLinkState& link) {
    session.ReadingStopped = true;
    session.SignalMonitorStopped = true;
    RunOnUiThread([&session, &link] {
        session.TextLineMode = true;
        link.ReplyText.clear();
        link.ReceiveState = 0;
        link.PendingReply = 1;
    });
}

void PulseDtrReset(TCommPortDriver& comm, const LinkClock& clock, int pulseMs, bool purge) {
    comm.ToggleDTR(true);
    // A pulse of 0 or less skips the sleep, so DTR stays up only for the optional purge.
    if (pulseMs > 0) clock.sleepMs(pulseMs);
    if (purge) comm.FlushBuffers(true, true);
    comm.ToggleDTR(false);
}

}  // namespace instrument
