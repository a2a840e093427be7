// Run control of the main window: the start command, point acceptance and its timers, the
// straightness page entry and the start of each flatness line, the chart switches, the 3-D view
// and the service switches. The decisions are plain rules (app/AskSave.h, app/RunCommands.h);
// the handlers apply them to the controls.
#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>

#include "app/dialogs/AskSave.h"
#include "app/pages/PositioningPageRequests.h"
#include "app/pages/EnvironmentPanel.h"
#include "app/dialogs/InfoForm.h"
#include "app/runs/ModeSequences.h"
#include "app/shell/ModeSequencesMainForm.h"
#include "app/pages/PointStoreWidgets.h"
#include "app/dialogs/PunktyPoz.h"
#include "app/runs/RunCommands.h"
#include "app/dialogs/Stol.h"
#include "app/runs/StraightnessRun.h"
#include "app/dialogs/Unit_DaneMaszyny.h"
#include "app/pages/AngularPageRequests.h"
#include "app/pages/ServicePage.h"
#include "app/shell/Unit_glowny.h"
#include "evaluation/MeasurementFilesDocument.h"
#include "evaluation/PointStore.h"
#include "evaluation/StraightnessEval.h"
#include "foundations/widgets/MessageDlg.h"
#include "foundations/ProgramMessages.h"
#include "foundations/widgets/RealSpinEdit.h"
#include "foundations/SharedGlobals.h"
#include "instrument/ComDrv32.h"
#include "instrument/CommandLink.h"
#include "instrument/LinkPort.h"
#include "instrument/PointAcceptance.h"
#include "platform/AppPaths.h"
#include "platform/widgets/Chart.h"
#include "platform/Registry.h"
#include "foundations/MeasurementModes.h"
#include "instrument/AirCorrection.h"


int TMainForm::AskSaveChanges() {
    return AskSaveChangesRule(MeasurementMode, SavedFlags{Saved().DataSaved, Saved().VelocityDataSaved, Saved().FlatnessDataSaved},
                              [this](const QString& caption, const QString& line1, const QString& line2) {
                                  return ShowInfoForm(line1, line2, caption, this);
                              });
}

bool TMainForm::SaveOrDiscardChanges(int mode) {
    const int answer = TypeCalls().AskSaveChanges();
    if (answer == mrCancel) return false;
    if (answer == mrYes) return TypeCalls().SaveMeasurement(mode);
    if (mode == kModeVelocity)
        Saved().VelocityDataSaved = true;
    else if (mode == kModeFlatness)
        Saved().FlatnessDataSaved = true;
    else
        Saved().DataSaved = true;
    return true;
}

void TMainForm::ConnectRunControl() {
    // Commands that decide their tick themselves: the automatic toggle is undone first.
    auto ownTick = [this](QAction* MainMenuCommands::*command, void (TMainForm::*handler)()) {
        if (QAction* a = (commands_.*command))
            connect(a, &QAction::triggered, this, [this, a, handler](bool checked) {
                a->setChecked(!checked);
                (this->*handler)();
            });
    };
    ownTick(&MainMenuCommands::ReczneZaliczeniePunktu, &TMainForm::ReczneZaliczeniePunktuClick);
    ownTick(&MainMenuCommands::Automatyczny1, &TMainForm::Automatyczny1Click);
    if (QAction* a = Commands().PunktyPozycjonowania1)
        connect(a, &QAction::triggered, this, &TMainForm::PunktyPozycjonowania1Click);
    if (QAction* a = Commands().Danemaszyny1)
        connect(a, &QAction::triggered, this, &TMainForm::Danemaszyny1Click);
    connect(commands_.Numerpunktu1, &QAction::triggered, this, [this] { PositioningView->Numerpunktu1Click(); });
    connect(commands_.Dystans1, &QAction::triggered, this, [this] { PositioningView->Dystans1Click(); });

    Service().ShowSettingCaptions();

}

// --- start and point acceptance ---

