/*
 * Runs the mode sequences against a recording host with no window. Tests check the command bytes
 * each start, stop and switch sends, and the document fields they change. They also check the page
 * and host actions, and the order in which bytes and actions happen. RecordingHost writes each
 * byte as "b:<c>" and each action as a line of text into one log, so has and indexOf can test both
 * presence and order. Its plain fields hold the values the sequences read and write through
 * references. Each test uses a fresh host, so logs, counters and session flags never carry over.
 */
#include "app/runs/ModeSequences.h"

#include "instrument/HeadLinkState.h"
#include "platform/Sync.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "support/RunViewDoubles.h"

using namespace modes;

namespace {

using Log = std::vector<std::string>;

// The log's line of menu items enabled or disabled by their tags.
std::string tagLine(bool on, const TTagSet& tags) {
    std::string s = on ? "enable" : "disable";
    // Tag indices are written in ascending order; for example, tags 2, 3, 4, 5 and 42 being
    // disabled give "disable 2 3 4 5 42".
    for (size_t t = 0; t < tags.size(); ++t)
        if (tags.test(t)) s += " " + std::to_string(t);
    return s;
}

// Builds the log line expected when the given tags are enabled.
std::string enabled(std::initializer_list<MenuTag> tags) { return tagLine(true, TagSet(tags)); }

// The pages' views, writing what they are asked into the host's log.
class ReadoutRecorder final : public ReadoutPageView {
public:
    explicit ReadoutRecorder(Log& log) : log_(log) {}
    // Returned as the alignment tick; the distance display test sets it.
    bool alignment = false;
    // Views are kept whole, not logged, so tests can inspect their captions, labels and decimals.
    std::vector<ReadoutView> views;
    void ShowReadoutPage(int p) override { log_.push_back("readout page " + std::to_string(p)); }
    bool AlignmentChecked() const override { return alignment; }
    void ShowReadoutView(const ReadoutView& v) override { views.push_back(v); }
    void EnableSwitches() override { log_.push_back("readout switches"); }
    void ShowHeadOff(const QString&) override { log_.push_back("head off"); }
    void ShowInterfaceError() override { log_.push_back("interface error"); }
    void ShowAxisCaption(const QString& c) override { log_.push_back("axis " + c.toStdString()); }

private:
    Log& log_;
};

class PositioningRecorder final : public PositioningPageView {
public:
    explicit PositioningRecorder(Log& log) : log_(log) {}
    void ShowPositioningReadouts(bool target, bool table) override {
        log_.push_back(std::string("positioning readouts") + (target ? " +target" : "") + (table ? " +table" : ""));
    }
    void HidePositioningReadouts() override { log_.push_back("positioning readouts hidden"); }
    void ShowStraightnessReadouts() override { log_.push_back("straightness readouts"); }
    void HideStraightnessGauge() override { log_.push_back("straightness gauge hidden"); }
    void ShowStartButton() override { log_.push_back("run start button"); }
    void EnableStart() override { log_.push_back("run start enabled"); }
    void ShowAcceptButton(bool on) override { log_.push_back(on ? "accept button" : "no accept button"); }
    void ShowAutomaticAcceptance(bool on) override {
        log_.push_back(on ? "automatic acceptance" : "manual acceptance");
    }

private:
    Log& log_;
};

class VelocityRecorder final : public VelocityPageView {
public:
    explicit VelocityRecorder(Log& log) : log_(log) {}
    void ShowStartControls() override { log_.push_back("velocity start"); }

private:
    Log& log_;
};

class AngularRecorder final : public AngularPageView {
public:
    explicit AngularRecorder(Log& log) : log_(log) {}
    void ShowAngleReadouts(bool total) override { log_.push_back(total ? "angle readouts +total" : "angle readouts"); }
    void HideAngleReadouts() override { log_.push_back("angle readouts hidden"); }
    void ShowStartControls() override { log_.push_back("angular start"); }

private:
    Log& log_;
};

class VibrationRecorder final : public VibrationPageView {
public:
    explicit VibrationRecorder(Log& log) : log_(log) {}
    void ShowStartControls() override { log_.push_back("vibration start"); }

private:
    Log& log_;
};

// Records every byte and every host and page action in one log, in order.
class RecordingHost : public testsupport::ModeHostDouble {
public:
    RecordingHost() { session.ReadingStopped = true; }  // no reading thread runs yet
    std::string sent;                // the command bytes only
    Log log;                         // bytes as "b:<c>" plus actions
    // Default document values; each test sets the ones its sequence reads.
    uint8_t mode = 10, lengthUnit = 0, velocityUnit = 0, axis = 0;
    PrecisionTable precision{};
    // The link is serial by default and the head is not ready unless a test says so.
    bool resButton = false, res10 = false, serial = true, headReady = false;
    // The page starts at 2, which the key tests below treat as the live readout.
    int method = 0, page = 2;
    int threads = 0;
    uint64_t lastGeneration = 0;
    MenuTicks ticks;
    // All page recorders share the host's log, so their actions interleave with the bytes in true
    // order.
    ReadoutRecorder readout{log};
    PositioningRecorder linear{log};
    VelocityRecorder velocity{log};
    AngularRecorder angular{log};
    VibrationRecorder vibration{log};

