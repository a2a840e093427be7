#pragma once
// Plain rules of the main window, kept apart from its widgets so that tests drive them directly
// (Unit_glowny_rules.cpp; the menu's Tag table is Unit_glowny_menu.cpp's).
#include <QString>
#include <QStringList>
#include <vector>

#include "app/rules/MainMenuCommands.h"
#include "foundations/ProgramMessages.h"

class QAction;

// One Tagged command of the main menu; `parent` is the top-level command it sits under, empty
// for a top-level command itself.
struct MenuTagEntry {
    int tag;
    const char* name;
    const char* caption;
    const char* parent;
    QAction* MainMenuCommands::*command;
    QAction* MainMenuCommands::*parentCommand;  // null for a top-level command
};
// Every Tagged command, in menu order (top-level commands first in their own order).
const std::vector<MenuTagEntry>& MainMenuTagTable();

// How the window adapts to a screen: the scale factor of the whole form, and whether the
// main-menu page is centred (wider screens than 4:3).
struct ScreenAdjustment {
    double scale = 1.0;
    bool centre = false;
};
ScreenAdjustment AdjustToScreenRule(int screenWidth, int screenHeight);

// Index of the machine to select after the combo is filled: the one named `remembered`, else 0;
// -1 when there is no machine.
int MachineComboIndex(const QStringList& names, const QString& remembered);

// The window title in the language of `after`: the page's caption ("Veldrasta - Menu Główne",
// a type's caption) at its head becomes the same caption in the new language and what follows
// it (the file name) stays; a title without such a caption stays as it is.
QString RetranslateWindowTitle(const QString& title, const MessageTexts& before, const MessageTexts& after);

// The help context of a notebook page of the main window (0 for the contents); the page of the
// positioning chart serves the measurement mode it shows (straightness, a flatness line).
int PageHelpContext(MainPage page, int measurementMode);
