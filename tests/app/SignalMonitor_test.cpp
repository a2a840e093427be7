/*
 * Exercises the signal monitor (OdczytSygPomiarowego) against a scripted signal source and a fake
 * main window. ScriptedSource hands the monitor's worker thread a level and a ready flag per
 * sample, under a mutex, while FakeMainWindow builds named widgets under one root, returns a
 * WarmUpControlsView for the shown page, and records page starts and service-page lines. The
 * threaded tests check warm-up, a single page start on the UI thread, an early stop, and a new
 * monitor replacing an old one. ProcessSignal is also called directly on the test thread to check
 * each page's label, gauge and button handling for one sample. The fixture sets WaitingForLaser
 * before each test; TearDown sets SignalMonitorStopped and waits up to 5 s for the monitor to end
 * before the window goes away.
 */
#include "instrument/OdczytSygnaluPomiarowego.h"

#include "foundations/ProgramMessages.h"
#include "instrument/HeadLinkState.h"
#include "app/shell/WarmUpControls.h"
#include "app/dialogs/Unit_Komunikaty.h"
#include "platform/Sync.h"
#include "instrument/LinkPort.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>
#include "support/InstrumentSinkDoubles.h"

namespace {

// Plays a script of (level, ready) samples; the last one repeats.
class ScriptedSource : public testsupport::SignalSourceDouble {
public:
    // The script must hold at least one pair, because SampleSignalLevel indexes its last entry.
    explicit ScriptedSource(std::vector<std::pair<int, bool>> script) : script_(std::move(script)) {}
    int SampleSignalLevel() override {
        // Slows each sample, so a five-entry script takes at least 10 ms and the polling loops in
        // the tests can see the count between steps.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::lock_guard<std::mutex> l(m_);
        // Clamps the index to the last entry, so the final pair repeats once the script is used
        // up; with 5 entries, sample 5, 6 and so on all read script_[4].
        current_ = script_[std::min(next_, script_.size() - 1)];
        ++next_;
        ++samples;
        return current_.first;
    }
    // Reports the ready flag of the latest sample, so it pairs with the level only when read after
    // SampleSignalLevel; before any sample it gives false.
    bool HeadReady() override {
        std::lock_guard<std::mutex> l(m_);
        return current_.second;
    }
    // Atomic because the test thread polls it while the monitor's thread increments it.
    std::atomic<int> samples{0};

private:
    // Guards next_ and current_, which SampleSignalLevel writes and HeadReady reads.
    std::mutex m_;
    std::vector<std::pair<int, bool>> script_;
    size_t next_ = 0;
    std::pair<int, bool> current_{0, false};
};

// Stands in for the main window as the monitor's sink; every widget is a child of root and is
// found again by its object name.
class FakeMainWindow : public ISignalMonitorSink {
public:
    FakeMainWindow() {
        // These names are the ones ShownPageWarmUp and the tests look up; a name missing here
        // makes get return null.
        for (const char* n : {"Gauge3", "GaugeProsto", "Gauge4", "GaugeFFT"}) add<QProgressBar>(n);
        for (const char* n : {"Label32", "Label26", "LabPoczPredkosc", "LabPoczPK", "Label31"}) add<QLabel>(n);
        for (const char* n : {"ButZerowanieWyniku", "ButtonPozStart", "ButtonStartV", "BStartPK", "FFTPom"})
            add<QPushButton>(n);
        for (const char* n : {"PanelWarProsto", "Panel19"}) add<QWidget>(n);
    }
    template <class T>
    T* add(const char* name) {
        // root is the parent, so each widget is deleted with root.
        auto* w = new T(&root);
        w->setObjectName(name);
        return w;
    }
    template <class T = QWidget>
    T* get(const char* name) { return root.findChild<T*>(name); }
    QString text(const char* name) { return get<QLabel>(name)->text(); }
    // Tests isHidden rather than isVisible, because root is never shown and isVisible would be
    // false for every child.
    bool shown(const char* name) { return !get(name)->isHidden(); }

