/*
 * Runs the signal monitor on a detached worker thread. Each sample is taken from an ISignalSource
 * on the worker and passed, with the head's readiness, to ProcessSignal on the user-interface
 * thread through a blocking hand-off. Counters at namespace scope track the state: g_generation
 * marks the current monitor, g_running counts workers not yet finished, and g_handoffDepth tells
 * Start whether it was called from inside a hand-off. MakeLinkSignalSource picks the serial or
 * card source, which reads the level from the frame parser or the card port.
 */
#include "instrument/OdczytSygnaluPomiarowego.h"

#include "foundations/ProgramMessages.h"
#include "foundations/SharedGlobals.h"
#include "instrument/LinkPort.h"
#include "instrument/SerialFrameParser.h"
#include "platform/Sync.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <thread>

namespace {

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Start increments it, and a worker whose captured generation no longer matches stops.
std::atomic<uint64_t> g_generation{0};
// It is decremented only after execute returns, so it still counts a worker that is in its final
// hand-off.
std::atomic<int> g_running{0};
// Hand-offs of a monitor being run on the user-interface thread right now.
int g_handoffDepth = 0;
// Lives on the user-interface thread for the program's life: a monitor may still post to it
// while the program ends.
QObject* g_context = nullptr;

// Checked before the sample, after it and inside the hand-off, because Start or ProcessSignal can
// change either value while the worker sleeps or waits.
bool alive(uint64_t gen, const instrument::ReadingSession& session) {
    return !session.SignalMonitorStopped.load() && g_generation.load() == gen;
}

// The blocking connection makes the worker wait until fn has run on g_context's thread, so fn can
// capture the worker's locals by reference. The depth counter is raised only while fn runs.
void handOff(const std::function<void()>& fn) {
    QMetaObject::invokeMethod(
        g_context,
        [&fn] {
            ++g_handoffDepth;
            fn();
            --g_handoffDepth;
        },
        Qt::BlockingQueuedConnection);
}

void execute(uint64_t gen, std::shared_ptr<ISignalSource> source, ISignalMonitorSink* sink,
             const instrument::ReadingSession& session) {
    source->BeginMonitoring();
    while (alive(gen, session)) {
        const int level = source->SampleSignalLevel();
        // A level sampled while the monitor was stopped or replaced is discarded.
        if (!alive(gen, session)) break;
        const bool ready = source->HeadReady();
        handOff([&] {
            // When the head is ready, ProcessSignal sets SignalMonitorStopped, which ends the loop
            // at its next check.
            if (!alive(gen, session)) return;
            OdczytSygPomiarowego::ProcessSignal(*sink, level, ready);
            if (source->FollowsReadiness())
                if (ILinkStatusView* k = sink->LinkStatusWindow()) k->SetMeasureEnabled(ready);
        });
    }
    // On the way out, the link status window's measure button is enabled again, unless a newer
    // monitor has started.
    handOff([&] {
        if (g_generation.load() != gen) return;  // a newer monitor owns the button now
        if (ILinkStatusView* k = sink->LinkStatusWindow()) k->SetMeasureEnabled(true);
    });
}

}  // namespace

SerialSignalSource::SerialSignalSource(ICommandLink& link, std::function<int()> storedLevel,
                                       std::function<bool()> headReady,
                                       std::function<void()> startReceiving)
    : link_(link), level_(std::move(storedLevel)), headReady_(std::move(headReady)),
      startReceiving_(std::move(startReceiving)) {}

void SerialSignalSource::BeginMonitoring() {
    if (startReceiving_) startReceiving_();
    link_.SendCommandByte('S');
}

int SerialSignalSource::SampleSignalLevel() {
    // The 30 ms sleep sets the sampling period. The level returned is whatever the frame parser
    // stored last.
    sleepMs(30);
    return level_();
}

CardSignalSource::CardSignalSource(ICommandLink& link, std::function<uint8_t()> readLevelPort,
                                   std::function<bool()> headReady, const instrument::LinkEvents& events)
    : link_(link), readPort_(std::move(readLevelPort)), headReady_(std::move(headReady)), events_(events) {}

int CardSignalSource::SampleSignalLevel() {
    platform::BinarySemaphore* sem = events_.CardSemaphore.get();
    // The command, the 5 ms wait and the port read are done while holding the semaphore, so a card
    // read of the environment thread cannot fall between them.
    if (sem) sem->acquire();
    link_.SendCommandByte(0x8F);
    sleepMs(5);
    const int level = readPort_();
    if (sem) sem->release();
    return level;
}

