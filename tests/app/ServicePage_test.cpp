// The service page on its own, with a double of ServicePanelHost: the settings it shows and
// gives back, what its link controls ask of the window, and the lists the link layer writes.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QWidget>
#include <memory>
#include <vector>

#include "MainWindowFixture.h"
#include "app/pages/ServicePage.h"
#include "app/rules/Settings.h"
#include "foundations/widgets/RadioGroup.h"
#include "instrument/HeadLinkState.h"
#include "instrument/SerialFrameParser.h"

namespace {

// Records what the page asks of the window.
class HostDouble final : public ServicePanelHost {
public:
    // Each accessor hands back a real member, so the page reads and writes actual session, event
    // and link-state objects rather than stubs.
    instrument::ReadingSession session;
    instrument::ReadingSession& Session() override { return session; }
    instrument::LinkEvents events;
    instrument::LinkEvents& ThreadEvents() override { return events; }
    instrument::HeadLinkState link;
    instrument::HeadLinkState& LinkState() override { return link; }
    // Each call is appended in order, so a test can check either the latest request with back() or
    // the whole sequence.
    std::vector<int> interfaces, speeds;
    int connects = 0, disconnects = 0;
    // Starting at -1 marks "never called". Both settings cases use values of zero or more, so any
    // setter the page skipped would leave -1 and fail the comparison.
    int meteoAveraging = -1, moveThreshold = -1, gaugeMax = -1, gaugeMin = -1;
    bool bigErrorWarning = false, systemXY = false;

    void SendCommand(uint8_t) override {}
    // A recursive mutex lets the same thread lock it again while already holding it, so the page
    // can take it in nested calls without deadlocking.
    std::recursive_mutex sendLock;  // the recorder's own
    std::recursive_mutex& SendLock() override { return sendLock; }
    uint8_t ReadPort(uint16_t) override { return 0; }
    bool SerialLink() const override { return false; }
    bool ServicePageShown() const override { return true; }
    void SetStatusText(const QString&) override {}
    void ShowMessage(const QString&) override {}
    bool ReadingThreadRunning() override { return false; }
    void StartReadingThread() override {}
    bool MeteoThreadRunning() override { return false; }
    void StartMeteoThread() override {}
    bool ProgramLoaderRunning() override { return false; }
    void StartProgramLoader() override {}
    bool BiosReaderRunning() override { return false; }
    void StartBiosReader() override {}
    void DisconnectAndClose() override {}
    void RestartCounting() override {}
    void ShowPageBeforeService() override {}
    void OpenCalibrationForm() override {}
    void ChooseInterface(int mode) override { interfaces.push_back(mode); }
    void ConnectPort() override { ++connects; }
    void DisconnectPort() override { ++disconnects; }
    void SetPortSpeed(uint8_t speedIndex) override { speeds.push_back(speedIndex); }
    void SetDtr(bool) override {}
    void SetMeteoAveraging(int index) override { meteoAveraging = index; }
    void ApplyMeteoChoices() override {}
    void SetBigErrorWarning(bool on) override { bigErrorWarning = on; }
    void SetSystemXY(bool on) override { systemXY = on; }
    void SetMoveThreshold(int threshold) override { moveThreshold = threshold; }
    void SetSignalGaugeMax(uint8_t level) override { gaugeMax = level; }
    void SetSignalGaugeMin(uint8_t level) override { gaugeMin = level; }
    void SaveSettings() override {}
    void LoadSettings() override {}
};

class ServicePageTest : public ::testing::Test {
protected:
    // The built widget tree is owned by the unique_ptr and deleted after each test. Every test
    // therefore starts from a freshly built page.
    void SetUp() override { widget.reset(page.Build()); }

