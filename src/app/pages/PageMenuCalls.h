#pragma once
// What every measurement type page asks of the main menu: its commands, and the commands of a
// set of Tags shown or enabled. Each page's own calls extend it.
#include "app/rules/MainMenuCommands.h"

class PageMenuCalls {
public:
    virtual const MainMenuCommands& Commands() = 0;
    virtual void EnableMenuItemsByTag(const TTagSet& tags, bool on) = 0;
    virtual void ShowMenuItemsByTag(const TTagSet& tags, bool on) = 0;

protected:
    ~PageMenuCalls() = default;
};
