// The main window's settings: read once at creation and written once at destruction, with the
// controls that show them.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>

#include "app/pages/AngularPageRequests.h"
#include "app/pages/PositioningPageRequests.h"
#include "app/pages/EnvironmentPanel.h"
#include "app/pages/ServicePage.h"
#include "app/rules/StartupChecks.h"
#include "app/shell/Unit_glowny.h"
#include "app/shell/Unit_glowny_link.h"
#include "foundations/FR_Utils.h"
#include "foundations/ProgramMessages.h"
#include "foundations/widgets/RadioGroup.h"
#include "foundations/widgets/RealSpinEdit.h"
#include "foundations/SharedGlobals.h"
#include "instrument/HeadLinkState.h"
#include "platform/AppPaths.h"
#include "platform/Registry.h"

SettingsCorrections TMainForm::LoadStoredSettings() {
    SettingsCorrections corrections = ReadSettings(platform::appRegistry(), *this);
    Link().Configure();  // the stored interface choice
    SettingsToControls();
    LoadDefaultPointLists();
    // The interferometer always starts at 100 nm resolution.
    Resolution10 = false;
    PositioningView->ShowResolution(false);
    Link().SendHeadCommand('f');
    SetGaugeLimits();
    Service().ShowThresholdHints();
    ApplyLengthUnit();
    return corrections;
}

void TMainForm::ShowStartupDamage() {
    const platform::Registry& reg = platform::appRegistry();
    const QString lines[] = {
        SettingsFileStateMessage(reg.fileState(), reg.filePath(), reg.damagedCopy()),
        DamagedLanguageFile().isEmpty() ? QString() : DamagedLanguageFileMessage(DamagedLanguageFile()),
        UnwritableFoldersMessage(UnwritableDataFolders(*this)),
    };
    for (const QString& line : lines)
        if (!line.isEmpty()) ShowStartupMessage(line, TMsgDlgType::mtWarning);
}

QString TMainForm::SaveStoredSettings() {
    SaveDefaultPointLists();  // may turn "Punkty z listy" off, which the settings then keep
    ControlsToSettings();
    WriteSettings(platform::appRegistry(), *this);
    return platform::appRegistry().sync();
}

void TMainForm::SettingsToControls() {
    // The link choice and port first: showing them chooses the link.
    Service().ShowSettings(*this);
    PositioningView->SetWaitingTime(AutoAcceptTime);
    commands_.Automatyczny1->setChecked(Automatic);
    commands_.ReczneZaliczeniePunktu->setChecked(HandControl);
    commands_.ReczneZaliczeniePunktuPK->setChecked(HandControlPK);
    commands_.StopPoKazdymCyklu1->setChecked(StopAfterCycle);
    commands_.KorekcjaWartosciZadanej->setChecked(TargetValueCorrection);
    commands_.PunktyZListy->setChecked(PointsFromList);
    commands_.Puntyautomatycznie1->setChecked(!PointsFromList);
    commands_.WszyskieCykle1->setChecked(AllCycles);
    commands_.MenuItemWartosczadana->setChecked(ShowTargetValue);
    commands_.MenuItemKatCalkowity->setChecked(ShowTotalAngle);
    commands_.MenuItemTabelkaOdchylek->setChecked(ShowErrorTable);
    commands_.MenuItemTabelkaOdchylekPK->setChecked(ShowErrorTablePK);
    Angular().ShowDeviationTable(ShowErrorTablePK);
    commands_.Dystans1->setChecked(PointsOrDistance);
    commands_.Numerpunktu1->setChecked(!PointsOrDistance);
    commands_.Kat1->setChecked(PointsOrAngle);
    commands_.Numerpunktu2->setChecked(!PointsOrAngle);
    PositioningView->ShowResultsChoice(NormIndex, MachineName);
    // The sensor ticks (not while they are off for want of calibration) and the hand-entered
    // environment values in the units they are shown in; showing them stores nothing back.
    Environment().ShowStoredValues(*this);
}

void TMainForm::ControlsToSettings() {
    Service().TakeSettings(*this);
    AutoAcceptTime = PositioningView->WaitingTime();
    Automatic = commands_.Automatyczny1->isChecked();
    HandControl = commands_.ReczneZaliczeniePunktu->isChecked();
    HandControlPK = commands_.ReczneZaliczeniePunktuPK->isChecked();
    StopAfterCycle = commands_.StopPoKazdymCyklu1->isChecked();
    TargetValueCorrection = commands_.KorekcjaWartosciZadanej->isChecked();
    PointsFromList = commands_.PunktyZListy->isChecked();
    AllCycles = commands_.WszyskieCykle1->isChecked();
    ShowTargetValue = commands_.MenuItemWartosczadana->isChecked();
    ShowTotalAngle = commands_.MenuItemKatCalkowity->isChecked();
    ShowErrorTable = commands_.MenuItemTabelkaOdchylek->isChecked();
    ShowErrorTablePK = commands_.MenuItemTabelkaOdchylekPK->isChecked();
    PointsOrDistance = commands_.Dystans1->isChecked();
    PointsOrAngle = commands_.Kat1->isChecked();
    NormIndex = PositioningView->ChosenStandard();
    MachineName = PositioningView->ChosenMachine();
    // Boxes switched off only because the calibration file was missing keep the stored choice,
    // so that the sensors are used again once the file is back.
    Environment().StoreValues(*this);
}
