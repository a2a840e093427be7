/*
 * Checks AskSaveChangesRule, which uses the measurement mode and three saved flags to decide
 * whether to warn about unsaved data, and how it turns the box's answer into its result. A lambda
 * stands in for the message box: it records the two lines it is shown and returns a chosen answer.
 * When no question is asked, the rule returns 7 by itself.
 */
#include <gtest/gtest.h>

#include <QString>
#include <vector>

#include "app/dialogs/AskSave.h"

namespace {

// One row of the table: mode, flags, whether a question is expected, and the first line expected
// when it is (null for rows that expect no question).
struct Case {
    int mode;
    SavedFlags saved;
    bool asks;
    const char* firstLine;
};

}  // namespace

// Each mode tests its own flag; the live readout and above never ask.
TEST(AskSaveChangesRule, ModeAndFlagDecideWhetherToAsk) {
    const SavedFlags none{false, false, false};
    const std::vector<Case> cases = {
        {0, none, true, "Nie zachowane pozycjonowanie"},
        {1, none, true, "Nie zachowany wykres prędkości"},
        {2, none, true, "Nie zachowany wykres prostoliniowości"},
        {3, none, true, "Nie zachowana mapa płaskości"},
        {4, none, true, "Nie zachowane pozycjonowanie kątowe"},
        {5, none, true, "Nie zachowana analiza FFT"},
        {6, none, false, nullptr},
        {10, none, false, nullptr},
        // Only the mode's own flag counts.
        {0, {true, false, false}, false, nullptr},
        {1, {false, true, false}, false, nullptr},
        {1, {true, false, true}, true, "Nie zachowany wykres prędkości"},
        {3, {false, false, true}, false, nullptr},
        {3, {true, true, false}, true, "Nie zachowana mapa płaskości"},
        {2, {true, false, false}, false, nullptr},
        {4, {false, true, true}, true, "Nie zachowane pozycjonowanie kątowe"},
    };
    // Each case starts with an empty record. The callback always answers 6, which must come back
    // unchanged whenever a question was asked.
    for (const Case& c : cases) {
        std::vector<QString> asked;
        const int r = AskSaveChangesRule(uint8_t(c.mode), c.saved,
                                         [&](const QString& caption, const QString& line1, const QString& line2) {
                                             EXPECT_EQ(caption, QStringLiteral("Ostrzeżenie"));
                                             asked.push_back(line1 + u'\n' + line2);
                                             return 6;
                                         });
        // The trace starts after the call, so a caption failure inside the callback carries no
        // mode; only the checks below it do.
        SCOPED_TRACE(c.mode);
        if (c.asks) {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0], QString::fromUtf8(c.firstLine) + QStringLiteral("\nZachować?"));
            // The callback's answer is returned as it is.
            EXPECT_EQ(r, 6);
        } else {
            EXPECT_TRUE(asked.empty());
            // With no question asked, the rule returns 7 on its own.
            EXPECT_EQ(r, 7);
        }
    }
}

// Yes and No pass through; a box closed any other way keeps the data (Cancel).
TEST(AskSaveChangesRule, AnswersOtherThanYesOrNoCountAsCancel) {
    const SavedFlags none{false, false, false};
    // The answers 0 and 1 both come back as 2, like any answer other than 6, 7 or 2.
    for (auto [answer, expected] : std::vector<std::pair<int, int>>{{6, 6}, {7, 7}, {2, 2}, {0, 2}, {1, 2}}) {
        EXPECT_EQ(AskSaveChangesRule(0, none, [&](const QString&, const QString&, const QString&) { return answer; }), expected)
            << answer;
    }
}
