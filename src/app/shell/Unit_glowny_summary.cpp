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
#include "app/shell/Unit_glowny_parts.h"
#include "app/shell/Unit_glowny_summary.h"
#include "evaluation/PositioningStats.h"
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

void TMainForm::SummaryParts::RefreshParameterSummary() {
    // The angular page has its own summary, on StatusBar2.
    if (f_.Document().MeasurementMode == kModeAngular) {
        f_.Angular().ShowAngularParameters();
        return;
    }
    ShowMeasurementParameters();
    // The earlier cycles follow "Wszyskie cykle" from the page's first drawing on.
    if (f_.Document().MeasurementMode == kModePositioning) {
        showEarlierCycles(f_, f_.commands_.WszyskieCykle1->isChecked());
    }
}

void TMainForm::ConnectParameterSummary() {
    // The positioning page's zero line and start point.
    PositioningView->ConnectSummary();

    if (QAction* a = Commands().WszyskieCykle1) {
        // The command decides its tick itself: the automatic toggle is undone first.
        connect(a, &QAction::triggered, this, [this, a](bool checked) {
            a->setChecked(!checked);
            Summary().WszyskieCykle1Click();
        });
    }
    if (QAction* a = Commands().Prostopadlosc)
        connect(a, &QAction::triggered, this, [this] { Summary().ProstopadloscClick(); });

    // The angular and live readout start points, built once the settings are read.
    Angular().BuildStartPoint();
    Readout().BuildStartPoint();
}

summary::SummaryInput TMainForm::SummaryParts::ParameterSummaryInput() const {
    summary::SummaryInput in;
    in.measurementMode = f_.Document().MeasurementMode;
    auto command = [this](QAction* MainMenuCommands::*command, bool& checked, QString& caption) {
        const QAction* a = f_.commands_.*command;
        checked = a->isChecked();
        caption = a->text();
    };
    command(&MainMenuCommands::ReczneZaliczeniePunktu, in.handAccept, in.handAcceptCaption);
    command(&MainMenuCommands::PunktyZListy, in.pointsFromList, in.pointsFromListCaption);
    command(&MainMenuCommands::StopPoKazdymCyklu1, in.stopAfterCycle, in.stopAfterCycleCaption);
    if (f_.Document().TargetPoints.Count() > 0) in.lastTarget = (f_.Document().TargetPoints)[f_.Document().TargetPoints.Count() - 1].Dystans;
    in.positioningMethod = f_.Settings().PositioningMethod;
    in.cycleCount = f_.Settings().CycleCount;
    in.uniDirectional = f_.Settings().UniDirectional;
    in.straightnessMethod = f_.Settings().StraightnessMethod;
    in.baseLength = f_.Settings().BaseLength;
    in.straightnessPointCount = f_.Settings().StraightnessPointCount;
    in.statisticsMethod = f_.Settings().StatisticsMethod;
    in.statisticsMethodNames = f_.Document().Names.StatisticsMethodNames;
    in.decimalSeparator = foundations::systemDecimalSeparator();
    in.lengthUnit = f_.Settings().LengthUnit;
    return in;
}

void TMainForm::SummaryParts::ShowMeasurementParameters() { f_.PositioningView->ShowParameterSummary(); }

void TMainForm::SummaryParts::WszyskieCykle1Click() {
    QAction* a = f_.Commands().WszyskieCykle1;
    if (!a) return;
    a->setChecked(!a->isChecked());
    f_.Settings().AllCycles = a->isChecked();
    showEarlierCycles(f_, f_.Settings().AllCycles);
}

void TMainForm::SummaryParts::ProstopadloscClick() { ShowPerpendicularityForm(f_.Settings().StraightnessDir, f_.Document().ModeFilters[kModeStraightness], &f_); }

void TMainForm::SummaryParts::FillPositioningResults() { f_.PositioningView->FillResults(); }

void TMainForm::SummaryParts::EvaluatePositioning(bool recompute) {
    if (recompute) {
        readings_.Read(f_.Document().PositioningCycles);
        evaluation::ComputePointMeans(readings_, f_.Document().ForwardStats);
        evaluation::ComputePointSigmas(readings_, f_.Document().BackwardStats);
    }
    f_.PositioningView->ShowEvaluatedRun(recompute);
}

TMainForm::SummaryParts& TMainForm::Summary() {
    if (!parts_->summary) parts_->summary = std::make_shared<SummaryParts>(*this);
    return *parts_->summary;
}
