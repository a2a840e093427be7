/*
 * Runs the environment thread. On the card link it reads the six channels one at a time, with a
 * pause of up to 200 ms before each; on the serial link it waits for each environment block from
 * the link. Each complete round is averaged and handed to the user-interface thread for the labels
 * and then the air correction. counts_ is the state shared with other threads, guarded by
 * countsLock_. The thread ends by posting its generation, so the owner can tell a stale end from
 * the current one.
 */
#include "instrument/OdczytMeteo.h"
#include "instrument/LinkPort.h"

#include <mutex>

#include "foundations/SharedGlobals.h"
#include "platform/Sync.h"

namespace instrument {

TOdczytMeteo::TOdczytMeteo(MeteoThreadSink& sink, MeteoThreadSettings& settings, CardExchange cardExchange,
                           LinkEvents& events, const HeadLinkState& link, const LinkPort& linkPort)
    : sink_(sink), settings_(settings), cardExchange_(std::move(cardExchange)), events_(events), link_(link),
      linkPort_(linkPort) {}

// The quit event is set only for a running thread, and waitForEnd keeps the members alive until
// Execute has returned.
TOdczytMeteo::~TOdczytMeteo() {
    worker_.requestTerminate();
    if (worker_.running()) events_.MeteoQuitEvent.set();
    worker_.waitForEnd();
}

void TOdczytMeteo::Terminate() {
    worker_.requestTerminate();
    events_.MeteoQuitEvent.set();
}

uint64_t TOdczytMeteo::Start() {
    return worker_.start([this](uint64_t gen) { Execute(gen); });
}

MeteoWords TOdczytMeteo::MeteoCounts() const {
    std::lock_guard<std::mutex> g(countsLock_);
    return counts_;
}

void TOdczytMeteo::SetCounts(const MeteoWords& raw) {
    std::lock_guard<std::mutex> g(countsLock_);
    counts_ = raw;
}

// With averaging off, the values pass through unchanged and the windows are not fed, so they keep
// their older contents.
void TOdczytMeteo::Average(MeteoWords& raw) {
    if (settings_.averagingOn.load()) averager_.average(raw, settings_.changeThreshold.load());
}

void TOdczytMeteo::Execute(uint64_t generation) {
    events_.MeteoQuitEvent.reset();
    // The thread starts from the last stored counts, so a channel whose card read fails keeps the
    // previous value.
    MeteoWords raw = MeteoCounts();
    for (;;) {
        if (worker_.terminateRequested()) break;
        if (linkPort_.Kind() == LinkKind::Card) {
            bool roundComplete = true;
            for (int c = 0; c < kMeteoChannels; ++c) {
                // A stop in mid-round skips the averaging and the display, so a partial round
                // never reaches the windows.
                if (events_.MeteoStopped.load()) {
                    roundComplete = false;
                    break;
                }
                // The 200 ms pause; a quit signal only cuts it short.
                events_.MeteoQuitEvent.wait(std::chrono::milliseconds(200));
                platform::BinarySemaphore* const card = events_.CardSemaphore.get();
                // With no semaphore, or a failed acquire, the channel is not read, but its old
                // value is still stored and shown.
                if (card && card->acquire()) {
                    std::optional<int32_t> value;
                    try {
                        if (cardExchange_) value = cardExchange_(kMeteoCommandBytes[c]);
                    } catch (...) {
                        value.reset();
                    }
                    card->release();
                    if (value) raw[c] = *value;
                }
                SetCounts(raw);
                const int32_t shown = raw[c];
                RunOnUiThread([&] { sink_.ShowServiceChannel(c, shown); });
            }
            // Only a full round of six readings is averaged and shown.
            if (roundComplete && !events_.MeteoStopped.load()) {
                Average(raw);
                SetCounts(raw);
                // This is checked again after averaging, so a shutdown does not cause one more
                // display update.
                if (worker_.terminateRequested()) break;
                RunOnUiThread([&] {
                    sink_.UpdateMeteoDisplays(raw);
                    sink_.ComputeEdlenFactor();
                });
            }
        } else {
            // Index 0 is the data event. The quit event consumed here is cleared before the loop
            // is left.
            const int which = platform::waitAny({&events_.MeteoDataEvent, &events_.MeteoQuitEvent});
            if (which != 0) {
                events_.MeteoQuitEvent.reset();
                break;
            }
            events_.MeteoDataEvent.reset();
            raw = link_.LoadMeteoRaw();
            SetCounts(raw);
            // The service page gets the block before averaging replaces it with window means.
            RunOnUiThread([&] { sink_.ShowServiceRawValues(raw); });
            Average(raw);
            SetCounts(raw);
            if (!events_.MeteoStopped.load()) RunOnUiThread([&] { sink_.UpdateMeteoDisplays(raw); });
            if (!events_.MeteoStopped.load()) RunOnUiThread([&] { sink_.ComputeEdlenFactor(); });
        }
        // A stop ends the loop after the round, and the thread's end is still reported below.
        if (events_.MeteoStopped.load()) break;
    }
    worker_.postToUi([this, generation] { sink_.MeteoThreadEnded(generation); });
}

}  // namespace instrument
