// Parameter summary of the main window: the parameters of the next run on the positioning page's
// status bar, the flatness line commands, and the start of the angular and live readout pages'
// start points.
#include <QAction>

#include "app/rules/ParameterSummary.h"
#include "app/pages/PositioningPageRequests.h"
#include "app/dialogs/UProstopa.h"
#include "app/pages/LiveReadoutPageRequests.h"
#include "app/pages/AngularPageRequests.h"
#include "app/shell/Unit_glowny.h"
#include "evaluation/PointStore.h"
#include "foundations/NumberFormat.h"
#include "foundations/SharedGlobals.h"
#include "foundations/MeasurementModes.h"

namespace {

// The earlier cycles' series of wykres, forward and backward, on or off.
void showEarlierCycles(TMainForm& f, bool on) {
    const evaluation::PointStorePlots& plots = f.Points().Plots();
    for (evaluation::IPlotSeries* s : {plots.PoprzednieWPrzod, plots.PoprzednieWTyl})
        if (s) s->SetActive(on);
}

}  // namespace

void TMainForm::RefreshParameterSummary() {
    // The angular page has its own summary, on StatusBar2.
    if (MeasurementMode == kModeAngular) {
        Angular().ShowAngularParameters();
        return;
    }
    ShowMeasurementParameters();
    // The earlier cycles follow "Wszyskie cykle" from the page's first drawing on.
    if (MeasurementMode == kModePositioning) {
        showEarlierCycles(*this, commands_.WszyskieCykle1->isChecked());
    }
}

void TMainForm::ConnectParameterSummary() {
    // The positioning page's zero line and start point.
    PositioningView->ConnectSummary();

    if (QAction* a = Commands().WszyskieCykle1) {
        // The command decides its tick itself: the automatic toggle is undone first.
        connect(a, &QAction::triggered, this, [this, a](bool checked) {
            a->setChecked(!checked);
            WszyskieCykle1Click();
        });
    }
    if (QAction* a = Commands().Prostopadlosc)
        connect(a, &QAction::triggered, this, &TMainForm::ProstopadloscClick);

    // The angular and live readout start points, built once the settings are read.
    Angular().BuildStartPoint();
    Readout().BuildStartPoint();
}

summary::SummaryInput TMainForm::ParameterSummaryInput() const {
    summary::SummaryInput in;
    in.measurementMode = MeasurementMode;
    auto command = [this](QAction* MainMenuCommands::*command, bool& checked, QString& caption) {
        const QAction* a = commands_.*command;
        checked = a->isChecked();
        caption = a->text();
    };
    command(&MainMenuCommands::ReczneZaliczeniePunktu, in.handAccept, in.handAcceptCaption);
    command(&MainMenuCommands::PunktyZListy, in.pointsFromList, in.pointsFromListCaption);
    command(&MainMenuCommands::StopPoKazdymCyklu1, in.stopAfterCycle, in.stopAfterCycleCaption);
    if (TargetPoints && TargetPoints->Count() > 0) in.lastTarget = (*TargetPoints)[TargetPoints->Count() - 1].Dystans;
    in.positioningMethod = PositioningMethod;
    in.cycleCount = CycleCount;
    in.uniDirectional = UniDirectional;
    in.straightnessMethod = StraightnessMethod;
    in.baseLength = BaseLength;
    in.straightnessPointCount = StraightnessPointCount;
    in.statisticsMethod = StatisticsMethod;
    in.statisticsMethodNames = StatisticsMethodNames;
    in.decimalSeparator = foundations::systemDecimalSeparator();
    return in;
}

void TMainForm::ShowMeasurementParameters() { PositioningView->ShowParameterSummary(); }

void TMainForm::WszyskieCykle1Click() {
    QAction* a = Commands().WszyskieCykle1;
    if (!a) return;
    a->setChecked(!a->isChecked());
    AllCycles = a->isChecked();
    showEarlierCycles(*this, AllCycles);
}

void TMainForm::ProstopadloscClick() { ShowPerpendicularityForm(StraightnessDir, ModeFilters[kModeStraightness], this); }
