#pragma once
// The main window's stored settings: read once at creation and written once at destruction, with
// the controls that show them and the default point lists that go with them
// (Unit_glowny_settings.cpp).
#include <QString>

#include "app/rules/Settings.h"
#include "app/shell/Unit_glowny.h"

class TMainForm::StoredSettingsParts {
public:
    explicit StoredSettingsParts(TMainForm& f) : f_(f) {}

    // The settings read and shown; returns the stored values that were out of range.
    SettingsCorrections LoadStoredSettings();
    // Writes the settings file; empty result when it holds everything, else the reason.
    QString SaveStoredSettings();
    void SettingsToControls();
    void ControlsToSettings();
    // "defp.dtp" and "defp.dtk" beside the program. Both are read with the settings and written
    // with them while the targets come from the list ("Punkty z listy"); the angular list alone
    // returns at every start and is kept at every end.
    enum class DefaultLists { Both, Angular };
    void LoadDefaultPointLists(DefaultLists which);
    void SaveDefaultPointLists(DefaultLists which);
    // The damage the start found in the settings file, the language file and the data folders.
    void ShowStartupDamage();

private:
    TMainForm& f_;
    // Damaged default lists that could not be copied aside: never written over.
    bool keepDamagedPositioningList_ = false;
    bool keepDamagedAngularList_ = false;
};
