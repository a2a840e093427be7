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
#include "app/shell/Unit_glowny_options.h"
#include "app/shell/Unit_glowny_parts.h"
#include "app/shell/Unit_glowny_link.h"
#include "app/shell/Unit_glowny_settings.h"
#include "app/rules/MeasurementTable.h"
#include "platform/SafeSave.h"
#include "foundations/widgets/MessageDlg.h"
#include "instrument/HeadCommand.h"
#include "foundations/FR_Utils.h"
#include "foundations/ProgramMessages.h"
#include "foundations/widgets/RadioGroup.h"
#include "foundations/widgets/RealSpinEdit.h"
#include "instrument/HeadLinkState.h"
#include "platform/AppPaths.h"
#include "platform/Registry.h"

SettingsCorrections TMainForm::StoredSettingsParts::LoadStoredSettings() {
    SettingsCorrections corrections = ReadSettings(platform::appRegistry(), f_.Settings());
    f_.Link().ChooseInterface(uint8_t(f_.Settings().TransmissionIndex));  // the stored interface choice
    SettingsToControls();
    if (f_.Settings().PointsFromList) LoadDefaultPointLists(DefaultLists::Both);
    // The interferometer always starts at 100 nm resolution, and the reading's filter with it.
    f_.Document().Resolution10 = false;
    f_.PositioningView->ShowResolution(false);
    if (!f_.Link().CommandsReachNothing()) f_.Link().SendHeadCommand(HeadCommand::Resolution100nm);
    f_.Document().FilterThreshold = 8;
    f_.SetGaugeLimits();
    f_.Service().ShowThresholdHints();
    f_.Options().ApplyLengthUnit();
    return corrections;
}

void TMainForm::StoredSettingsParts::ShowStartupDamage() {
    const platform::Registry& reg = platform::appRegistry();
    const QString lines[] = {
        SettingsFileStateMessage(reg.fileState(), reg.filePath(), reg.damagedCopy()),
        DamagedLanguageFile().isEmpty() ? QString() : DamagedLanguageFileMessage(DamagedLanguageFile()),
        UnwritableFoldersMessage(UnwritableDataFolders(f_.Settings())),
    };
    for (const QString& line : lines)
        if (!line.isEmpty()) f_.startupMessages_.Show(line, TMsgDlgType::mtWarning);
}

QString TMainForm::StoredSettingsParts::SaveStoredSettings() {
    // May turn "Punkty z listy" off, which the settings then keep.
    if (f_.commands_.PunktyZListy->isChecked()) SaveDefaultPointLists(DefaultLists::Both);
    ControlsToSettings();
    WriteSettings(platform::appRegistry(), f_.Settings());
    return platform::appRegistry().sync();
}

void TMainForm::StoredSettingsParts::SettingsToControls() {
    // The link choice and port first: showing them chooses the link.
    f_.Service().ShowSettings(f_.Settings());
    f_.PositioningView->SetWaitingTime(f_.Settings().AutoAcceptTime);
    f_.commands_.Automatyczny1->setChecked(f_.Settings().Automatic);
    f_.commands_.ReczneZaliczeniePunktu->setChecked(f_.Settings().HandControl);
    f_.commands_.ReczneZaliczeniePunktuPK->setChecked(f_.Settings().HandControlPK);
    f_.commands_.StopPoKazdymCyklu1->setChecked(f_.Settings().StopAfterCycle);
    f_.commands_.KorekcjaWartosciZadanej->setChecked(f_.Settings().TargetValueCorrection);
    f_.commands_.PunktyZListy->setChecked(f_.Settings().PointsFromList);
    f_.commands_.Puntyautomatycznie1->setChecked(!f_.Settings().PointsFromList);
    f_.commands_.WszyskieCykle1->setChecked(f_.Settings().AllCycles);
    f_.commands_.MenuItemWartosczadana->setChecked(f_.Settings().ShowTargetValue);
    f_.commands_.MenuItemKatCalkowity->setChecked(f_.Settings().ShowTotalAngle);
    f_.commands_.MenuItemTabelkaOdchylek->setChecked(f_.Settings().ShowErrorTable);
    f_.commands_.MenuItemTabelkaOdchylekPK->setChecked(f_.Settings().ShowErrorTablePK);
    f_.Angular().ShowDeviationTable(f_.Settings().ShowErrorTablePK);
    f_.commands_.Dystans1->setChecked(f_.Settings().PointsOrDistance);
    f_.commands_.Numerpunktu1->setChecked(!f_.Settings().PointsOrDistance);
    f_.commands_.Kat1->setChecked(f_.Settings().PointsOrAngle);
    f_.commands_.Numerpunktu2->setChecked(!f_.Settings().PointsOrAngle);
    f_.PositioningView->ShowResultsChoice(f_.Settings().NormIndex, f_.Settings().MachineName);
    f_.PositioningView->ShowPlottedCharacteristics(f_.Settings().Plotted);
    // The sensor ticks (not while they are off for want of calibration) and the hand-entered
    // environment values in the units they are shown in; showing them stores nothing back.
    f_.Environment().ShowStoredValues(f_.Settings());
}

