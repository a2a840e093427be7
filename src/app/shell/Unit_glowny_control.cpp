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
#include "app/shell/Unit_glowny_reading.h"
#include "app/shell/LinkThreads.h"
#include "app/shell/Unit_glowny_parts.h"
#include "evaluation/MeasurementFilesDocument.h"
#include "app/shell/Unit_glowny_control.h"
#include "app/shell/Unit_glowny_typepages.h"
#include "app/shell/Unit_glowny_files.h"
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


// Returns the dialog result of the save question. AskSaveChangesRule decides from the mode and the
// three saved flags whether to ask and with what text, and this method only supplies the info form
// that asks it.
int TMainForm::RunControlParts::AskSaveChanges() {
    return AskSaveChangesRule(f_.Document().MeasurementMode, SavedFlags{f_.Saved().DataSaved, f_.Saved().VelocityDataSaved, f_.Saved().FlatnessDataSaved},
                              [this](const QString& caption, const QString& line1, const QString& line2) {
                                  return ShowInfoForm(line1, line2, caption, &f_);
                              });
}

// Returns false only when the user cancels or a chosen save fails, and callers such as the text
// import then stop. On "no" the mode's data is marked saved, so the same data is not asked about
// again.
bool TMainForm::RunControlParts::SaveOrDiscardChanges(int mode) {
    const int answer = f_.TypeCalls().AskSaveChanges();
    if (answer == mrCancel) return false;
    if (answer == mrYes) return f_.TypeCalls().SaveMeasurement(mode);
    // Velocity and flatness keep their own flags, and every other mode shares DataSaved.
    if (mode == kModeVelocity)
        f_.Saved().VelocityDataSaved = true;
    else if (mode == kModeFlatness)
        f_.Saved().FlatnessDataSaved = true;
    else
        f_.Saved().DataSaved = true;
    return true;
}

void TMainForm::RunControlParts::ConnectRunControl() {
    // Commands that decide their tick themselves: the automatic toggle is undone first.
    auto ownTick = [this](QAction* MainMenuCommands::*command, void (RunControlParts::*handler)()) {
        // A command the menus lack is null and is skipped.
        if (QAction* a = (f_.commands_.*command))
            QObject::connect(a, &QAction::triggered, &f_, [this, a, handler](bool checked) {
                // Qt flips a checkable action before emitting triggered. Undoing that flip here
                // lets the handler flip the tick itself, so a toggle it refuses, for example
                // during a run, leaves the tick unchanged.
                a->setChecked(!checked);
                (this->*handler)();
            });
    };
    ownTick(&MainMenuCommands::ReczneZaliczeniePunktu, &RunControlParts::ReczneZaliczeniePunktuClick);
    ownTick(&MainMenuCommands::Automatyczny1, &RunControlParts::Automatyczny1Click);
    if (QAction* a = f_.Commands().PunktyPozycjonowania1)
        QObject::connect(a, &QAction::triggered, &f_, [this] { PunktyPozycjonowania1Click(); });
    if (QAction* a = f_.Commands().Danemaszyny1)
        QObject::connect(a, &QAction::triggered, &f_, [this] { Danemaszyny1Click(); });
    // These two are connected without a null check, so their actions must exist before this runs.
    QObject::connect(f_.commands_.Numerpunktu1, &QAction::triggered, &f_, [this] { f_.PositioningView->Numerpunktu1Click(); });
    QObject::connect(f_.commands_.Dystans1, &QAction::triggered, &f_, [this] { f_.PositioningView->Dystans1Click(); });

    f_.Service().ShowSettingCaptions();

}

// --- start and point acceptance ---

void TMainForm::RunControlParts::PunktyPozycjonowania1Click() {
    // Editing target points during a run is refused with the same message the import and manual
    // acceptance show.
    if (f_.Threads().Session().MeasurementRunning) {
        ShowMessage(Msg("stTrwaPomiar"));
        return;
    }
    // Only positioning and angular have target points. Any other mode returns before the summary
    // refresh.
    if (f_.Document().MeasurementMode == kModePositioning) {
        f_.EditPositioningTargetPoints();
    } else if (f_.Document().MeasurementMode == kModeAngular) {
        // The angular start point is kept like the others and shown in the display unit.
        double start = f_.Settings().LengthUnit == 1 ? f_.Settings().StartPointPK * 0.03937007874015748 : f_.Settings().StartPointPK;
        // With LengthUnit 1 the dialog works in inches, so a StartPointPK of 254 is shown as 10. A
        // cancelled edit returns before anything is stored.
        if (!EditTargetPoints(f_.Document().AngularTargetPoints, start, 0, f_.Settings().LengthUnit, f_.Settings().PositioningMethod, f_.Settings().PointListDir, &f_))
            return;
        // The value is converted back by 25.4, so an edited 10 is stored as 254, and the setting
        // keeps its own unit whatever the display unit is.
        f_.Settings().StartPointPK = f_.Settings().LengthUnit == 1 ? start * 25.4 : start;
        f_.Angular().EnterStartPoint(start);
        // This refresh comes after the start point is entered, so the angular parameters show the
        // new values.
        f_.Angular().ShowAngularParameters();  // the status bar names the last target angle
    } else {
        return;
    }
    f_.TypeCalls().RefreshParameterSummary();
}

