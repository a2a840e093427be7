/*
 * Tests the language menu and the options list built from the language files that the fixture
 * writes. The menu lists "[default]" first, then each file whose abbreviation names a locale, by
 * caption. Each entry appears once, and files with unknown abbreviations are left out. Choosing
 * from the menu or from the options stores the choice, reloads the texts, marks the chosen menu
 * entry and calls the change handler with where the change came from.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "LanguageFixture.h"
#include "foundations/ProgramMessages.h"
#include "foundations/widgets/RadioGroup.h"
#include "foundations/widgets/Transl.h"

using LanguageMenu = LanguageTest;

// Both the neutral "EN" file and the country-specific "ENU" file get their own entries. DEU and
// SRL resolve to their countries.
TEST_F(LanguageMenu, ListsNeutralAndSpecificFilesOnceEach) {
    writeFile("EN", "[Strings]\nstBlad=Error\n");
    writeFile("ENU", "[Strings]\nstBlad=Error (US)\n");
    writeFile("DEU", "");
    writeFile("SRL", "");
    writeFile("XYZ", "");  // no locale has this abbreviation
    QMenu menu;
    BuildLanguageMenu(&menu);
    QStringList captions, names;
    for (QAction* a : menu.actions()) {
        captions << a->text();
        names << a->objectName();
    }
    // German's neutral id cuts DEU to "DE", so the DEU file belongs to Germany.
    EXPECT_EQ(captions, (QStringList{"[default]", "German (Germany)", "English", "English (United States)",
                                     "Serbian (Serbia)"}));
    // An action's object name is its abbreviation followed by "1", and "Dflt" stands for the
    // default entry.
    EXPECT_EQ(names, (QStringList{"Dflt1", "DEU1", "EN1", "ENU1", "SRL1"}));
    EXPECT_TRUE(menu.isEnabled());

    int calls = 0;
    setLanguageChangedHandler([&](LanguageChange k) {
        ++calls;
        EXPECT_EQ(k, LanguageChange::FromMenu);
    });
    // Action 3 is ENU. Triggering it loads that file at once, so the next Msg already reads from
    // it.
    menu.actions()[3]->trigger();
    EXPECT_EQ(choice(), "ENU");
    EXPECT_EQ(Msg("stBlad"), "Error (US)");
    menu.actions()[0]->trigger();
    EXPECT_EQ(choice(), "");  // "[default]" stores an empty choice
    // With no file chosen, the fixture's Polish system gives the built-in texts.
    EXPECT_EQ(Msg("stBlad"), QStringLiteral("Błąd"));  // Polish system, no PLK file
    EXPECT_EQ(calls, 2);
    // The handler is cleared so it cannot run in later tests after its captured locals have gone.
    setLanguageChangedHandler(nullptr);
}

TEST_F(LanguageMenu, NoFilesDisablesMenuAndList) {
    QMenu menu;
    BuildLanguageMenu(&menu);
    EXPECT_TRUE(menu.actions().isEmpty());
    EXPECT_FALSE(menu.isEnabled());

    TRadioGroup group;
    QStringList abbrevs{"stale"};
    // Filling the list replaces whatever was in abbrevs, so a stale entry does not survive an
    // empty file set.
    FillLanguageList(&group, abbrevs);
    EXPECT_FALSE(group.isEnabled());
    EXPECT_TRUE(abbrevs.isEmpty());
}

// The options list and abbrevs stay parallel: index i in the group selects abbrevs[i].
TEST_F(LanguageMenu, OptionsListAndApply) {
    writeFile("EN", "[Strings]\nstBlad=Error\n");
    TRadioGroup group;
    QStringList abbrevs;
    FillLanguageList(&group, abbrevs);
    EXPECT_EQ(group.Items(), (QStringList{"[default]", "English"}));
    EXPECT_EQ(abbrevs, (QStringList{"Dflt", "EN"}));

    std::vector<LanguageChange> seen;
    setLanguageChangedHandler([&](LanguageChange k) { seen.push_back(k); });
    ApplyLanguage(1, abbrevs);
    EXPECT_EQ(choice(), "EN");
    EXPECT_EQ(Msg("stBlad"), "Error");
    // An index outside abbrevs changes neither the choice nor the handler calls, so seen holds
    // only two entries.
    ApplyLanguage(5, abbrevs);  // outside the list: nothing happens
    ApplyLanguage(-1, abbrevs);
    EXPECT_EQ(choice(), "EN");
    ApplyLanguage(0, abbrevs);
    EXPECT_EQ(choice(), "");
    EXPECT_EQ(seen, (std::vector<LanguageChange>{LanguageChange::FromOptions, LanguageChange::FromOptions}));
    setLanguageChangedHandler(nullptr);
}

// The menu shows which language is in use: its items are exclusive marks that follow the choice,
// wherever it was made.
TEST_F(LanguageMenu, MarksTheChosenLanguage) {
    writeFile("EN", "[Strings]\nstBlad=Error\n");
    writeFile("ENU", "");
    // Checks that every action is checkable and collects the names of the checked ones.
    auto checked = [](const QMenu& m) {
        QStringList names;
        for (QAction* a : m.actions()) {
            EXPECT_TRUE(a->isCheckable()) << a->objectName().toStdString();
            if (a->isChecked()) names << a->objectName();
        }
        return names;
    };
    {
        QMenu none;
        BuildLanguageMenu(&none);
        EXPECT_EQ(checked(none), QStringList{"Dflt1"});  // nothing chosen yet
    }
    // The stored choice is matched to the EN entry regardless of letter case.
    setChoice("en");
    QMenu menu;
    BuildLanguageMenu(&menu);
    EXPECT_EQ(checked(menu), QStringList{"EN1"});
    // Action 2 is ENU, after Dflt and EN.
    menu.actions()[2]->trigger();
    EXPECT_EQ(checked(menu), QStringList{"ENU1"});
    menu.actions()[2]->trigger();  // the chosen one again: it stays marked
    EXPECT_EQ(checked(menu), QStringList{"ENU1"});

    TRadioGroup group;
    QStringList abbrevs;
    FillLanguageList(&group, abbrevs);
    // A choice made through the options also moves the mark in a menu that was built earlier.
    ApplyLanguage(0, abbrevs);
    EXPECT_EQ(checked(menu), QStringList{"Dflt1"});
}
