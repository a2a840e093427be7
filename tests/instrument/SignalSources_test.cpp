/*
 * Tests the measuring-signal sources. SerialSignalSource starts the head's stream with a command
 * byte and reads the level it is given. CardSignalSource sends its command and reads the level
 * only while holding the card semaphore, which it shares with the environment thread.
 * MakeLinkSignalSource chooses the source for the link kind configured on the LinkPort at each
 * call.
 */
#include "instrument/OdczytSygnaluPomiarowego.h"

#include "instrument/LinkPort.h"
#include "platform/Sync.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>

TEST(SignalSources, SerialStartsTheStreamAndCardHoldsTheSemaphore) {
    // Fake command link that records every byte sent; the mutex guards sent because the card
    // source sends from another thread.
    struct Link : ICommandLink {
        std::string sent;
        std::mutex m;
        void SendCommandByte(uint8_t b) override {
            std::lock_guard<std::mutex> l(m);
            sent.push_back(static_cast<char>(b));
        }
        std::recursive_mutex sendLock;  // the recorder's own
        std::recursive_mutex& SendLock() override { return sendLock; }
    } link;
    bool receiving = false;
    // The arguments are the level reader (17), the readiness check (true) and the callback that
    // starts receiving.
    SerialSignalSource serial(link, [] { return 17; }, [] { return true; }, [&] { receiving = true; });
    // Monitoring starts the receiving callback and sends the single byte 'S'.
    serial.BeginMonitoring();
    EXPECT_TRUE(receiving);
    EXPECT_EQ(link.sent, "S");
    EXPECT_EQ(serial.SampleSignalLevel(), 17);

    instrument::LinkEvents events;
    events.CardSemaphore = std::make_unique<platform::BinarySemaphore>();
    platform::BinarySemaphore& sem = *events.CardSemaphore;
    CardSignalSource card(link, [] { return uint8_t(33); }, [] { return false; }, events);
    // Holding the semaphore stands for an environment exchange in progress, so the card sample
    // must block.
    ASSERT_TRUE(sem.acquire());  // the environment thread is inside an exchange
    std::atomic<int> level{-1};
    std::thread t([&] { level = card.SampleSignalLevel(); });
    // After 30 ms the sampler is still blocked, so level keeps its -1.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(level.load(), -1);
    sem.release();
    t.join();
    EXPECT_EQ(level.load(), 33);
    // The card sample appends its own command byte, 0x8F, after the serial 'S'.
    EXPECT_EQ(link.sent, "S\x8F");
    EXPECT_TRUE(sem.acquire(std::chrono::milliseconds(0)));  // released again
}

TEST(SignalSources, LinkSourceFollowsTheChosenLink) {
    const instrument::LinkEvents events;
    instrument::HeadLinkState link;
    instrument::LinkPort linkPort;
    linkPort.Configure({instrument::LinkKind::Serial});
    // Each call builds the source for the kind configured at that moment: the serial source
    // follows readiness and the card source does not.
    EXPECT_TRUE(MakeLinkSignalSource(events, link, linkPort)->FollowsReadiness());
    linkPort.Configure({instrument::LinkKind::Card});
    EXPECT_FALSE(MakeLinkSignalSource(events, link, linkPort)->FollowsReadiness());
}
