/*
 * Runs the port search on a worker thread. Resume waits for any earlier run, resets the attempt
 * counter and outcome, and starts Execute; the outcome and port are then posted to the owner on
 * the user-interface thread. Execute calls tryPort for each port at the main and then the
 * alternative speed. tryPort opens the port, raises RTS, readies the parser for the start-up text,
 * pulses DTR and waits for ComCheckEvent.
 */
#include "instrument/UCheckCom.h"

#include <algorithm>

#include "foundations/SharedGlobals.h"
#include "instrument/HeadReset.h"
#include "instrument/LinkPort.h"
#include "platform/Sync.h"

namespace instrument {

CheckComSink::~CheckComSink() = default;
PortSearchThreads::~PortSearchThreads() = default;

TCheckCom::TCheckCom(CheckComSink& owner, ReadingSession& session, LinkEvents& events, HeadLinkState& link,
                     LinkPort& linkPort, LoaderSpeeds speeds, CheckComTimings timings)
    : owner_(owner), session_(session), events_(events), link_(link), linkPort_(linkPort), speeds_(speeds),
      timings_(timings) {}

TCheckCom::~TCheckCom() {
    worker_.requestTerminate();
    worker_.waitForEnd();
}

void TCheckCom::Resume() {
    // The earlier run must be over before its counters are reset and a new one starts.
    worker_.waitForEnd();
    attempt_ = 0;
    outcome_ = CheckComOutcome::Running;
    worker_.start([this](uint64_t) {
        Execute();
        // Outcome and port are copied here, so the posted call reports the values at the end of
        // this run.
        const CheckComOutcome outcome = outcome_.load();
        const uint8_t port = port_.load();
        worker_.postToUi([this, outcome, port] { owner_.SearchEnded(outcome, port); });
    });
}

void TCheckCom::UpdateProgress() {
    const int32_t attempt = attempt_.load();
    RunOnUiThread([this, attempt] { owner_.UpdateProgress(attempt); });
}

bool TCheckCom::tryPort(uint8_t port, uint8_t speed) {
    const auto link = linkPort_.Setup();
    TCommPortDriver* comm = link->comm;
    if (!comm) return false;
    comm->Disconnect();
    // Speed indexes above br115200 are capped to it.
    comm->SetComPortSpeed(TComPortBaudRate(std::min<int>(speed, br115200)));
    comm->SetComPort(TComPortNumber(port));
    // A port that is missing or taken costs no waiting.
    if (!comm->Connect()) return false;
    events_.ComCheckEvent.reset();
    auto sleep = [&](int ms) {
        if (ms > 0) link->clock.sleepMs(ms);
    };
    sleep(timings_.settleMs);
    comm->ToggleRTS(true);
    sleep(timings_.rtsMs);
    // Ready for the start-up text before DTR falls: the head may answer at once.
    ExpectStartupText(session_, link_);
    PulseDtrReset(*comm, link->clock, timings_.dtrPulseMs, true);
    // On a timeout the port stays connected; the next try's Disconnect closes it first.
    if (!events_.ComCheckEvent.wait(std::chrono::milliseconds(timings_.answerWaitMs))) return false;
    events_.ComCheckEvent.reset();
    return true;
}

void TCheckCom::Execute() {
    outcome_ = CheckComOutcome::Running;
    TCommPortDriver* comm = linkPort_.Setup()->comm;
    for (uint8_t p = 0; p < kPortCount && !worker_.terminateRequested(); ++p) {
        for (int t = 1; t <= 2; ++t) {
            if (worker_.terminateRequested()) break;
            const uint8_t speed = t == 1 ? speeds_.main : speeds_.alt;
            if (tryPort(p, speed)) {
                // The port that answered stays open at the speed that worked.
                port_ = p;
                speed_ = speed;
                outcome_ = CheckComOutcome::Found;
                return;
            }
            // Both speeds of one port report the same count: port index 2 reports 3 after each
            // failed speed.
            attempt_ = p + 1;
            if (worker_.terminateRequested()) break;
            UpdateProgress();
        }
    }
    // A port that did not answer is not left open as if it were the head's.
    if (comm) comm->Disconnect();
    // Cancelled only when termination was asked; a full pass without an answer gives NotFound.
    outcome_ = worker_.terminateRequested() ? CheckComOutcome::Cancelled : CheckComOutcome::NotFound;
}

}  // namespace instrument
