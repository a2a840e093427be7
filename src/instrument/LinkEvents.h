#pragma once
// The events the link's threads wait on and the card's semaphore. The link's thread owner
// (`LinkThreads`) holds them for the program's life and hands them by reference to the threads
// that wait on them and to what sets them: the frame parser (a sample, an environment frame,
// the port search's and the loader's answers), the watchdog and the window's stop (the quit
// events).
#include <array>
#include <atomic>
#include <memory>

#include "platform/Sync.h"

namespace instrument {

struct LinkEvents {
    LinkEvents() = default;
    LinkEvents(const LinkEvents&) = delete;
    LinkEvents& operator=(const LinkEvents&) = delete;

    platform::ManualResetEvent MeteoDataEvent, MeteoQuitEvent;
    platform::ManualResetEvent SampleEvent, ReadQuitEvent;
    platform::ManualResetEvent ProgramLoadEvent, ComCheckEvent;
    // Made on the card link only, before any thread starts (the reading, environment and
    // signal threads share the card's ports); null on the serial link.
    std::unique_ptr<platform::BinarySemaphore> CardSemaphore;
    // The environment thread is to end (set with its quit event; a start clears it). It lives
    // with the events because every stop sets it together with them.
    std::atomic<bool> MeteoStopped{false};
    // {MeteoDataEvent, MeteoQuitEvent} and {SampleEvent, ReadQuitEvent}, for waiting on either.
    const std::array<platform::ManualResetEvent*, 2> MeteoWaitHandles{&MeteoDataEvent, &MeteoQuitEvent};
    const std::array<platform::ManualResetEvent*, 2> ReadWaitHandles{&SampleEvent, &ReadQuitEvent};
};

}  // namespace instrument
