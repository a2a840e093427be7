/*
 * Runs the measurement reading loop on a worker thread in one of two modes, chosen once at the
 * start. For the card it pulls bytes from the link into a CardFrameReader and forwards each
 * frame's count and signal level. For the serial link it waits on SampleEvent or ReadQuitEvent and
 * has the UI thread drain the FIFO. Every sink call goes through a hand-off to the UI thread, and
 * after each frame RunStopCheck merges the link's flags with the shared ReadingSession and writes
 * the decision back. The loop ends on a terminate request, a failed byte read, the quit event or
 * ReadingStopped, and then posts ReadingEnded with its generation.
 */
#include "instrument/UOdczyt.h"
#include "instrument/LinkPort.h"

#include "foundations/SharedGlobals.h"
#include "platform/Sync.h"

namespace instrument {

namespace {
// Upper bound of one serial wait, so ReadingStopped is looked at at least every 200 ms even when
// no event comes.
constexpr std::chrono::milliseconds kSampleWait{200};
}

TOdczyt::TOdczyt(ReadingSink& sink, ReadingLink& link, ReadingSession& session, LinkEvents& events,
                 const HeadLinkState& linkState)
    : sink_(sink), link_(link), session_(session), events_(events), linkState_(linkState) {}

TOdczyt::~TOdczyt() {
    // Terminate is requested before the quit event is set, so the serial wait that the event wakes
    // sees the request at the top of the loop.
    worker_.requestTerminate();
    if (worker_.running()) events_.ReadQuitEvent.set();
    worker_.waitForEnd();
}

uint64_t TOdczyt::Start() {
    return worker_.start([this](uint64_t gen) { Execute(gen); });
}

uint64_t TOdczyt::Start(uint64_t generation) {
    return worker_.start([this](uint64_t gen) { Execute(gen); }, generation);
}

void TOdczyt::RunStopCheck() {
    StopCheckInput in = link_.StopInputs();
    in.stopReason = session_.StopReason.load();
    // Idle: the head flags are reset, no remote event is taken, and of the decision only a stop of
    // the reading is used.
    if (StopCheckIdle(in.mode, in.measurementRunning, in.velocityRunning)) {
        link_.ResetHeadFlags();
        if (CheckStopConditions(in).stopReading) session_.ReadingStopped = true;
        return;
    }
    in.takeRemoteEvent = link_.TakeRemoteEvent();
    const StopDecision d = CheckStopConditions(in);
    // The session's flags are only ever set here, never cleared; its reason is written only when
    // the check changed it.
    if (d.stopReason != in.stopReason) session_.StopReason = StopReasonCode(d.stopReason);
    if (d.headAcceptRequest) session_.HeadAcceptRequest = true;
    if (d.stopReading) session_.ReadingStopped = true;
}

void TOdczyt::Execute(uint64_t generation) {
    const bool serial = link_.SerialLink();
    if (serial) {
        // Old signals go before the queue is prepared: a frame that arrives while the UI thread
        // prepares it then still wakes this thread.
        events_.ReadQuitEvent.reset();
        events_.SampleEvent.reset();
        RunOnUiThread([&] { sink_.PrepareSerialReading(); });
    }
    // A lost link reported while the thread was getting going still ends it with its reason.
    StopReasonCode previous = session_.StopReason.load();
    // If another thread changed the reason between the load and the exchange, the exchange fails
    // and that newer value stays.
    if (previous != kStopLinkLost) session_.StopReason.compare_exchange_strong(previous, kStopNone);

    CardFrameReader reader(linkState_.StatusByteEnabled.load());
    while (!worker_.terminateRequested()) {
        if (!serial) {
            // Read again for every frame, so a change of the setting takes effect from the next
            // frame on.
            reader.setStatusByteEnabled(linkState_.StatusByteEnabled.load());
            std::optional<CardFrameReader::Frame> frame;
            bool failed = false;
            while (!frame) {
                const std::optional<uint8_t> b = link_.ReadDataByte();
                if (!b) {
                    failed = true;
                    break;
                }
                frame = reader.feed(*b);
            }
            // A byte that did not come ends the whole thread, not just this frame; ReadingEnded is
            // still posted below.
            if (failed) break;
            link_.SetHeadStatus(frame->status, frame->flags);
            if (frame->countValid) {
                session_.RawCount = frame->count;
                const int32_t count = frame->count;
                RunOnUiThread([&] { sink_.ProcessSample(count); });
            }
            if (frame->hasSignal) {
                const uint8_t level = frame->signal;
                RunOnUiThread([&] { sink_.ShowStatus(level); });
            }
            RunStopCheck();
        } else {
            // Never without a time-out: a stop that comes without the quit event (a lost link,
            // a missed wake-up) is still seen.
            const int which = platform::waitAny({&events_.SampleEvent, &events_.ReadQuitEvent}, kSampleWait);
            if (which == platform::kWaitTimeout) {
                if (session_.ReadingStopped.load()) break;
                continue;
            }
            if (which != 0) {
                events_.ReadQuitEvent.reset();
                break;
            }
            // Reset before the FIFO is drained: a sample that arrives during the drain sets the
            // event again and is handled in the next round.
            events_.SampleEvent.reset();
            if (!session_.ReadingStopped.load()) RunOnUiThread([&] { sink_.DrainFifo(); });
            const uint8_t level = link_.SerialSignalLevel();
            // Checked between the hand-offs: a stop set on the UI thread during the drain skips
            // the gauges and the stop check.
            if (session_.ReadingStopped.load()) break;
            RunOnUiThread([&] { sink_.ShowStatus(level); });
            if (session_.ReadingStopped.load()) break;
            RunStopCheck();
        }
        if (session_.ReadingStopped.load()) break;
    }
    // Posted rather than run in place; the generation lets the sink ignore the end of a thread it
    // has since replaced.
    worker_.postToUi([this, generation] { sink_.ReadingEnded(generation); });
}

}  // namespace instrument