    // Each byte goes both to sent, for comparing whole sequences, and to the log, for ordering
    // against actions.
    void SendCommandByte(uint8_t b) override {
        sent.push_back(static_cast<char>(b));
        log.push_back(std::string("b:") + static_cast<char>(b));
    }
    uint8_t& MeasurementModeField() override { return mode; }
    PrecisionTable& DisplayPrecisionField() override { return precision; }
    uint8_t& DisplayLengthUnitField() override { return lengthUnit; }
    uint8_t& DisplayVelocityUnitField() override { return velocityUnit; }
    uint8_t& MeasuredAxisField() override { return axis; }
    bool ResolutionButtonVisible() const override { return resButton; }
    bool Resolution10() const override { return res10; }
    int StraightnessMethod() const override { return method; }
    int MainPage() const override { return page; }
    bool HeadReady() override { return headReady; }
    // The chosen link's own differences, the bytes recorded here.
    std::shared_ptr<instrument::HeadLink> Link() const override {
        // A new link is made on each call from the serial flag, so changing the flag between calls
        // takes effect.
        return instrument::MakeHeadLink({serial ? instrument::LinkKind::Serial : instrument::LinkKind::Card});
    }
    // Counts the threads, keeps the last generation, and logs "thread" so tests can place the
    // thread start among the bytes.
    void CreateReadingThread(uint64_t g) override {
        ++threads;
        lastGeneration = g;
        log.push_back("thread");
    }
    void StartSignalMonitor() override { log.push_back("monitor"); }
    void RestartMeteoReading() override { log.push_back("meteo"); }
    // Only logs, so tests never wait and can still see where the pause falls.
    void Sleep(int ms) override { log.push_back("sleep " + std::to_string(ms)); }
    void ClearFifo() override { log.push_back("fifo"); }
    void ResetSampleSkip() override { log.push_back("skip"); }
    void SetHeadStatusBits(uint8_t m) override { log.push_back("status|" + std::to_string(m)); }
    void SetHeadFlags(uint8_t f) override { log.push_back("flags=" + std::to_string(f)); }
    void SetLinkWatchdogEnabled(bool on) override { log.push_back(on ? "watchdog on" : "watchdog off"); }
    void ShowMainPage(int p) override { log.push_back("page " + std::to_string(p)); }
    void SetWindowCaption(const QString& c) override { log.push_back("caption " + c.toStdString()); }
    void HideTopLevelMenus() override { log.push_back("menus hidden"); }
    void EnableMenuItemsByTag(const TTagSet& tags, bool on) override { log.push_back(tagLine(on, tags)); }
    MenuTicks Ticks() const override { return ticks; }
    void EnableStartCommand() override { log.push_back("Start1 enabled"); }
    ReadoutPageView& Readout() override { return readout; }
    PositioningPageView& Linear() override { return linear; }
    VelocityPageView& Velocity() override { return velocity; }
    AngularPageView& Angular() override { return angular; }
    VibrationPageView& Vibration() override { return vibration; }