    MonitoredPage ShownPage() const override { return MonitoredPageOf(page); }
    int SignalThreshold() const override { return threshold; }
    // Builds the view for the shown page, leaving null slots for controls the page lacks, and
    // stores it in the member so the returned pointer stays valid until the next call overwrites
    // it.
    IWarmUpView* ShownPageWarmUp() override {
        switch (page) {
        // Page 2 has no panel or start button; its reset button goes in the fifth slot, which
        // PageLogicWhileWaiting expects to be enabled once the head is ready.
        case 2: view = WarmUpControlsView({get<QProgressBar>("Gauge3"), nullptr, nullptr, get<QLabel>("Label32"), get("ButZerowanieWyniku")}); break;
        case 3: view = WarmUpControlsView({get<QProgressBar>("GaugeProsto"), get("PanelWarProsto"), get("ButtonPozStart"), get<QLabel>("Label26")}); break;
        case 4: view = WarmUpControlsView({get<QProgressBar>("Gauge4"), get("Panel19"), get("ButtonStartV"), get<QLabel>("LabPoczPredkosc")}); break;
        case 5: view = WarmUpControlsView({nullptr, nullptr, get("BStartPK"), get<QLabel>("LabPoczPK")}); break;
        case 9: view = WarmUpControlsView({get<QProgressBar>("GaugeFFT"), nullptr, get("FFTPom"), get<QLabel>("Label31")}); break;
        // Any other page has no warm-up controls.
        default: return nullptr;
        }
        return &view;
    }
    void RunShownPageStart() override {
        starts.push_back(page);
        // Records whether the start ran on the application's main thread, because the monitor
        // samples on a thread of its own.
        startedOnUiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    }
    // Null unless a test wires in a status window.
    ILinkStatusView* LinkStatusWindow() override { return komunikaty; }
    void AppendSignalLine(const QString& line) override { signalLines.push_back(line); }
    instrument::ReadingSession& Session() override { return session; }

    // Shared with the monitor's thread; its flags and level are atomics, read with load in the
    // tests.
    instrument::ReadingSession session;
    QWidget root;
    WarmUpControlsView view;
    // A level at or above threshold counts as warming up and a level below it as head off; see the
    // 9 and 10 samples in PageLogicWhileWaiting.
    int page = 3, threshold = 10;
    std::vector<int> starts;
    std::vector<QString> signalLines;
    bool startedOnUiThread = false;
    TKomunikaty* komunikaty = nullptr;
};

// The link status window's sink over the same session as the monitor's, as the main window's is.
class SharedSessionStatusSink final : public testsupport::QuietKomunikatySink {
public:
    // Holds a reference, so the session must outlive the sink; here it is the window's own
    // session.
    explicit SharedSessionStatusSink(instrument::ReadingSession& s) : shared_(s) {}
    instrument::ReadingSession& Session() override { return shared_; }

private:
    instrument::ReadingSession& shared_;
};

class SignalMonitor : public ::testing::Test {
protected:
    void SetUp() override {
        // The monitor acts on the shown page only while WaitingForLaser is set;
        // WithoutWaitingOnlyTheLinkStatusWindowIsFed clears it to check the other path.
        win.session.WaitingForLaser = true;
    }
    void TearDown() override {
        // Setting the flag only asks the monitor to stop; WaitForEnd then waits for its thread to
        // finish before win is destroyed.
        win.session.SignalMonitorStopped = true;
        OdczytSygPomiarowego::WaitForEnd(5000);
    }
    FakeMainWindow win;
};

}  // namespace

TEST_F(SignalMonitor, WarmsUpThenStartsThePageOnceOnTheUiThread) {
    // Trace: 5 and 5 are below the threshold of 10 (head off), 15 and 15 are warming, and 20 with
    // ready starts page 3 once, after which the monitor ends itself.
    auto source = std::make_shared<ScriptedSource>(std::vector<std::pair<int, bool>>{
        {5, false}, {5, false}, {15, false}, {15, false}, {20, true}});
    OdczytSygPomiarowego::Start(source, &win);
    // The monitor ends on its own after the start, without the stop flag.
    ASSERT_TRUE(OdczytSygPomiarowego::WaitForEnd(5000));
    EXPECT_EQ(win.starts, std::vector<int>{3});
    EXPECT_TRUE(win.startedOnUiThread);
    EXPECT_FALSE(win.session.WaitingForLaser.load());
    EXPECT_TRUE(win.session.SignalMonitorStopped.load());
    // The label keeps the warming message from the last sample before the start.
    EXPECT_EQ(win.text("Label26"), Msg("stWygrzewanie"));
    EXPECT_FALSE(win.shown("ButtonPozStart"));
    EXPECT_FALSE(win.shown("GaugeProsto"));
    // SignalLevel keeps the last level sampled.
    EXPECT_EQ(win.session.SignalLevel.load(), 20);
}

TEST_F(SignalMonitor, StoppingEarlyStartsNothing) {
    // Always 15 and never ready, so the head never becomes ready and only the stop flag can end
    // the monitor.
    auto source = std::make_shared<ScriptedSource>(std::vector<std::pair<int, bool>>{{15, false}});
    OdczytSygPomiarowego::Start(source, &win);
    while (source->samples < 3) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    win.session.SignalMonitorStopped = true;  // what StopReading does
    ASSERT_TRUE(OdczytSygPomiarowego::WaitForEnd(5000));
    EXPECT_TRUE(win.starts.empty());
    // No start happened, so nothing cleared the waiting flag.
    EXPECT_TRUE(win.session.WaitingForLaser.load());
}