void TMainForm::RunControlParts::Danemaszyny1Click() {
    TMeasurementHeader& header = f_.Files().MeasurementHeader();
    // The header is filled in place. If the dialog is refused, the remembered settings stay as
    // they were.
    if (!TFormDaneMaszyny::FillHeader(header, f_.Settings().TemperatureUnit, f_.Settings().PressureUnit, &f_)) return;
    // Operator, company and feed are remembered for the next runs.
    f_.Settings().HeaderOperator = header.Operator;
    f_.Settings().HeaderCompany = header.Company;
    f_.Settings().HeaderFeed = header.Feed;
}

void TMainForm::RunControlParts::ReczneZaliczeniePunktuClick() {
    if (f_.Threads().Session().MeasurementRunning) {
        ShowMessage(Msg("stTrwaPomiar"));
        return;
    }
    QAction* a = f_.Commands().ReczneZaliczeniePunktu;
    if (!a) return;
    // ownTick has already undone Qt's flip, so this is the only change of the tick. The setting,
    // the accept button and the summary then follow the new state.
    a->setChecked(!a->isChecked());
    f_.Settings().HandControl = a->isChecked();
    f_.PositioningView->ShowAcceptButton(a->isChecked());
    f_.TypeCalls().RefreshParameterSummary();
}

void TMainForm::RunControlParts::Automatyczny1Click() {
    // During a run the toggle is dropped without a message, and the tick stays as it was.
    if (f_.Threads().Session().MeasurementRunning) return;
    QAction* a = f_.Commands().Automatyczny1;
    if (!a) return;
    a->setChecked(!a->isChecked());
    f_.Settings().Automatic = a->isChecked();
    f_.PositioningView->ShowAutomaticAcceptance(f_.Settings().Automatic);
}

// --- the straightness page and the flatness lines ---

void TMainForm::RunControlParts::BitBtnProstolinowoscClick() {
    // The mode is set first, so the calls that follow already run with straightness as the current
    // mode.
    f_.Document().MeasurementMode = kModeStraightness;
    f_.TypeCalls().HidePositioningPanels();
    f_.TypeCalls().RefreshParameterSummary();
    // Emptied first: emptying takes the titles too.
    f_.Points().ResetChartAndGrid(f_.Points().Plots().wykres);
    f_.PositioningView->ShowStraightnessEntry(f_.Settings().StraightnessMethod);
    // The measurement table stays disabled on this page. The text import of positioning enables it
    // again.
    if (QAction* a = f_.Commands().TabelaPomiarow) a->setEnabled(false);

    f_.setWindowTitle(f_.Document().ModeCaptions[kModeStraightness]);
    // Import and the positioning point source are named here too, so that the menu does not
    // depend on the page visited before.
    f_.ShowMenuItemsByTag(TagSet({MenuTag::ImportDanych, MenuTag::Dlugoscpodstawki, MenuTag::Edycja1, MenuTag::PomiarProstoliniowosc, MenuTag::Pomoc1, MenuTag::Plik1, MenuTag::Prostopadlosc, MenuTag::Widok3D1}), true);
    // These are the positioning-only commands. They are hidden explicitly, because a page visited
    // before may have shown them.
    f_.ShowMenuItemsByTag(TagSet({MenuTag::TabelaPomiarow, MenuTag::PunktyPozycjonowania1, MenuTag::PointSource, MenuTag::MenuItemWidok, MenuTag::TabelaKompensacji1, MenuTag::NastepnaOs1, MenuTag::UstawSilnik1, MenuTag::ReczneZaliczeniePunktuPK}), false);
    f_.TypeCalls().ShowRecentFiles(kModeStraightness);

    // With an interface error, the readouts are hidden and linear start is disabled instead of
    // starting the page's reading.
    if (f_.Threads().LinkState().InterfaceError) {
        f_.PositioningView->HideStraightnessReadouts();
        f_.TypePages().DisableLinearStart();
    } else {
        f_.TypePages().StartPageReading(false);
    }

    f_.ShowPage(MainPage::Pozycjonowanie);
    // Only straightness method 2 shows the second-axis chart. Any other method hides it.
    f_.PositioningView->ShowSecondAxisChart(f_.Settings().StraightnessMethod == 2);
}

// --- the measurement header ---

void TMainForm::RunControlParts::FillHeaderEnvironment() {
    // Collects the current readings and the reference temperature into one entry. The environment
    // panel gets the entry before the measurement header is filled from it with today's date.
    evaluation::EnvironmentEntry e;
    const instrument::EnvironmentReadings& now = f_.Reading().EnvironmentState();
    e.humidity = now.Humidity;
    e.pressure = now.Pressure;
    e.airTemperature = now.AirTemperature;
    e.materialTemperature = now.MaterialTemperature;
    e.referenceTemperature = f_.Settings().ReferenceTemperature;
    f_.Environment().TakeHeaderEntries(e);
    evaluation::FillHeaderEnvironment(f_.Files().MeasurementHeader(), e, QDate::currentDate());
}

// The parts are created on first use and kept in parts_, so every caller shares one instance.
TMainForm::RunControlParts& TMainForm::RunControl() {
    if (!parts_->runControl) parts_->runControl = std::make_shared<RunControlParts>(*this);
    return *parts_->runControl;
}