    bool has(const std::string& s) const { return std::find(log.begin(), log.end(), s) != log.end(); }
    // Returns log.size() when the entry is absent, which sorts after every present entry.
    size_t indexOf(const std::string& s) const { return std::find(log.begin(), log.end(), s) - log.begin(); }
};

// Builds a string from ints, so bytes above 0x7F such as 0x89 can sit among plain characters.
std::string bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list) s.push_back(static_cast<char>(b));
    return s;
}

class ModeSequences : public ::testing::Test {
protected:
    void SetUp() override {
    }
    RecordingHost h;
    // Aliases to the host's quit events, which the stop test checks.
    platform::ManualResetEvent& readQuit = h.events.ReadQuitEvent;
    platform::ManualResetEvent& meteoQuit = h.events.MeteoQuitEvent;
};

}  // namespace

TEST(ModeResolution, ByteAndDecimalTables) {
    // 'e' comes only when the button is visible and 10 nm is checked; every other case gives 'f'.
    EXPECT_EQ(ResolutionByte(true, true), 'e');
    EXPECT_EQ(ResolutionByte(true, false), 'f');
    EXPECT_EQ(ResolutionByte(false, true), 'f');  // hidden button: 10 nm is not offered
    EXPECT_EQ(ResolutionByte(false, false), 'f');
    // Each entry of the 'f' table is one less than in the 'e' table, except the ninth, which is 0
    // in both; for example, 6 becomes 5 and 2 becomes 1.
    EXPECT_EQ(PrecisionTableFor('e'), (PrecisionTable{6, 3, 5, 2, 7, 4, 5, 4, 0, 2}));
    EXPECT_EQ(PrecisionTableFor('f'), (PrecisionTable{5, 2, 4, 1, 6, 3, 4, 3, 0, 1}));
}