void TMainForm::StoredSettingsParts::ControlsToSettings() {
    f_.Service().TakeSettings(f_.Settings());
    f_.Settings().AutoAcceptTime = f_.PositioningView->WaitingTime();
    f_.Settings().Automatic = f_.commands_.Automatyczny1->isChecked();
    f_.Settings().HandControl = f_.commands_.ReczneZaliczeniePunktu->isChecked();
    f_.Settings().HandControlPK = f_.commands_.ReczneZaliczeniePunktuPK->isChecked();
    f_.Settings().StopAfterCycle = f_.commands_.StopPoKazdymCyklu1->isChecked();
    f_.Settings().TargetValueCorrection = f_.commands_.KorekcjaWartosciZadanej->isChecked();
    f_.Settings().PointsFromList = f_.commands_.PunktyZListy->isChecked();
    f_.Settings().AllCycles = f_.commands_.WszyskieCykle1->isChecked();
    f_.Settings().ShowTargetValue = f_.commands_.MenuItemWartosczadana->isChecked();
    f_.Settings().ShowTotalAngle = f_.commands_.MenuItemKatCalkowity->isChecked();
    f_.Settings().ShowErrorTable = f_.commands_.MenuItemTabelkaOdchylek->isChecked();
    f_.Settings().ShowErrorTablePK = f_.commands_.MenuItemTabelkaOdchylekPK->isChecked();
    f_.Settings().PointsOrDistance = f_.commands_.Dystans1->isChecked();
    f_.Settings().PointsOrAngle = f_.commands_.Kat1->isChecked();
    f_.Settings().NormIndex = f_.PositioningView->ChosenStandard();
    f_.Settings().MachineName = f_.PositioningView->ChosenMachine();
    f_.Settings().Plotted = f_.PositioningView->PlottedCharacteristicsShown();
    // Boxes switched off only because the calibration file was missing keep the stored choice,
    // so that the sensors are used again once the file is back.
    f_.Environment().StoreValues(f_.Settings());
}

void TMainForm::StoredSettingsParts::LoadDefaultPointLists(DefaultLists which) {
    TPunkt* positioning = which == DefaultLists::Both ? &f_.Document().TargetPoints : nullptr;
    const DefaultListsLoaded r = ::LoadDefaultPointLists(positioning, f_.Document().AngularTargetPoints, f_.Document().ProgramDir);
    if (r.positioning)
        if (QAction* a = f_.Commands().PunktyPozycjonowania1) a->setEnabled(true);
    // A damaged list is copied aside before anything writes the name again; one that cannot be
    // copied is left alone.
    auto damaged = [this](bool isDamaged, const QString& path, bool& keep) {
        keep = false;
        if (!isDamaged) return;
        const QString copy = platform::KeepDamagedCopy(path);
        keep = copy.isEmpty();
        f_.startupMessages_.Show(DamagedPointListMessage(path, copy), TMsgDlgType::mtWarning);
    };
    damaged(r.positioningDamaged, DefaultPositioningListPath(f_.Document().ProgramDir), keepDamagedPositioningList_);
    damaged(r.angularDamaged, DefaultAngularListPath(f_.Document().ProgramDir), keepDamagedAngularList_);
}

void TMainForm::StoredSettingsParts::SaveDefaultPointLists(DefaultLists which) {
    static const TPunkt none;  // a list that is not to be written
    const bool positioning = which == DefaultLists::Both;
    const DefaultListsSaved r =
        ::SaveDefaultPointLists(positioning && !keepDamagedPositioningList_ ? &f_.Document().TargetPoints : nullptr,
                                keepDamagedAngularList_ ? none : f_.Document().AngularTargetPoints, f_.Document().ProgramDir);
    if (positioning && f_.Document().TargetPoints.Count() == 0)
        if (QAction* a = f_.Commands().PunktyZListy) a->setChecked(false);
    // The program is closing: a list that could not be written is said once, not lost silently.
    if (!r.errors.isEmpty()) MessageDlg(r.errors.join(u'\n'), TMsgDlgType::mtError, mbOK);
}

TMainForm::StoredSettingsParts& TMainForm::StoredSettings() {
    if (!parts_->storedSettings) parts_->storedSettings = std::make_shared<StoredSettingsParts>(*this);
    return *parts_->storedSettings;
}
