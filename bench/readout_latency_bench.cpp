// The live readout fed by the simulated head at 1000 frames a second: how long a frame takes
// from the head to the readout's paint (median and 95th percentile), and the program's CPU time
// per frame (the whole process, the simulated head's threads included; the window's event loop
// sleeps while it waits). The main window runs
// offscreen on the live readout page with the head on a pseudo-terminal as COM1.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

#include "app/dialogs/Stol.h"
#include "app/shell/LinkThreads.h"
#include "app/shell/ProgramStart.h"
#include "app/shell/Unit_glowny.h"
#include "app/shell/Unit_glowny_reading.h"
#include "app/shell/Unit_glowny_loader.h"
#include "app/shell/Unit_glowny_link.h"
#include "foundations/LocaleTable.h"
#include "foundations/SharedGlobals.h"
#include "foundations/widgets/MessageDlg.h"
#include "instrument/LinkPort.h"
#include "instrument/UOdczyt.h"

#include "BenchWindow.h"
#include "instrument/SerialFrameParser.h"
#include "platform/AppPaths.h"
#include "platform/Registry.h"
#include "support/SimHead.h"

namespace {

using Clock = std::chrono::steady_clock;
using testsupport::FrameSpec;

constexpr int kFramesPerIteration = 1000;
constexpr int32_t kFirstCount = 1000;

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

QTemporaryDir& folder() {
    static QTemporaryDir dir(QDir::currentPath() + "/bench-readout-XXXXXX");
    return dir;
}

// Notes the moment the readout paints: the latest count then shown is the session's raw count.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(instrument::ReadingSession& s) : session_(s) {}
    std::vector<Clock::time_point>* sent = nullptr;
    std::vector<double> latenciesMs;
    int32_t lastShown = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::Paint || !sent) return false;
        const int32_t count = session_.RawCount.load();
        const int32_t index = count - kFirstCount;
        if (count > lastShown && index >= 0 && index < int32_t(sent->size()) &&
            (*sent)[size_t(index)] != Clock::time_point{}) {
            latenciesMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - (*sent)[size_t(index)]).count());
            lastShown = count;
        }
        return false;
    }

private:
    instrument::ReadingSession& session_;
};

// One main window for the program, on the live readout with the head's program running.
class Window {
public:
    // Kept to the process's end: the program's own end belongs to no benchmark.
    static Window& get() {
        static Window* w = new Window;
        return *w;
    }
    TMainForm& form() { return *program_.mainForm; }
    testsupport::SimHead& head() { return head_; }

private:
    Window() {
        bench::PrepareOffscreenWindow("readout_latency_bench", folder().path());
        setMessageDlgHook([](const MessageDlgRequest&) { return int(mrOk); });
        TWyborOsi::setExecuteHook([](TWyborOsi&) { return int(QDialog::Rejected); });
        if (!head_.ok()) std::abort();
        head_.attachAsCom(1);
        head_.setAutoReply([](uint8_t c) { return c == 0x88 ? testsupport::Bytes{0x14, 0x1E} : testsupport::Bytes{}; });
        platform::appRegistry().writeString(QString(kSettingsKey) + "\\Service Parameter", "BaudRate", "11");
        program_ = app::StartProgram();
        if (!program_.mainForm) std::abort();
        // The reading and the head's threads still run when the benchmarks end: the process
        // leaves then, without tearing them down under the static objects' destructors.
        std::atexit([] {
            std::fflush(nullptr);
            std::_Exit(0);
        });
        TMainForm& f = *program_.mainForm;
        f.Loader().Timings.serialSettleMs = 10;
        f.Loader().Timings.programTestWaitMs = 3000;
        f.resize(1024, 768);
        f.show();
        pumpUntil("start-up", [&] { return f.Threads().Loader() && !f.Threads().Loader()->Running() && int(f.ShownPage()) == 1; });
        // The live readout, its reading started once the head's frames say it is ready.
        head_.startStreaming(FrameSpec::ready(0));
        f.findChild<QPushButton*>("BitBtnWyswietlacz")->click();
        pumpUntil("reading", [&] { return f.Reading().Thread().Running(); });
        head_.stopStreaming();
    }
    template <class Done>
    static void pumpUntil(const char* what, Done done) {
        QElapsedTimer wait;
        wait.start();
        while (!done()) {
            if (wait.elapsed() > 20000) {
                std::fprintf(stderr, "no %s\n", what);
                std::abort();
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
    }
    testsupport::SimHead head_;
    app::StartedProgram program_;
};

void ReadoutAt1000FramesPerSecond(benchmark::State& state) {
    Window& w = Window::get();
    TMainForm& f = w.form();
    QWidget* display = f.findChild<QWidget*>("DisplayWys");
    if (!display) {
        state.SkipWithError("no readout");
        return;
    }
    // The head sends a frame every millisecond for as long as the benchmark runs (a pause would
    // end the reading through the link's watchdog), each count one more than the last.
    std::vector<Clock::time_point> sent(size_t(kFramesPerIteration) * (state.max_iterations + 2));
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};
    std::thread feeder([&] {
        const Clock::time_point start = Clock::now();
        for (int i = 0; !stop; ++i) {
            std::this_thread::sleep_until(start + std::chrono::microseconds(1000 * i));
            const int n = std::min<int>(i, int(sent.size()) - 1);
            sent[size_t(n)] = Clock::now();
            next = n + 1;
            w.head().sendFrame(FrameSpec::ready(kFirstCount + n));
        }
    });
    PaintWatch watch(f.Threads().Session());
    watch.sent = &sent;
    display->installEventFilter(&watch);
    double cpu = 0;
    int frames = 0;
    for (auto _ : state) {
        const int first = next.load();
        const int last = first + kFramesPerIteration - 1;
        const size_t counted = watch.latenciesMs.size();
        const double cpuBefore = cpuSeconds();
        QElapsedTimer wait;
        wait.start();
        QEventLoop loop;
        QTimer check;
        check.setInterval(5);
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if (watch.lastShown >= kFirstCount + last || wait.elapsed() > 10000) loop.quit();
        });
        check.start();
        loop.exec();
        cpu += cpuSeconds() - cpuBefore;
        frames += next.load() - first;
        if (watch.lastShown < kFirstCount + last) state.SkipWithError("the readout stopped following the head");
        if (qEnvironmentVariableIsSet("BENCH_DEBUG"))
            std::fprintf(stderr, "shown %d of %d, %zu paints\n", watch.lastShown - kFirstCount, last,
                         watch.latenciesMs.size() - counted);
    }
    stop = true;
    feeder.join();
    display->removeEventFilter(&watch);
    std::vector<double> all = watch.latenciesMs;
    std::sort(all.begin(), all.end());
    const auto at = [&](double q) { return all.empty() ? 0.0 : all[size_t(q * double(all.size() - 1))]; };
    state.counters["latency_median_ms"] = at(0.5);
    state.counters["latency_p95_ms"] = at(0.95);
    state.counters["cpu_us_per_frame"] = frames ? cpu * 1e6 / frames : 0.0;
    state.counters["paints"] = double(all.size());
}

BENCHMARK(ReadoutAt1000FramesPerSecond)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