std::shared_ptr<ISignalSource> MakeLinkSignalSource(const instrument::LinkEvents& events,
                                                    instrument::HeadLinkState& link, instrument::LinkPort& linkPort) {
    // The lambdas hold references to linkPort and link, which must outlive the returned source.
    auto ready = [&linkPort] { return linkPort.HeadReady(); };
    if (linkPort.SerialChosen())
        return std::make_shared<SerialSignalSource>(
            linkPort, [&link] { return int(link.SerialSignalLevel.load()); }, ready,
            [&link] { link.ReceiveState = 1; });
    return std::make_shared<CardSignalSource>(linkPort, [&linkPort] { return linkPort.InPort(0x303); }, ready,
                                              events);
}

// Example with threshold 100: level 99 shows the head-off text and level 100 the warm-up text. The
// start control is hidden either way.
void OdczytSygPomiarowego::ShowWarmUpState(IWarmUpView& view, int level, int threshold) {
    view.SetStartShown(false);
    view.SetLabelShown(true);
    // A level exactly at the threshold counts as warming up.
    view.SetLabelText(Msg(level >= threshold ? "stWygrzewanie" : "stGlowWyl"));
}

void OdczytSygPomiarowego::ProcessSignal(ISignalMonitorSink& sink, int level, bool headReady) {
    instrument::ReadingSession& session = sink.Session();
    // The level is stored on every sample, whether or not a page is waiting.
    session.SignalLevel = level;
    const int threshold = sink.SignalThreshold();
    if (session.WaitingForLaser.load()) {
        const MonitoredPage page = sink.ShownPage();
        const bool waitingPage = page == MonitoredPage::Readout || page == MonitoredPage::Measurement;
        // The service page gets only the sample line, because it is not a waiting page and so gets
        // no warm-up view.
        if (page == MonitoredPage::Service) sink.AppendSignalLine("*" + QString::number(level));
        if (!headReady) {
            IWarmUpView* v = waitingPage ? sink.ShownPageWarmUp() : nullptr;
            // The readout page keeps its label and shows the gauge with the level from the
            // threshold upwards. A measurement page hides its gauge and panel and shows the label
            // instead.
            if (v && page == MonitoredPage::Readout) {
                if (level < threshold) {
                    v->SetGaugeShown(false);
                    v->SetLabelText(Msg("stGlowWyl"));
                } else {
                    v->SetLabelText(Msg("stWygrzewanie"));
                    v->SetGaugeShown(true);
                    v->ShowGaugeLevel(level);
                }
            } else if (v) {
                v->SetGaugeShown(false);
                v->SetPanelShown(false);
                ShowWarmUpState(*v, level, threshold);
            }
        } else {
            if (page == MonitoredPage::Readout)
                if (IWarmUpView* v = sink.ShownPageWarmUp()) v->EnableZeroing();
            if (waitingPage) sink.RunShownPageStart();
            // Once the head is ready, the wait ends and the monitor stops after this hand-off. The
            // link status window is still updated below.
            session.WaitingForLaser = false;
            session.SignalMonitorStopped = true;
        }
    }
    // This runs on every sample, waiting or not.
    ILinkStatusView* k = sink.LinkStatusWindow();
    if (k && k->Shown()) k->UpdateKomunikatySignal(level, threshold);
}

void OdczytSygPomiarowego::Start(std::shared_ptr<ISignalSource> source, ISignalMonitorSink* sink) {
    // The context is created on the first Start, on the user-interface thread, and is never
    // deleted.
    if (!g_context) g_context = new QObject;
    ++g_generation;  // the running monitor, if any, stops at its next check
    // Inside an old monitor's own hand-off it cannot end before we return; its generation
    // already keeps it from changing anything.
    if (g_handoffDepth == 0) WaitForEnd();
    instrument::ReadingSession& session = sink->Session();
    session.SignalMonitorStopped = false;
    // The generation is read after the increment, so this worker is the only one that matches it.
    const uint64_t gen = g_generation.load();
    // It is counted before the thread exists, so Running() is true as soon as Start returns.
    ++g_running;
    // The moved shared pointer keeps the source alive for the worker. The session is captured by
    // reference and must outlive it.
    std::thread([gen, source = std::move(source), sink, &session] {
        execute(gen, source, sink, session);
        --g_running;
    }).detach();
}

bool OdczytSygPomiarowego::Running() { return g_running.load() > 0; }

// Processing events while polling lets a worker that is blocked in a hand-off finish it. Each
// round processes events for at most 5 ms and then sleeps 1 ms.
bool OdczytSygPomiarowego::WaitForEnd(int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (Running()) {
        if (timeoutMs >= 0 && t.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        sleepMs(1);
    }
    return true;
}