TEST_F(SignalMonitor, ANewMonitorEndsTheOldOneFirst) {
    // Never ready, so this monitor would run until something ends it.
    auto first = std::make_shared<ScriptedSource>(std::vector<std::pair<int, bool>>{{15, false}});
    OdczytSygPomiarowego::Start(first, &win);
    while (first->samples < 2) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    win.page = 5;
    auto second = std::make_shared<ScriptedSource>(
        std::vector<std::pair<int, bool>>{{15, false}, {15, false}, {30, true}});
    // Start must end the running monitor before its own sampling begins.
    OdczytSygPomiarowego::Start(second, &win);
    // Read right after Start; if the first monitor were still sampling, its count would grow past
    // this value.
    const int firstSamples = first->samples;
    ASSERT_TRUE(OdczytSygPomiarowego::WaitForEnd(5000));
    EXPECT_EQ(first->samples, firstSamples);  // the old one had ended before the new one began
    // Only the second monitor started anything: page 5, on the third sample (30, ready).
    EXPECT_EQ(win.starts, std::vector<int>{5});
}

TEST_F(SignalMonitor, PageLogicWhileWaiting) {
    struct Case {
        int page;
        const char* start;
        const char* label;
        std::vector<const char*> hidden;
    };
    // For each page: its start button, its status label and the widgets hidden while the head is
    // off.
    const Case cases[] = {
        {3, "ButtonPozStart", "Label26", {"GaugeProsto", "PanelWarProsto"}},
        {4, "ButtonStartV", "LabPoczPredkosc", {"Gauge4", "Panel19"}},
        {5, "BStartPK", "LabPoczPK", {}},
        {9, "FFTPom", "Label31", {"GaugeFFT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        win.page = c.page;
        // Hidden first, so the check below proves ProcessSignal shows it.
        win.get(c.label)->hide();
        // 9 is below the threshold of 10, so this sample counts as head off.
        OdczytSygPomiarowego::ProcessSignal(win, 9, false);
        EXPECT_EQ(win.text(c.label), Msg("stGlowWyl"));
        EXPECT_TRUE(win.shown(c.label));
        EXPECT_FALSE(win.shown(c.start));
        for (const char* h : c.hidden) EXPECT_FALSE(win.shown(h)) << h;
        OdczytSygPomiarowego::ProcessSignal(win, 10, false);  // at the threshold: warming up
        EXPECT_EQ(win.text(c.label), Msg("stWygrzewanie"));
    }

    // On page 2 the gauge is hidden below the threshold and shown, with the level as its value, at
    // or above it.
    win.page = 2;
    OdczytSygPomiarowego::ProcessSignal(win, 4, false);
    EXPECT_FALSE(win.shown("Gauge3"));
    EXPECT_EQ(win.text("Label32"), Msg("stGlowWyl"));
    OdczytSygPomiarowego::ProcessSignal(win, 12, false);
    EXPECT_TRUE(win.shown("Gauge3"));
    EXPECT_EQ(win.get<QProgressBar>("Gauge3")->value(), 12);
    EXPECT_EQ(win.text("Label32"), Msg("stWygrzewanie"));
    win.get("ButZerowanieWyniku")->setEnabled(false);
    // A ready sample enables the reset button and starts page 2.
    OdczytSygPomiarowego::ProcessSignal(win, 12, true);
    EXPECT_TRUE(win.get("ButZerowanieWyniku")->isEnabled());
    EXPECT_EQ(win.starts, std::vector<int>{2});

    // Service page: a line per sample.
    win.session.WaitingForLaser = true;
    // The page 2 start cleared the waiting flag, so the line above sets it again; on page 6 each
    // sample adds a line of "*" followed by the level, 25 samples giving "*0" to "*24".
    win.page = 6;
    for (int i = 0; i < 25; ++i) OdczytSygPomiarowego::ProcessSignal(win, i, false);
    ASSERT_EQ(win.signalLines.size(), 25u);
    EXPECT_EQ(win.signalLines.front(), "*0");
    EXPECT_EQ(win.signalLines.back(), "*24");
}

TEST_F(SignalMonitor, WithoutWaitingOnlyTheLinkStatusWindowIsFed) {
    // The status window reads the same session as the monitor, so HeadWasOff set by ProcessSignal
    // is visible through either.
    SharedSessionStatusSink statusSink(win.session);
    TKomunikaty k(statusSink);
    // A QProgressBar ignores a value outside its range, so 30 needs a range that holds it.
    k.CopyGaugeRange(0, 40);
    k.show();
    win.komunikaty = &k;
    win.session.WaitingForLaser = false;
    win.page = 3;
    OdczytSygPomiarowego::ProcessSignal(win, 30, true);
    EXPECT_TRUE(win.starts.empty());
    // The page's label is never written while not waiting, so it keeps its empty text.
    EXPECT_EQ(win.text("Label26"), "");
    EXPECT_EQ(k.Gauge1->value(), 30);
    OdczytSygPomiarowego::ProcessSignal(win, 2, true);
    // A level of 2 is below the threshold, so the session records that the head was off.
    EXPECT_TRUE(win.session.HeadWasOff.load());
    EXPECT_EQ(k.Label1->text(), Msg("stGlowWyl"));
}
