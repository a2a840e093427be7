// The flatness page on its own, with a double of FlatnessPageCalls: what the line start asks of
// the window for a chosen line, a cancelled choice and a line the map's layout does not have.
#include <gtest/gtest.h>

#include <QAction>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "app/pages/FlatnessPage.h"
#include "app/runs/StraightnessRun.h"
#include "foundations/MeasurementModes.h"
#include "foundations/PomiarCol.h"

namespace {

// Records what the page asks of the window, in order.
class FlatnessCallsDouble final : public FlatnessPageCalls {
public:
    // Handed out by Commands(); a test puts its own QAction into NastepnaOs1 to watch its
    // visibility.
    MainMenuCommands commands;
    QStringList log;
    // Collects only the tags hidden through ShowMenuItemsByTag(..., false); show calls never clear
    // it, so a test resets it between cases.
    TTagSet hidden;
    uint8_t method = 1;
    int32_t hLines = 3, vLines = 3;
    uint8_t line = 1;
    uint16_t linesDone = 0;
    TCykl lines;
    instrument::ReadingSession session;

    const MainMenuCommands& Commands() override { return commands; }
    instrument::ReadingSession& Session() override { return session; }
    // Logged without its tags or flag; only the fact of the call is recorded.
    void EnableMenuItemsByTag(const TTagSet&, bool) override { log << "enable commands"; }
    void ShowMenuItemsByTag(const TTagSet& tags, bool on) override {
        if (!on) hidden |= tags;
        log << (on ? "show commands" : "hide commands");
    }
    void SetMeasurementMode(uint8_t mode) override { log << QStringLiteral("mode %1").arg(mode); }
    void ShowModeCaption() override { log << "caption"; }
    void ShowPage(MainPage page) override { log << QStringLiteral("page %1").arg(int(page)); }
    void ShowRecentFiles() override { log << "recent files"; }
    uint8_t FlatnessMethod() override { return method; }
    int32_t FlatnessHLines() override { return hLines; }
    int32_t FlatnessVLines() override { return vLines; }
    TCykl& FlatnessLines() override { return lines; }
    uint8_t FlatnessLine() override { return line; }
    // Stores the line and logs it, so a successful start shows "line N" in the log and a changed
    // calls.line.
    void SetFlatnessLine(uint8_t l) override {
        line = l;
        log << QStringLiteral("line %1").arg(l);
    }
    void SetFlatnessLinesDone(uint16_t mask) override { linesDone = mask; }
    uint16_t FlatnessLinesDone() override { return linesDone; }
    void EnterStraightness() override { log << "straightness"; }
    void ResetPositioningButtons() override { log << "positioning buttons"; }
    void SetPositioningBackCaption(const QString&) override { log << "back caption"; }
    void SetPositioningChartTitle(const QString& title) override { log << "title " + title; }
    void ResetPositioningChart() override { log << "chart emptied"; }
    // Always answers true.
    bool SaveOrDiscardChanges() override { return true; }
    void LeaveFlatnessPage() override { log << "leave"; }
};

// Returns a preset answer instead of asking a user, and records the line it was asked to start
// from.
class ChooserDouble final : public FlatnessLineChooser {
public:
    // The default -1 is the answer the test treats as a cancelled choice.
    int answer = -1;
    int askedWith = 0;
    int ChooseLine(int currentLine) override {
        askedWith = currentLine;
        return answer;
    }
};

}  // namespace

TEST(FlatnessPage, LineStartMeasuresTheChosenLineOnTheStraightnessPage) {
    QWidget window;
    QAction nextLine;
    FlatnessCallsDouble calls;
    calls.commands.NastepnaOs1 = &nextLine;
    nextLine.setVisible(false);
    // The page builds its widget on the plain window; the unique_ptr owns what Build returns.
    FlatnessPage page(&window, calls);
    std::unique_ptr<QWidget> built(page.Build());
    ChooserDouble chooser;
    page.SetLineChooser(&chooser);

    // A grid of 3 + 3 lines: 1..6 are lines of the map; a cancelled choice or any other line
    // asks nothing of the window.
    struct Case {
        int chosen;
        bool measured;
    };
    // Of these cases, -1 is cancelled and 0 and 7 lie outside 1..6, so only 1, 5 and 6 should
    // reach the window.
    for (const Case c : {Case{-1, false}, Case{0, false}, Case{7, false}, Case{1, true}, Case{5, true}, Case{6, true}}) {
        SCOPED_TRACE(c.chosen);
        // The double's state carries over between cases, so the log, hidden tags, line and action
        // visibility are reset each time.
        calls.log.clear();
        calls.hidden.reset();
        calls.line = 2;
        chooser.answer = c.chosen;
        nextLine.setVisible(false);
        page.ButtonMapaPlaskosciStartClick();
        EXPECT_EQ(chooser.askedWith, 2) << "the choice starts from the current line";
        if (!c.measured) {
            EXPECT_TRUE(calls.log.isEmpty()) << calls.log.join(", ").toStdString();
            EXPECT_EQ(calls.line, 2);
            EXPECT_FALSE(nextLine.isVisible());
            continue;
        }
        // The expected title comes from FlatnessLineTitle with the double's method and line count,
        // the same inputs the page reads through the calls.
        const QString title = FlatnessLineTitle(c.chosen, calls.method, calls.hLines);
        // The line is entered before the straightness page is, which leaves the flatness mode.
        EXPECT_EQ(calls.log, (QStringList{QStringLiteral("line %1").arg(c.chosen), "straightness",
                                          QStringLiteral("mode %1").arg(kModeFlatness), "title " + title,
                                          QStringLiteral("page %1").arg(int(MainPage::Pozycjonowanie)),
                                          "hide commands"}));
        // The next-line command is hidden before each click, so this shows the page itself made it
        // visible.
        EXPECT_TRUE(nextLine.isVisible());
        EXPECT_TRUE(calls.hidden.test(size_t(MenuTag::File01)) && calls.hidden.test(size_t(MenuTag::File31)))
            << "the recent files are not offered while a line is measured";
    }
}