TEST_F(ModeSequences, StartRoutinesSendTheirBytesThenStartReadingOnce) {
    struct Case {
        const char* name;
        StartRoutine routine;
        uint8_t mode;
        bool resButton, res10;
        int method;
        std::string expected;
        uint8_t modeAfter;
    };
    // Every start routine ends with these three bytes when reading is stopped.
    const std::string R = bytes({'R', 0x89, 'S'});
    // For a linear start, the sixth byte follows ResolutionByte. Straightness with method 1 adds
    // "e" and flatness with method 2 adds "X" after R; positioning adds nothing whatever the
    // method. The display routine also moves the mode from 2 to 6.
    const Case cases[] = {
        {"positioning 10 nm", StartRoutine::Linear, 0, true, true, 0,
         bytes({':', '8', '7', '5', '2', 'e', '[', 'W', 0x8C, '8', 'L', 'X'}) + R, 0},
        {"positioning, button hidden", StartRoutine::Linear, 0, false, true, 0,
         bytes({':', '8', '7', '5', '2', 'f', '[', 'W', 0x8C, '8', 'L', 'X'}) + R, 0},
        {"straightness method 1", StartRoutine::Linear, 2, true, false, 1,
         bytes({':', '8', '7', '5', '2', 'f', '[', 'W', 0x8C, '8', 'L', 'X'}) + R + "e", 2},
        {"flatness method 2", StartRoutine::Linear, 3, false, false, 2,
         bytes({':', '8', '7', '5', '2', 'f', '[', 'W', 0x8C, '8', 'L', 'X'}) + R + "X", 3},
        {"positioning ignores the method", StartRoutine::Linear, 0, false, false, 2,
         bytes({':', '8', '7', '5', '2', 'f', '[', 'W', 0x8C, '8', 'L', 'X'}) + R, 0},
        {"velocity", StartRoutine::Velocity, 1, true, true, 0, bytes({':', 'e', '3', '6'}) + R, 1},
        {"display", StartRoutine::Display, 2, false, false, 0,
         bytes({':', '8', '2', 'f', '[', 0x8C, 'W', '5', '2', '8', 'X'}) + R, 6},
        {"angular", StartRoutine::Angular, 4, true, true, 0,
         bytes({':', '8', '7', '5', '2', 'e', '[', 'W', 0x8C, '8', 'L'}) + R, 4},
        {"vibration", StartRoutine::Fft, 5, false, true, 0,
         bytes({':', '8', '7', '5', '2', 'f', '[', 'W', 0x8C, '8', 'L'}) + R, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingHost host;
        host.mode = c.mode;
        host.resButton = c.resButton;
        host.res10 = c.res10;
        host.method = c.method;
        host.session.ReadingStopped = true;
        // Cleared first, so the check below shows the routine sets it again.
        host.link.StatusByteEnabled = false;
        RunStartRoutine(host, c.routine);
        EXPECT_EQ(host.sent, c.expected);
        EXPECT_EQ(host.mode, c.modeAfter);
        EXPECT_EQ(host.threads, 1);
        EXPECT_FALSE(host.session.ReadingStopped.load());
        EXPECT_TRUE(host.link.StatusByteEnabled.load());
        // The thread is made after 'R' 0x89 'S', never before.
        EXPECT_GT(host.indexOf("thread"), host.indexOf("b:S"));
        // The serial watchdog restarts on every page but the live readout.
        EXPECT_EQ(host.has("watchdog on"), c.routine != StartRoutine::Display);
    }
}

TEST_F(ModeSequences, StartWhileReadingRunsSendsModeBytesOnlyAndNoSecondThread) {
    h.session.ReadingStopped = false;
    h.mode = 1;
    // With reading already running, only the velocity mode bytes are sent: no R 0x89 S and no
    // thread. The hidden resolution button gives 'f'.
    StartVelocityReading(h);
    EXPECT_EQ(h.sent, bytes({':', 'f', '3', '6'}));
    EXPECT_EQ(h.threads, 0);
}

TEST_F(ModeSequences, CardLinkHasNoWatchdog) {
    h.serial = false;
    StartAngularReading(h);
    EXPECT_EQ(h.threads, 1);
    // The thread gets the same generation the session now holds.
    EXPECT_EQ(h.lastGeneration, h.session.ReadingThreadGeneration.load());
    const uint64_t first = h.lastGeneration;
    // The first start cleared the flag; setting it again makes the second start make a thread
    // rather than only send bytes.
    h.session.ReadingStopped = true;
    StartAngularReading(h);
    EXPECT_GT(h.lastGeneration, first);  // every start takes a new generation
    EXPECT_FALSE(h.has("watchdog on"));
}

TEST_F(ModeSequences, StopReadingSetsFlagsSignalsEventsAndWaits) {
    h.session.ReadingStopped = false;
    h.events.MeteoStopped = false;
    h.session.SignalMonitorStopped = false;
    // Stopping sets all three stopped flags and both quit events, sends nothing, and makes exactly
    // one pause of 200.
    StopReading(h);
    EXPECT_TRUE(h.session.ReadingStopped.load());
    EXPECT_TRUE(h.events.MeteoStopped.load());
    EXPECT_TRUE(h.session.SignalMonitorStopped.load());
    EXPECT_TRUE(readQuit.isSet());
    EXPECT_TRUE(meteoQuit.isSet());
    EXPECT_EQ(h.log, std::vector<std::string>{"sleep 200"});
    EXPECT_TRUE(h.sent.empty());
}

TEST_F(ModeSequences, ResetHeadFlagsAndRestartCountingPerLink) {
    ResetHeadFlags(h);
    // ResetHeadFlags sends F=?A, ORs 24 into the status bits and sets the flags to 0.
    EXPECT_EQ(h.sent, "F=?A");
    EXPECT_TRUE(h.has("status|24"));
    EXPECT_TRUE(h.has("flags=0"));

    RecordingHost serial;
    serial.session.FilterPrevious = 5.0;
    // On the serial link, counting restarts with skip, 0x89, S and a cleared FIFO, and the
    // filter's previous value goes from 5.0 to 0.0.
    RestartCounting(serial);
    EXPECT_EQ(serial.log, (std::vector<std::string>{"skip", "b:\x89", "b:S", "fifo"}));
    EXPECT_EQ(serial.session.FilterPrevious, 0.0);

    RecordingHost card;
    card.serial = false;
    RestartCounting(card);
    // On the card link, R and a 200 pause come before 0x89 S, and the FIFO is not cleared.
    EXPECT_EQ(card.log, (std::vector<std::string>{"skip", "b:R", "sleep 200", "b:\x89", "b:S"}));
}

TEST_F(ModeSequences, ReturnsToTheMainMenu) {
    // The plain return sets stop reason 21, stops reading, sends "YR", pauses before showing page
    // 1 and turns the watchdog off.
    ReturnToMainMenu(h);
    EXPECT_EQ(h.session.StopReason.load(), 21);
    EXPECT_TRUE(h.session.ReadingStopped.load());
    EXPECT_EQ(h.sent, "YR");
    EXPECT_LT(h.indexOf("sleep 200"), h.indexOf("page 1"));
    EXPECT_TRUE(h.has("watchdog off"));

    RecordingHost v;
    // The velocity return uses stop reason 20, sends only R, and disables menu tags 2, 3, 4, 5 and
    // 42 before showing page 1.
    ReturnToMainMenuFromVelocity(v);
    EXPECT_EQ(v.session.StopReason.load(), 20);
    EXPECT_EQ(v.sent, "R");
    EXPECT_TRUE(v.has("disable 2 3 4 5 42"));
    EXPECT_TRUE(v.has("page 1"));
    EXPECT_EQ(MainMenuCaption(), QString::fromUtf8("Veldrasta - Menu Główne"));
}

TEST_F(ModeSequences, TypeButtonCyclesKindsWithBytesAndDecimals) {
    h.mode = 6;
    // The cycle starts from distance (mode 6) with the 'e' table.
    h.precision = PrecisionTableFor('e');
    struct Step {
        std::string bytes;
        uint8_t mode;
        int decimals;
        QString caption;
    };
    // Each click moves to the next kind, 6 to 7 to 8 to 9 and back to 6, sending its own bytes.
    // The last step sends 'f' and leaves the precision table switched to 'f' and the length unit
    // at 0.
    const Step steps[] = {
        {"36", 7, 4, QString::fromUtf8("Prędkość")},
        {bytes({0x8C, '7', '2'}), 8, 2, QString::fromUtf8("Kąt")},
        {bytes({'e', 0x8C, '2'}), 9, 2, "Wollaston"},
        {bytes({'f', 0x8C}), 6, 5, "Dystans"},  // back to distance in mm at 100 nm
    };
    for (const Step& s : steps) {
        h.sent.clear();
        ReadoutView v = ButtonTypPomiaruClick(h);
        EXPECT_EQ(h.sent, s.bytes);
        EXPECT_EQ(h.mode, s.mode);
        EXPECT_EQ(v.Decimals, s.decimals);
        EXPECT_EQ(v.TypeCaption, s.caption);
    }
    EXPECT_EQ(h.precision, PrecisionTableFor('f'));
    EXPECT_EQ(h.lengthUnit, 0);
}

TEST_F(ModeSequences, DistanceDisplayInInchAndTheAlignmentByte) {
    // Inch units, alignment ticked, page 2 and 10 nm give e 0x8C X, length unit 4 shown as "in"
    // with 5 decimals, no photo and a cleared FIFO.
    h.values.LengthUnit = 1;
    h.readout.alignment = true;
    h.page = 2;
    h.resButton = h.res10 = true;
    ReadoutView v = SetDistanceDisplay(h);
    EXPECT_EQ(h.sent, bytes({'e', 0x8C, 'X'}));
    EXPECT_EQ(h.lengthUnit, 4);
    EXPECT_EQ(v.LengthLabel, "in");
    EXPECT_EQ(v.Decimals, 5);
    EXPECT_EQ(v.PhotoShown, false);
    EXPECT_TRUE(h.has("fifo"));
}

TEST_F(ModeSequences, UnitButtonSteps) {
    struct Case { int inch; uint8_t mode, before, after; int decimals; QString label; };
    const PrecisionTable p = PrecisionTableFor('f');
    // Metric length toggles unit 0 and 1. Inch length goes 0 to 5, then 5 and 4 swap. Metric
    // velocity cycles 0, 1, 2 and back to 0. Inch velocity goes 0 to 5 to 4. Each case starts from
    // the 'f' table.
    const Case cases[] = {
        {0, 6, 0, 1, 2, QString::fromUtf8("µm")},
        {0, 6, 1, 0, 5, "mm"},
        {1, 6, 0, 5, 1, "mils"},  // from 0 in inch mode: mils
        {1, 6, 5, 4, 4, "in"},
        {1, 0, 4, 5, 1, "mils"},
        {0, 7, 0, 1, 6, "m/s"},
        {0, 7, 1, 2, 5, "m/min"},  // one decimal less than m/s
        {0, 7, 2, 0, 3, "mm/s"},
        {1, 7, 0, 5, 3, "in/min"},
        {1, 7, 5, 4, 4, "in/s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mode) << " " << int(c.before));
        h.values.LengthUnit = c.inch;
        h.mode = c.mode;
        h.precision = p;
        (c.mode == 7 ? h.velocityUnit : h.lengthUnit) = c.before;
        ReadoutView v = SpeedButton1Click(h);
        EXPECT_EQ(c.mode == 7 ? h.velocityUnit : h.lengthUnit, c.after);
        EXPECT_EQ(v.Decimals, c.decimals);
        EXPECT_EQ(c.mode == 7 ? v.VelocityLabel : v.LengthLabel, c.label);
    }
    h.mode = 8;
    // In mode 8 the click returns -1 decimals.
    EXPECT_EQ(SpeedButton1Click(h).Decimals, -1);  // angle has no unit switch
}

TEST_F(ModeSequences, AxisSignAndKeys) {
    // The axis cycles Y, Z, X, so three clicks bring the field back to 0.
    EXPECT_EQ(ButtonOsClick(h), QString::fromUtf8("Oś Y"));
    EXPECT_EQ(ButtonOsClick(h), QString::fromUtf8("Oś Z"));
    EXPECT_EQ(ButtonOsClick(h), QString::fromUtf8("Oś X"));
    EXPECT_EQ(h.axis, 0);
    EXPECT_EQ(ToggleSignCaption("+"), "-");
    EXPECT_EQ(ToggleSignCaption("-"), "+");

    // Esc maps each page to an action, and none of these pages sends any byte.
    const std::pair<int, EscAction> esc[] = {
        {0, EscAction::CloseMainWindow}, {1, EscAction::CloseMainWindow},
        {3, EscAction::LeaveMeasurementPage}, {4, EscAction::ReturnFromVelocity}, {5, EscAction::LeaveMeasurementPage},
        {6, EscAction::LeaveServicePanel}, {7, EscAction::None}, {8, EscAction::LeaveFlatnessPage}};
    for (auto [page, action] : esc) {
        h.page = page;
        EXPECT_EQ(FormKeyDown(h, kKeyEscape), action) << page;
    }
    EXPECT_TRUE(h.sent.empty());

    h.page = 2;  // Esc on the live readout goes back to the menu itself
    // On page 2, Esc returns to the menu itself, sending "YR" and reporting no action.
    EXPECT_EQ(FormKeyDown(h, kKeyEscape), EscAction::None);
    EXPECT_EQ(h.sent, "YR");
    h.sent.clear();
    // R on page 2 restarts counting with 0x89 S.
    FormKeyDown(h, kKeyR);
    EXPECT_EQ(h.sent, bytes({0x89, 'S'}));
    h.sent.clear();
    h.page = 3;
    FormKeyDown(h, kKeyR);  // R only restarts on the live readout
    EXPECT_TRUE(h.sent.empty());
}

TEST_F(ModeSequences, LiveReadoutEntry) {
    // Head ready on the serial link: the readout starts at once.
    h.headReady = true;
    BitBtnWyswietlaczClick(h);
    // The entry sends F?75f 0x8C and then exactly the display start routine's bytes, ending with R
    // 0x89 S. It restarts meteo and the watchdog, and no monitor is needed.
    EXPECT_EQ(h.sent, bytes({'F', '?', '7', '5', 'f', 0x8C, ':', '8', '2', 'f', '[', 0x8C, 'W', '5',
                             '2', '8', 'X', 'R', 0x89, 'S'}));
    EXPECT_EQ(h.mode, 6);
    EXPECT_FALSE(h.has("monitor"));
    EXPECT_TRUE(h.has("meteo"));
    EXPECT_TRUE(h.has("watchdog on"));

    // Head off on the card: 'R' first, then the monitor waits for the head.
    RecordingHost card;
    card.serial = false;
    card.session.WaitingForLaser = false;
    card.session.ReadingStopped = true;
    BitBtnWyswietlaczClick(card);
    // On the card with the head off, R goes first and then only the entry's prefix. The monitor
    // starts while no thread or watchdog does.
    EXPECT_EQ(card.sent, bytes({'R', 'F', '?', '7', '5', 'f', 0x8C}));
    EXPECT_TRUE(card.has("head off"));
    EXPECT_TRUE(card.has("monitor"));
    EXPECT_TRUE(card.session.WaitingForLaser.load());  // else the monitor would never start the readout
    EXPECT_EQ(card.threads, 0);
    EXPECT_FALSE(card.has("watchdog on"));

    // Interface error: the message page and nothing sent.
    RecordingHost broken;
    broken.link.InterfaceError = true;
    // An interface error shows its message and sends nothing, and meteo is not restarted.
    BitBtnWyswietlaczClick(broken);
    EXPECT_TRUE(broken.sent.empty());
    EXPECT_TRUE(broken.has("interface error"));
    EXPECT_FALSE(broken.has("meteo"));
}

TEST_F(ModeSequences, EachStartShowsItsPageReadyBeforeItsBytes) {
    struct Case {
        const char* name;
        StartRoutine routine;
        uint8_t mode;
        IModeHost::MenuTicks ticks;
        // Every listed action must come before the first ':' byte, which opens each routine's
        // bytes.
        std::vector<std::string> shown;  // all before the first byte
        std::vector<std::string> notShown;
    };
    IModeHost::MenuTicks targetAndManual;
    targetAndManual.TargetValue = targetAndManual.ManualAccept = true;
    IModeHost::MenuTicks automatic;
    automatic.AutomaticAccept = true;
    IModeHost::MenuTicks totalAngle;
    totalAngle.TotalAngle = true;
    // Velocity never enables the run start, vibration and display never enable Start1, and
    // positioning without ticks shows its readouts without the target.
    const Case cases[] = {
        {"positioning", StartRoutine::Linear, 0, targetAndManual,
         {"positioning readouts +target", enabled({MenuTag::MenuItemWartosczadana, MenuTag::MenuItemTabelkaOdchylek}), "straightness gauge hidden", "run start button",
          "run start enabled", "Start1 enabled"},
         {"straightness readouts"}},
        {"positioning, no ticks", StartRoutine::Linear, 0, {}, {"positioning readouts", "run start enabled"}, {}},
        {"straightness", StartRoutine::Linear, 2, automatic,
         {"straightness readouts", "run start button", "run start enabled", "Start1 enabled"},
         {"straightness gauge hidden", "positioning readouts"}},
        {"velocity", StartRoutine::Velocity, 1, {}, {"velocity start", "run start button", "Start1 enabled"},
         {"run start enabled"}},
        {"angular", StartRoutine::Angular, 4, totalAngle,
         {"angle readouts +total", enabled({MenuTag::MenuItemKatCalkowity}), "angular start", "Start1 enabled"}, {}},
        {"vibration", StartRoutine::Fft, 5, {}, {"vibration start"}, {"Start1 enabled"}},
        {"display", StartRoutine::Display, 2, {}, {"readout page 0"}, {"Start1 enabled"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingHost host;
        host.mode = c.mode;
        host.ticks = c.ticks;
        host.session.ReadingStopped = true;
        RunStartRoutine(host, c.routine);
        for (const std::string& s : c.shown) {
            EXPECT_TRUE(host.has(s)) << s;
            EXPECT_LT(host.indexOf(s), host.indexOf("b::")) << s;
        }
        for (const std::string& s : c.notShown) EXPECT_FALSE(host.has(s)) << s;
    }
}

TEST_F(ModeSequences, LinearStartEndsWithTheAcceptanceTheMenuChose) {
    struct Case { uint8_t mode; bool manual, automatic; std::vector<std::string> expected; };
    const Case cases[] = {
        {0, true, false, {"accept button"}},
        {0, false, true, {"no accept button"}},
        {2, false, true, {"automatic acceptance"}},
        {3, true, false, {"manual acceptance"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        RecordingHost host;
        host.mode = c.mode;
        host.ticks.ManualAccept = c.manual;
        host.ticks.AutomaticAccept = c.automatic;
        host.session.ReadingStopped = true;
        StartLinearReading(host);
        std::vector<std::string> acceptance;
        // Only lines after the thread start count, so the check covers how the start ends, not
        // what it showed earlier.
        for (size_t i = host.indexOf("thread"); i < host.log.size(); ++i)
            if (host.log[i].find("accept") != std::string::npos) acceptance.push_back(host.log[i]);
        EXPECT_EQ(acceptance, c.expected);
    }
}

TEST_F(ModeSequences, ReadoutSwitchesShowOnTheReadoutPageAndEscReturnsToTheMenu) {
    h.mode = 6;
    h.precision = PrecisionTableFor('f');
    // From distance with the 'f' table the click gives velocity at 3 decimals, against 4 with the
    // 'e' table in the cycle test, and hands one view to the readout page.
    ButtonTypPomiaruClick(h);
    ASSERT_EQ(h.readout.views.size(), 1u);
    const ReadoutView& v = h.readout.views[0];
    EXPECT_EQ(v.TypeCaption, QString::fromUtf8("Prędkość"));
    EXPECT_EQ(v.VelocityLabel, "mm/s");
    EXPECT_EQ(v.LengthLabelShown, false);
    EXPECT_EQ(v.VelocityLabelShown, true);
    EXPECT_EQ(v.Decimals, 3);

    ButtonOsClick(h);
    EXPECT_TRUE(h.has("axis Oś Y"));

    h.log.clear();
    h.page = 2;
    // Esc on page 2 shows page 1, then sets the main menu caption, then hides the top-level menus,
    // in that order.
    EXPECT_EQ(FormKeyDown(h, kKeyEscape), EscAction::None);
    EXPECT_LT(h.indexOf("page 1"), h.indexOf("caption " + MainMenuCaption().toStdString()));
    EXPECT_LT(h.indexOf("caption " + MainMenuCaption().toStdString()), h.indexOf("menus hidden"));
    EXPECT_TRUE(h.has("menus hidden"));
}
