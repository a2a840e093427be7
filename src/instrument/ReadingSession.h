#pragma once
// The measurement reading's state that the reading thread and the window share: one object,
// owned by the link's thread owner and handed by reference to whoever reads or writes it. What
// both threads touch is atomic; the converted reading and the filter's previous value belong
// to the user-interface thread.
#include <atomic>
#include <cstdint>

#include "instrument/RawConversion.h"

namespace instrument {

struct ReadingSession {
    // A measurement run of the shown page is under way (its start sets it, its end clears it).
    std::atomic<bool> MeasurementRunning{false};
    // The reading thread is told to end (or none runs); its starter clears it.
    std::atomic<bool> ReadingStopped{false};
    // The reading thread's generation: every start of reading takes a new one, so the end of an
    // older thread can tell that it is no longer current and change nothing.
    std::atomic<uint64_t> ReadingThreadGeneration{0};
    // The signal monitor is told to end (or none runs); its start clears it. With ReadingStopped
    // set too, the frame parser takes the head's bytes as replies or text, not as frames.
    std::atomic<bool> SignalMonitorStopped{false};
    // A measuring page waits for the laser: the signal monitor runs the page's logic and, once
    // the head is ready, its start.
    std::atomic<bool> WaitingForLaser{false};
    // The signal level the monitor shows, and whether it fell below the threshold while the link
    // status window was shown (measuring again then waits for the head).
    std::atomic<int32_t> SignalLevel{0};
    std::atomic<bool> HeadWasOff{false};
    // The frame parser takes the head's bytes as the start-up text (else as two-byte replies)
    // while neither a reading nor the signal monitor runs. User-interface thread.
    bool TextLineMode = false;
    // The frame parser hands every byte to the vibration sample reader.
    std::atomic<bool> FftTransfer{false};
    // A velocity run is under way.
    std::atomic<bool> VelocityRunning{false};
    // The recording window's all-samples mode: the reading appends every sample to the velocity
    // collection and counts them.
    std::atomic<bool> RecordingOn{false};
    std::atomic<int32_t> RecordingTicks{0};
    // The two-axis detector's counts of the last XY block.
    std::atomic<int32_t> DetectorX{0}, DetectorY{0};
    // Why the last reading ended (kStopNone while none ended or the status window has shown it).
    std::atomic<StopReasonCode> StopReason{kStopNone};
    // The last raw interferometer count of the reading thread.
    std::atomic<int32_t> RawCount{0};
    // The reflector's motor was started ('w') and not yet stopped ('x'): the end of a reading
    // or of an angular run stops it.
    std::atomic<bool> MotorRunning{false};
    // The head's accept key asks for a point: the stop check sets it, the acceptance takes it.
    std::atomic<bool> HeadAcceptRequest{false};
    // The converted reading, and the filter's previous value (a mode entry clears it).
    double CurrentValue = 0.0;
    double FilterPrevious = 0.0;
};

}  // namespace instrument
