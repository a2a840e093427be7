/*
 * Tests for the two reading threads: the environment thread (TOdczytMeteo) and the measurement
 * reading thread (TOdczyt). Each test builds the shared link events and head state, hands the
 * thread a recording sink double and, for TOdczyt, a scripted link, then drives the thread by
 * setting events or stop flags. The recorders note every sink call and check it arrived on the
 * QCoreApplication thread, so the tests also show that results cross from the worker to the
 * application thread. Start returns a generation number, and the thread's end is reported back to
 * the sink with that number.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <deque>
#include <mutex>
#include <vector>

#include "instrument/OdczytMeteo.h"
#include "instrument/UOdczyt.h"
#include "platform/Sync.h"
#include "instrument/LinkPort.h"
#include "support/InstrumentSinkDoubles.h"

using namespace instrument;
using namespace std::chrono_literals;

namespace {

// True only on the thread that owns the QCoreApplication instance; each recorder folds this into
// allOnUi on every sink call it checks.
bool onUi() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

// Events and semaphore as the link's thread owner makes them, for the length of one test.
struct SharedEvents {
    // Declared before card, so it is built before card's initializer assigns its CardSemaphore.
    LinkEvents events;
    // What the link heard (the status byte's presence in the card's frames, the environment words).
    instrument::HeadLinkState linkState;
    // Bound in the constructor to the semaphore just placed in events.CardSemaphore, so the test
    // and the thread share one semaphore object.
    platform::BinarySemaphore& card;
    // The link the environment thread reads by (the card's or the serial words).
    instrument::LinkPort linkPort;
    // The assignment inside the initializer creates the semaphore and binds the reference to it in
    // a single expression.
    SharedEvents() : card(*(events.CardSemaphore = std::make_unique<platform::BinarySemaphore>())) {}
};

// Records the environment thread's sink calls in arrival order, so a test can check both the
// values passed and the sequence of the calls.
class MeteoRecorder : public testsupport::MeteoThreadSinkDouble {
public:
    // One entry per ShowServiceChannel call, as the pair (channel, raw value).
    std::vector<std::pair<int, int32_t>> channels;
    std::vector<MeteoWords> displays, service;
    // Names of the display and Edlen calls in the order they came, which catches a display
    // arriving after its Edlen step.
    std::vector<std::string> order;
    // Generation numbers passed to MeteoThreadEnded, compared with what Start returned.
    std::vector<uint64_t> ended;
    bool allOnUi = true;
    // When set, the first display raises this flag, so the card round ends after a single pass.
    std::atomic<bool>* stopAfterDisplay = nullptr;  // the environment thread's stop flag, set after a display

    void ShowServiceChannel(int c, int32_t raw) override {
        allOnUi = allOnUi && onUi();
        channels.push_back({c, raw});
    }
    void ShowServiceRawValues(const MeteoWords& w) override { service.push_back(w); }
    void UpdateMeteoDisplays(const MeteoWords& w) override {
        allOnUi = allOnUi && onUi();
        displays.push_back(w);
        order.push_back("display");
        if (stopAfterDisplay) *stopAfterDisplay = true;
    }
    void ComputeEdlenFactor() override {
        allOnUi = allOnUi && onUi();
        order.push_back("edlen");
    }
    void MeteoThreadEnded(uint64_t g) override { ended.push_back(g); }
};

}  // namespace

TEST(ReadingThreads, MeteoSerialBlocksGoThroughTheHandOff) {
    SharedEvents ev;
    ev.linkPort.Configure({LinkKind::Serial});
    MeteoRecorder rec;
    MeteoThreadSettings settings;
    settings.averagingOn = false;
    // The serial run passes no card-exchange function; the card test below passes its fake
    // exchange in this position.
    TOdczytMeteo meteo(rec, settings, nullptr, ev.events, ev.linkState, ev.linkPort);
    // The first Start of this object returns generation 1.
    EXPECT_EQ(meteo.Start(), 1u);

    // The environment words are stored in the shared state before the data event, so the thread
    // finds them when it wakes.
    ev.linkState.StoreMeteoRaw({101, 202, 303, 404, 505, 606});
    ev.events.MeteoDataEvent.set();
    // Each block gives one display followed by one Edlen call, so two entries mean the first block
    // is done before the second is stored.
    ASSERT_TRUE(WaitProcessingEvents([&] { return rec.order.size() == 2; }, 5s));
    ev.linkState.StoreMeteoRaw({111, 222, 333, 444, 555, 666});
    ev.events.MeteoDataEvent.set();
    ASSERT_TRUE(WaitProcessingEvents([&] { return rec.order.size() == 4; }, 5s));
    EXPECT_EQ(rec.order, (std::vector<std::string>{"display", "edlen", "display", "edlen"}));
    EXPECT_EQ(rec.displays[1], (MeteoWords{111, 222, 333, 444, 555, 666}));
    // One raw-values call per block, two blocks in all.
    EXPECT_EQ(rec.service.size(), 2u);
    EXPECT_TRUE(rec.allOnUi);

    // The quit event alone ends the serial thread, which takes the event back.
    ev.events.MeteoQuitEvent.set();
    ASSERT_TRUE(meteo.WaitForEnd(5s));
    ASSERT_TRUE(WaitProcessingEvents([&] { return !rec.ended.empty(); }, 5s));
    EXPECT_EQ(rec.ended, (std::vector<uint64_t>{1}));
    EXPECT_FALSE(ev.events.MeteoQuitEvent.isSet());
}

TEST(ReadingThreads, MeteoCardRoundReadsChannelsInOrderUnderTheSemaphore) {
    SharedEvents ev;
    ev.linkPort.Configure({LinkKind::Card});
    MeteoRecorder rec;
    rec.stopAfterDisplay = &ev.events.MeteoStopped;
    MeteoThreadSettings settings;
    settings.averagingOn = false;
    std::vector<uint8_t> commands;
    bool semaphoreFree = true;
    // Fake card exchange: it logs each command, checks that the semaphore is taken, and answers
    // 1000 plus the command value, except for 0x86.
    TOdczytMeteo meteo(rec, settings, [&](uint8_t cmd) -> std::optional<int32_t> {
        commands.push_back(cmd);
        // acquire(0ms) succeeds only if the semaphore is free. Because the thread must hold it
        // during each exchange, any success here clears semaphoreFree.
        semaphoreFree = semaphoreFree && !ev.card.acquire(0ms);  // held by the thread
        if (cmd == 0x86) return std::nullopt;                     // this channel fails: keeps its value
        return 1000 + cmd;
    }, ev.events, ev.linkState, ev.linkPort);
    meteo.Start();
    // The thread ends by itself because the recorder raises MeteoStopped at the first display.
    ASSERT_TRUE(meteo.WaitForEnd(10s));
    EXPECT_EQ(commands, (std::vector<uint8_t>{0x84, 0x85, 0x86, 0x87, 0x82, 0x83}));
    EXPECT_TRUE(semaphoreFree);
    ASSERT_EQ(rec.displays.size(), 1u);
    // Worked from the fake: 0x84 gives 1000+132=1132, 0x85 gives 1133, 0x86 fails and leaves 0,
    // 0x87 gives 1135, 0x82 gives 1130 and 0x83 gives 1131, in read order.
    EXPECT_EQ(rec.displays[0], (MeteoWords{1132, 1133, 0, 1135, 1130, 1131}));
    ASSERT_EQ(rec.channels.size(), 6u);
    // The fifth read, command 0x82, is shown as channel 4 with 1130.
    EXPECT_EQ(rec.channels[4], (std::pair<int, int32_t>{4, 1130}));
    EXPECT_EQ(rec.order, (std::vector<std::string>{"display", "edlen"}));
    EXPECT_TRUE(rec.allOnUi);
    EXPECT_TRUE(ev.card.acquire(0ms));  // released after every exchange
}

namespace {

// Records the reading thread's sink calls: the samples it handed over, the status levels, drains,
// prepares and end generations.
class ReadingRecorder : public testsupport::ReadingSinkDouble {
public:
    std::vector<int32_t> samples;
    std::vector<int> levels;
    std::vector<uint64_t> ended;
    // Counts of FIFO drains and of serial-reading preparations, used by the serial tests to step
    // through the thread's phases.
    int drains = 0, prepares = 0;
    bool allOnUi = true;
    void PrepareSerialReading() override { ++prepares; }
    void ProcessSample(int32_t raw) override {
        allOnUi = allOnUi && onUi();
        samples.push_back(raw);
    }
    void DrainFifo() override {
        allOnUi = allOnUi && onUi();
        ++drains;
    }
    void ShowStatus(uint8_t level) override { levels.push_back(level); }
    void ReadingEnded(uint64_t g) override { ended.push_back(g); }
};

// Fake link for the reading thread: it serves a byte script, returns fixed stop-check inputs, and
// counts remote-event polls and head-flag resets.
class ScriptedLink : public testsupport::ReadingLinkDouble {
public:
    // Guards bytes, since ReadDataByte runs on the reading thread.
    std::mutex m;
    std::deque<uint8_t> bytes;
    StopCheckInput inputs;
    int resets = 0, remoteAsks = 0;
    bool remote = false;
    std::optional<uint8_t> ReadDataByte() override {
        std::lock_guard<std::mutex> g(m);
        // An empty script answers nothing; in the readout case that is how the card stops
        // answering and the reading ends.
        if (bytes.empty()) return std::nullopt;
        const uint8_t b = bytes.front();
        bytes.pop_front();
        return b;
    }
    StopCheckInput StopInputs() override { return inputs; }
    bool TakeRemoteEvent() override {
        ++remoteAsks;
        return remote;
    }
    void ResetHeadFlags() override { ++resets; }
    // Fixed level; the serial test expects exactly this value as its one status level.
    uint8_t SerialSignalLevel() override { return 77; }
};

// Three ten-byte card frames. The second frame's count and the third frame's level fail their
// checksums, so those parts are dropped.
const std::vector<uint8_t> kFrames = {
    0xAA, 0x33, 0x00, 0x00, 0x00, 0x00, 0x05, 0xFB, 0x40, 0xC0,  // count 5, level 0x40
    0xAA, 0x33, 0x00, 0x00, 0x00, 0x00, 0x06, 0x00, 0x41, 0xBF,  // bad count checksum, level 0x41
    0xAA, 0x33, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x04, 0x42, 0x00,  // count -1, bad level checksum
};

}  // namespace

TEST(ReadingThreads, CardFramesHandOffSamplesAndGauges) {
    struct Case {
        const char* name;
        StopCheckInput inputs;
        size_t samples;
        int32_t reason;
        bool stopped;
        int resets;
    };
    StopCheckInput readout;
    readout.mode = kModeDistanceReadout;
    StopCheckInput beam = readout;
    // Same as readout, with the measuring level reported as lost.
    beam.measureLevelLost = true;
    StopCheckInput idle;
    idle.mode = kModePositioning;
    idle.dataErrorActive = true;
    const Case cases[] = {
        {"readout: runs until the card stops answering", readout, 2, 0, false, 0},
        {"beam lost: ends after the first frame", beam, 1, 2, true, 0},
        {"idle positioning: idle sequence after each frame", idle, 2, 0, false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SharedEvents ev;
        // With the status byte enabled, the frames carry the level byte that ShowStatus reports.
        ev.linkState.StatusByteEnabled = true;
        ReadingRecorder rec;
        ScriptedLink link;
        link.bytes.assign(kFrames.begin(), kFrames.end());
        link.inputs = c.inputs;
        instrument::ReadingSession session;
    TOdczyt reading(rec, link, session, ev.events, ev.linkState);
        // The reported end must carry this same generation.
        const uint64_t gen = reading.Start();
        ASSERT_TRUE(reading.WaitForEnd(5s));
        ASSERT_TRUE(WaitProcessingEvents([&] { return !rec.ended.empty(); }, 5s));
        EXPECT_EQ(rec.ended, (std::vector<uint64_t>{gen}));
        ASSERT_EQ(rec.samples.size(), c.samples);
        // Every case takes the first frame's count of 5. Only the longer runs reach the third
        // frame's count of -1.
        EXPECT_EQ(rec.samples[0], 5);
        if (c.samples > 1) {
            EXPECT_EQ(rec.samples[1], -1);
            // 0x40 and 0x41 come from the first two frames. The third frame's level is dropped by
            // its bad checksum.
            EXPECT_EQ(rec.levels, (std::vector<int>{0x40, 0x41}));
        }
        EXPECT_EQ(session.StopReason.load(), c.reason);
        EXPECT_EQ(session.ReadingStopped.load(), c.stopped);
        // The test expects the idle positioning case to run the idle sequence, which resets the
        // head flags, once after each of the three frames.
        EXPECT_EQ(link.resets, c.resets);
        // Remote events are polled once per frame read: three in readout, one before the beam-lost
        // stop, and none when the idle sequence runs instead.
        EXPECT_EQ(link.remoteAsks, c.resets ? 0 : static_cast<int>(c.samples == 1 ? 1 : 3));
        EXPECT_TRUE(rec.allOnUi);
    }
}

TEST(ReadingThreads, SerialDrainsOnSampleEventAndGenerationsAdvance) {
    SharedEvents ev;
    ReadingRecorder rec;
    ScriptedLink link;
    // Switches the fake to the serial link, where the thread waits on SampleEvent rather than
    // reading bytes.
    link.serial = true;
    link.inputs.mode = kModePositioning;
    link.inputs.measurementRunning = true;
    // A pending remote event makes the thread raise HeadAcceptRequest, checked below.
    link.remote = true;
    instrument::ReadingSession session;
    TOdczyt reading(rec, link, session, ev.events, ev.linkState);
    EXPECT_EQ(reading.Start(), 1u);
    // The thread prepares the serial reading once at the start, before it waits for samples.
    ASSERT_TRUE(WaitProcessingEvents([&] { return rec.prepares == 1; }, 5s));
    ev.events.SampleEvent.set();
    // One SampleEvent gives one drain and one status level, taken from SerialSignalLevel.
    ASSERT_TRUE(WaitProcessingEvents([&] { return rec.levels.size() == 1; }, 5s));
    EXPECT_EQ(rec.drains, 1);
    EXPECT_EQ(rec.levels[0], 77);
    ASSERT_TRUE(WaitProcessingEvents([&] { return session.HeadAcceptRequest.load(); }, 5s));  // the head's key

    // A new start waits for the old thread, which the quit event ends.
    ev.events.ReadQuitEvent.set();
    EXPECT_EQ(reading.Start(), 2u);
    ASSERT_TRUE(WaitProcessingEvents([&] { return rec.prepares == 2; }, 5s));
    ASSERT_TRUE(WaitProcessingEvents([&] { return rec.ended.size() == 1; }, 5s));
    EXPECT_EQ(rec.ended[0], 1u);

    session.ReadingStopped = true;  // a stop request ends it on its next wake-up
    ev.events.SampleEvent.set();
    ASSERT_TRUE(reading.WaitForEnd(5s));
    ASSERT_TRUE(WaitProcessingEvents([&] { return rec.ended.size() == 2; }, 5s));
    EXPECT_EQ(rec.ended[1], 2u);
    // Still the single drain from generation 1. The stopped generation 2 wakes and ends without
    // draining.
    EXPECT_EQ(rec.drains, 1);  // nothing drained once stopping
    EXPECT_TRUE(rec.allOnUi);
}

// A stop that comes without any event (the link lost, a missed wake-up) still ends the serial
// reading: its wait for a sample has a time-out.
TEST(ReadingThreads, SerialWaitForASampleHasATimeOut) {
    // No event is ever set here. The thread must notice ReadingStopped through its own time-out,
    // well within the five seconds given.
    SharedEvents ev;
    ReadingRecorder rec;
    ScriptedLink link;
    link.serial = true;
    link.inputs.mode = kModeDistanceReadout;
    instrument::ReadingSession session;
    TOdczyt reading(rec, link, session, ev.events, ev.linkState);
    reading.Start();
    ASSERT_TRUE(WaitProcessingEvents([&] { return rec.prepares == 1; }, 5s));
    session.ReadingStopped = true;
    ASSERT_TRUE(reading.WaitForEnd(5s));
    ASSERT_TRUE(WaitProcessingEvents([&] { return rec.ended.size() == 1; }, 5s));
}
