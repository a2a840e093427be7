// The velocity page on its own, with a double of VelocityPageCalls: what the run toggle asks of
// the window when a run starts and when it stops.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QPushButton>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "app/pages/VelocityPage.h"
#include "foundations/widgets/Display.h"
#include "foundations/MeasurementModes.h"
#include "foundations/SharedGlobals.h"
#include "instrument/LinkPort.h"
#include "platform/widgets/Chart.h"

namespace {

// Records what the page asks of the window, in order.
class VelocityCallsDouble final : public VelocityPageCalls {
public:
    // SetUp fills in the Start, Stop and configuration actions; the page reaches them only through
    // Commands().
    MainMenuCommands commands;
    QStringList log;
    // Each set keeps the last tag set passed for its direction. The test can then compare what a
    // stop enables again with what a start locked.
    TTagSet disabled, enabled;

    const MainMenuCommands& Commands() override { return commands; }
    void EnableMenuItemsByTag(const TTagSet& tags, bool on) override {
        (on ? enabled : disabled) = tags;
        log << (on ? "enable commands" : "disable commands");
    }
    void ShowMenuItemsByTag(const TTagSet&, bool) override { log << "show commands"; }
    void SetMeasurementMode(uint8_t mode) override { log << QStringLiteral("mode %1").arg(mode); }
    void ShowModeCaption() override { log << "caption"; }
    void SetDisplayVelocityUnit(uint8_t) override { log << "display unit"; }
    uint8_t VelocityChartUnit() override { return 0; }
    void ResetPositioningButtons() override { log << "positioning buttons"; }
    void ClearVelocityRun() override {
        log << "run cleared";
        // Clearing zeroes the count, so a test that presets samples can see the clear as a drop to
        // zero through VelocitySampleCount.
        samples = 0;
    }
    int VelocitySampleCount() override { return samples; }
    int samples = 0;
    SavedData& Saved() override { return saved; }
    // saved, session and link are plain members that the page reads and writes through the
    // accessors. The test then inspects the flags the page sets, such as VelocityRunning and
    // VelocityDataSaved.
    SavedData saved;
    instrument::ReadingSession& Session() override { return session; }
    instrument::ReadingSession session;
    instrument::HeadLinkState& LinkState() override { return link; }
    instrument::LinkPort headPort;  // no link chosen
    instrument::LinkPort& HeadPort() override { return headPort; }
    instrument::HeadLinkState link;
    void ShowMeanVelocity() override { log << "mean"; }
    void ShowRecentFiles() override { log << "recent files"; }
    void StartVelocityReading() override { log << "reading"; }
    void ShowPage(MainPage page) override { log << QStringLiteral("page %1").arg(int(page)); }
    void ResetHeadFlags() override { log << "head flags"; }
    void FillHeaderEnvironment() override { log << "environment"; }
    void ClearFifo() override { log << "fifo"; }
    // The byte is logged as a character, so the head's start command shows up as "send S".
    void SendHeadCommand(uint8_t byte) override { log << QStringLiteral("send %1").arg(QChar(byte)); }
    void ShowReadoutRunPanel(bool on) override { log << (on ? "run panel" : "no run panel"); }
    // The double always answers that changes were saved or discarded, so the question never holds
    // up leaving.
    bool SaveOrDiscardChanges() override { return true; }
    void ReturnToMainMenu() override { log << "main menu"; }
};

// Members are built in declaration order. The window, the actions and the double exist before page
// is constructed from them, and built, declared last, is destroyed first, before the page it came
// from.
class VelocityPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No link chosen (calls.headPort): the FIFO is emptied rather than the card reset.
        calls.commands.Start1 = &start;
        calls.commands.Stop1 = &stop;
        calls.commands.Konfiguracja1 = &configuration;
        // built owns the widget tree that Build returns. Connect runs after Build, once the
        // controls it wires exist.
        built.reset(page.Build());
        page.Connect();
    }
    QWidget window;
    QAction start, stop, configuration;
    VelocityCallsDouble calls;
    VelocityPage page{&window, calls};
    std::unique_ptr<QWidget> built;
};

}  // namespace

