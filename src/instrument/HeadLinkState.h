#pragma once
// What the link last heard from the head and where its frame parser stands: one object, held by
// the owner of the link's threads and handed by reference to what uses it, which must not
// outlive it. The serial link's frame parser writes it; the card's reading thread stores its flag
// bytes in it; the link's status predicates, the reading, the loader and the service
// panel read it. A field shared between threads is atomic (or behind a lock).
#include <QString>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "instrument/MeteoConversion.h"

namespace instrument {

struct HeadLinkState {
    // Status and flag bytes of the last good frame (bits: see the status predicates).
    std::atomic<uint8_t> HeadStatus{0};
    std::atomic<uint8_t> HeadFlags{0};
    // Mirror of the check box CheckBoxIgnorujZaDuzaPredkosc: "velocity too high" is ignored.
    std::atomic<bool> IgnoreVelocityTooHigh{false};
    // Tick of the last remote accept request of the head.
    std::atomic<uint32_t> RemoteEventTick{0};
    // Parser state: 1 waits for 0xAA, 2..35 frame positions, 1..18 in an FFT block, and the
    // character counter of the start-up text. Worker threads set it (to 1, or to 0 before the
    // start-up text).
    std::atomic<uint8_t> ReceiveState{1};
    // Drop the next position samples (RestartCounting); SkippedSamples counts them.
    std::atomic<bool> SkipSamples{false};
    std::atomic<uint8_t> SkippedSamples{0};
    // Signal-level byte of the last good frame.
    std::atomic<uint8_t> SerialSignalLevel{0};
    // XY block of the last good frame: words 1 and 2 less OffsetX/OffsetY, and the power bytes.
    std::atomic<int32_t> AlignX{0}, AlignY{0};
    std::atomic<uint8_t> DetectorPowerX{0}, DetectorPowerY{0};
    // The last probe reply was accepted.
    std::atomic<bool> ProbeAnswered{false};
    // FFT samples received so far in the current transfer.
    std::atomic<int32_t> FftByteCount{0};
    // The head sends the status byte in its frames (a reading's start turns it on): the card's
    // frame reader and the sample's conversion expect it.
    std::atomic<bool> StatusByteEnabled{false};
    // Ticks of the serial link's watchdog since the last frame (every frame sets it back to 0).
    std::atomic<uint8_t> LinkWatchdogTicks{0};
    // The link failed (no card, no answer to the loader, a lost line) until a start clears it.
    std::atomic<bool> InterfaceError{false};
    // The two-character reply the parser waits for (0 none, 1 the load invitation, 2 the BIOS,
    // 3 the program test, 5 and 6 the service commands' answers) and what has come of it. The
    // user-interface thread's only: the loader hands its changes to it.
    uint8_t PendingReply = 0;
    QString ReplyText;

    // What the head and the parser said, and the link's flags, back to their start values (the
    // check box mirror, the remote event's tick and the environment words are no part of it).
    void Reset();

    // The six words of the last serial environment block. The frame parser stores them, the
    // environment thread copies them; a lock keeps the six together.
    void StoreMeteoRaw(const MeteoWords& words) {
        std::lock_guard<std::mutex> g(meteoRawLock_);
        meteoRaw_ = words;
    }
    MeteoWords LoadMeteoRaw() const {
        std::lock_guard<std::mutex> g(meteoRawLock_);
        return meteoRaw_;
    }

private:
    mutable std::mutex meteoRawLock_;
    MeteoWords meteoRaw_{};
};

}  // namespace instrument
