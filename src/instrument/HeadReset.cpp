#include "instrument/HeadReset.h"

#include "foundations/SharedGlobals.h"
#include "instrument/LinkPort.h"
#include "instrument/SerialFrameParser.h"
#include "instrument/ThreadHandOff.h"

namespace instrument {

void ExpectStartupText(ReadingSession& session) {
    session.ReadingStopped = true;
    session.SignalMonitorStopped = true;
    RunOnUiThread([&session] {
        session.TextLineMode = true;
        instrument::LinkState().ReplyText.clear();
        instrument::LinkState().ReceiveState = 0;
        instrument::LinkState().PendingReply = 1;
    });
}

void PulseDtrReset(TCommPortDriver& comm, int pulseMs, bool purge) {
    comm.ToggleDTR(true);
    if (pulseMs > 0) Link()->clock.sleepMs(pulseMs);
    if (purge) comm.FlushBuffers(true, true);
    comm.ToggleDTR(false);
}

}  // namespace instrument