void TMainForm::PunktyPozycjonowania1Click() {
    if (MeasurementRunning) {
        ShowMessage(Msg("stTrwaPomiar"));
        return;
    }
    if (MeasurementMode == kModePositioning) {
        EditPositioningTargetPoints();
    } else if (MeasurementMode == kModeAngular) {
        // The angular start point is kept like the others and shown in the display unit.
        double start = LengthUnit == 1 ? StartPointPK * 0.03937007874015748 : StartPointPK;
        if (!EditTargetPoints(*AngularTargetPoints, start, 0, LengthUnit, PositioningMethod, PointListDir, this))
            return;
        StartPointPK = LengthUnit == 1 ? start * 25.4 : start;
        Angular().EnterStartPoint(start);
        Angular().ShowAngularParameters();  // the status bar names the last target angle
    } else {
        return;
    }
    TypeCalls().RefreshParameterSummary();
}

void TMainForm::Danemaszyny1Click() {
    TMeasurementHeader& header = MeasurementHeader();
    if (!TFormDaneMaszyny::FillHeader(header, TemperatureUnit, PressureUnit, this)) return;
    // Operator, company and feed are remembered for the next runs.
    HeaderOperator = header.Operator;
    HeaderCompany = header.Company;
    HeaderFeed = header.Feed;
}

void TMainForm::ReczneZaliczeniePunktuClick() {
    if (MeasurementRunning) {
        ShowMessage(Msg("stTrwaPomiar"));
        return;
    }
    QAction* a = Commands().ReczneZaliczeniePunktu;
    if (!a) return;
    a->setChecked(!a->isChecked());
    HandControl = a->isChecked();
    PositioningView->ShowAcceptButton(a->isChecked());
    TypeCalls().RefreshParameterSummary();
}

void TMainForm::Automatyczny1Click() {
    if (MeasurementRunning) return;
    QAction* a = Commands().Automatyczny1;
    if (!a) return;
    a->setChecked(!a->isChecked());
    Automatic = a->isChecked();
    PositioningView->ShowAutomaticAcceptance(Automatic);
}

// --- the straightness page and the flatness lines ---

void TMainForm::BitBtnProstolinowoscClick() {
    MeasurementMode = kModeStraightness;
    TypeCalls().HidePositioningPanels();
    TypeCalls().RefreshParameterSummary();
    // Emptied first: emptying takes the titles too.
    Points().ResetChartAndGrid(Points().Plots().wykres);
    PositioningView->ShowStraightnessEntry(StraightnessMethod);
    if (QAction* a = Commands().TabelaPomiarow) a->setEnabled(false);

    setWindowTitle(ModeCaptions[kModeStraightness]);
    ShowMenuItemsByTag(TagSet({MenuTag::Dlugoscpodstawki, MenuTag::Edycja1, MenuTag::PomiarProstoliniowosc, MenuTag::Pomoc1, MenuTag::Plik1, MenuTag::Prostopadlosc, MenuTag::Widok3D1}), true);
    ShowMenuItemsByTag(TagSet({MenuTag::TabelaPomiarow, MenuTag::PunktyPozycjonowania1, MenuTag::MenuItemWidok, MenuTag::TabelaKompensacji1, MenuTag::NastepnaOs1, MenuTag::UstawSilnik1, MenuTag::ReczneZaliczeniePunktuPK}), false);
    TypeCalls().ShowRecentFiles(kModeStraightness);

    if (InterfaceError) {
        PositioningView->HideStraightnessReadouts();
        DisableLinearStart();
    } else {
        StartPageReading(false);
    }

    ShowPage(MainPage::Pozycjonowanie);
    PositioningView->ShowSecondAxisChart(StraightnessMethod == 2);
}

// --- the measurement header ---

void TMainForm::FillHeaderEnvironment() {
    evaluation::EnvironmentEntry e;
    const instrument::EnvironmentReadings& now = EnvironmentState();
    e.humidity = now.Humidity;
    e.pressure = now.Pressure;
    e.airTemperature = now.AirTemperature;
    e.materialTemperature = now.MaterialTemperature;
    e.referenceTemperature = ReferenceTemperature;
    Environment().TakeHeaderEntries(e);
    evaluation::FillHeaderEnvironment(MeasurementHeader(), e, QDate::currentDate());
}