TEST_F(VelocityPageTest, RunToggleStartsAndStopsARun) {
    // No run is active, so the first click takes the start path. Seven leftover samples let the
    // start's clear show as a drop to zero.
    calls.session.VelocityRunning = false;
    calls.samples = 7;
    // The toggle is found by object name in the built tree, and its text tells which way the next
    // click goes.
    auto* toggle = built->findChild<QPushButton*>("ButtonStartV");
    ASSERT_NE(toggle, nullptr);

    page.ButtonStartVClick();
    // Saving, printing and export stay off while the run records; the header takes the
    // environment and the head starts sending from an empty buffer.
    EXPECT_EQ(calls.log, (QStringList{"head flags", "disable commands", "environment",
                                      QStringLiteral("mode %1").arg(kModeVelocity), "run panel", "run cleared",
                                      "fifo", "send S"}));
    // Among the locked commands, saving and printing must be present and opening a file must not.
    EXPECT_TRUE(calls.disabled.test(size_t(MenuTag::Zapisz1)) && calls.disabled.test(size_t(MenuTag::Drukuj1)));
    EXPECT_FALSE(calls.disabled.test(size_t(MenuTag::Otworz1)));
    EXPECT_TRUE(calls.session.VelocityRunning);
    EXPECT_TRUE(calls.saved.VelocityDataSaved);
    EXPECT_EQ(calls.VelocitySampleCount(), 0);
    EXPECT_EQ(toggle->text(), "&Stop");
    EXPECT_FALSE(start.isEnabled());
    EXPECT_TRUE(stop.isEnabled());
    EXPECT_FALSE(configuration.isEnabled());
    EXPECT_FALSE(page.Chart()->AllowZoom()) << "the whole run stays in view";

    calls.log.clear();
    // With VelocityRunning now true, the second click takes the stop path. The run panel goes
    // away, the locked commands come back and the mean is shown, without the environment, mode or
    // send steps of a start.
    page.ButtonStartVClick();
    EXPECT_EQ(calls.log,
              (QStringList{"head flags", "disable commands", "no run panel", "enable commands", "mean"}));
    EXPECT_EQ(calls.enabled, calls.disabled) << "the commands the run locked are offered again";
    EXPECT_FALSE(calls.session.VelocityRunning);
    EXPECT_FALSE(calls.saved.VelocityDataSaved) << "the run just recorded is not saved";
    EXPECT_EQ(toggle->text(), "&Start");
    EXPECT_TRUE(start.isEnabled());
    EXPECT_FALSE(stop.isEnabled());
    EXPECT_TRUE(configuration.isEnabled());
    EXPECT_TRUE(page.Chart()->AllowZoom());
}

// The mean readout shows the whole number with the unit's decimals, and the page, laid out at
// the smallest screen the program supports, leaves the readout room for all of it.
TEST_F(VelocityPageTest, MeanReadoutShowsTheWholeNumber) {
    auto* mean = built->findChild<TDisplay*>("DispPredkoscSr");
    ASSERT_NE(mean, nullptr);
    // A comma separator matches the expected texts. Every value is shown with three decimals, so
    // 0.5 reads "0,500" and 12345.6 reads "12345,600".
    mean->SetDecSep(u',');
    // The page is given the 1024 by 700 size and shown, so that layout gives the readout a real
    // width.
    built->resize(1024, 700);
    built->show();
    struct Case {
        double value;
        const char* text;
    };
    for (const Case& c : {Case{0.5, "0,500"}, Case{99.999, "99,999"}, Case{100.995, "100,995"},
                          Case{12345.6, "12345,600"}, Case{-250.25, "-250,250"}}) {
        SCOPED_TRACE(c.text);
        page.ShowMeanVelocity(c.value);
        EXPECT_EQ(mean->DisplayText(), QString::fromLatin1(c.text));
        // Events are processed before measuring, so any relayout caused by the new text reaches
        // the readout's width first.
        QCoreApplication::processEvents();
        EXPECT_GE(mean->width(), QFontMetrics(mean->font()).horizontalAdvance(mean->DisplayText()))
            << "the readout is narrower than its text, so the leading digits are cut off";
    }
}