    HostDouble host;
    // Members are initialized in declaration order, so host must stay above page: the page takes
    // it by reference when it is constructed. On destruction the order reverses, so widget goes
    // first, then page, then host.
    ServicePage page{host, nullptr};
    std::unique_ptr<QWidget> widget;
};

// Arguments map positionally to TSettings fields. Both uint8_t gauge levels must stay within
// 0–255.
TSettings settingsOf(int transmission, int port, int headOnOff, int maxError, int averaging, bool bigError,
                     int averageChange, int moveDetect, uint8_t gaugeMax, uint8_t gaugeMin, bool xy) {
    TSettings s;
    s.TransmissionIndex = transmission;
    s.ComPortIndex = port;
    s.HeadOnOffThreshold = headOnOff;
    s.MaxErrorThreshold = maxError;
    s.MeteoAveragingIndex = averaging;
    s.BigErrorWarning = bigError;
    s.AverageChangeLimit = averageChange;
    s.MoveDetectThreshold = moveDetect;
    s.SignalGaugeMax = gaugeMax;
    s.SignalGaugeMin = gaugeMin;
    s.SystemXY = xy;
    return s;
}

// Each setting shown comes back as it was; the link and the window take the ones that act at
// once (the gauge limits only so: the window keeps them as they change).
TEST_F(ServicePageTest, SettingsShownComeBackAndReachTheWindow) {
    for (const TSettings& want : {settingsOf(0, 3, 33, 77, 1, true, 7, 120, 200, 90, true),
                                  settingsOf(1, 6, 5, 40, 0, false, 50, 10, 130, 125, false)}) {
        page.ShowSettings(want);
        // Every field starts at a value that matches neither case, and both booleans are inverted
        // from the wanted ones. A field can only match if TakeSettings actually wrote it. The
        // gauge limits are not read back here; only the host's record of them is checked.
        TSettings got = settingsOf(-1, -1, 0, 0, -1, false, 0, 0, 0, 0, false);
        got.BigErrorWarning = !want.BigErrorWarning;
        got.SystemXY = !want.SystemXY;
        page.TakeSettings(got);
        EXPECT_EQ(got.TransmissionIndex, want.TransmissionIndex);
        EXPECT_EQ(got.ComPortIndex, want.ComPortIndex);
        EXPECT_EQ(got.HeadOnOffThreshold, want.HeadOnOffThreshold);
        EXPECT_EQ(got.MaxErrorThreshold, want.MaxErrorThreshold);
        EXPECT_EQ(got.MeteoAveragingIndex, want.MeteoAveragingIndex);
        EXPECT_EQ(got.BigErrorWarning, want.BigErrorWarning);
        EXPECT_EQ(got.AverageChangeLimit, want.AverageChangeLimit);
        EXPECT_EQ(got.MoveDetectThreshold, want.MoveDetectThreshold);
        EXPECT_EQ(got.SystemXY, want.SystemXY);

        // The vector must be checked for emptiness first, because back() on an empty vector is
        // undefined.
        ASSERT_FALSE(host.interfaces.empty());
        EXPECT_EQ(host.interfaces.back(), want.TransmissionIndex);
        EXPECT_EQ(host.meteoAveraging, want.MeteoAveragingIndex);
        EXPECT_EQ(host.bigErrorWarning, want.BigErrorWarning);
        EXPECT_EQ(host.systemXY, want.SystemXY);
        EXPECT_EQ(host.moveThreshold, want.MoveDetectThreshold);
        EXPECT_EQ(host.gaugeMax, want.SignalGaugeMax);
        EXPECT_EQ(host.gaugeMin, want.SignalGaugeMin);
        EXPECT_EQ(page.SignalThreshold(), want.HeadOnOffThreshold);
        EXPECT_EQ(page.MoveThreshold(), want.MoveDetectThreshold);
        EXPECT_EQ(page.MeteoChangeThreshold(), want.AverageChangeLimit);
        // The flag page and the port choice follow the link.
        const bool serial = want.TransmissionIndex == 1;
        EXPECT_EQ(Control<QStackedWidget>(widget.get(), "NotebookFlagi")->currentIndex(), serial ? 1 : 0);
        EXPECT_EQ(Control<TRadioGroup>(widget.get(), "ComPortUstawienia")->isEnabled(), serial);
    }
}

// The connect buttons ask the window; the speed chosen by hand reaches the port, the speed the
// window shows does not go back to it.
TEST_F(ServicePageTest, LinkControlsAskTheWindow) {
    auto* connect = Control<QPushButton>(widget.get(), "RSButton_Polacz");
    auto* disconnect = Control<QPushButton>(widget.get(), "RSButton_Rozlacz");
    EXPECT_TRUE(page.ConnectOffered());
    EXPECT_FALSE(page.DisconnectOffered());
    connect->click();
    EXPECT_EQ(host.connects, 1);
    page.ShowPortOpen(true);
    EXPECT_FALSE(page.ConnectOffered());
    EXPECT_TRUE(page.DisconnectOffered());
    disconnect->click();
    EXPECT_EQ(host.disconnects, 1);

    auto* speed = Control<TRadioGroup>(widget.get(), "BaudRateRG");
    // The host receives the chosen item index plus one. Picking items 0 and 11 records speeds 1
    // and 12.
    speed->SetItemIndex(0);   // "300", the port component's second speed
    speed->SetItemIndex(11);  // "115200"
    // Showing speed 7 selects item 6 but adds nothing to host.speeds. This is why the vector still
    // holds only {1, 12}.
    page.ShowLinkSpeed(7);
    EXPECT_EQ(speed->ItemIndex(), 6);
    EXPECT_EQ(host.speeds, (std::vector<int>{1, 12}));
}

// Each of the link layer's lists is its own control; the counts keep their last 15 lines, the
// signal levels their last 23.
TEST_F(ServicePageTest, ListsKeepTheirLines) {
    using instrument::LinkList;
    // Pairs each LinkList value with the object name of the control it must write to. The same
    // loop body can then check all three lists.
    const struct {
        LinkList list;
        const char* name;
    } lists[] = {{LinkList::RSListBox, "RSListBox"}, {LinkList::PSListBox1, "PSListBox1"},
                 {LinkList::PSListBox2, "PSListBox2"}};
    for (const auto& c : lists) {
        auto* control = Control<QListWidget>(widget.get(), c.name);
        // Three lines go in and the two oldest are deleted. Only "c" remains, which proves
        // deletion works from the front of the list.
        for (const char* line : {"a", "b", "c"}) page.AddListLine(c.list, QString::fromLatin1(line));
        page.DeleteOldestLines(c.list, 2);
        EXPECT_EQ(page.ListCount(c.list), 1) << c.name;
        ASSERT_EQ(control->count(), 1) << c.name;
        EXPECT_EQ(control->item(0)->text(), "c") << c.name;
        // Clearing here also empties PSListBox1 before the count lines below are added. Those
        // expectations depend on starting from zero.
        page.ClearList(c.list);
        EXPECT_EQ(control->count(), 0) << c.name;
    }

    // Thirty lines go into each list. The counts list keeps 15, so its first line is 30 − 15 + 1 =
    // 16. The levels list keeps 23, so its first line is 30 − 23 + 1 = 8.
    for (int i = 1; i <= 30; ++i) {
        page.AddCountLine(QString::number(i));
        page.AddSignalLine(QString::number(i));
    }
    // Count lines land in the same PSListBox1 control used by LinkList::PSListBox1 above. Signal
    // lines go to PSListBox3, which has no entry in the link-list table.
    auto* counts = Control<QListWidget>(widget.get(), "PSListBox1");
    auto* levels = Control<QListWidget>(widget.get(), "PSListBox3");
    ASSERT_EQ(counts->count(), 15);
    EXPECT_EQ(counts->item(0)->text(), "16");
    ASSERT_EQ(levels->count(), 23);
    EXPECT_EQ(levels->item(0)->text(), "8");
}

}  // namespace
