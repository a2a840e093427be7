#pragma once
// The main window's results and parameter summary of the positioning page: the run evaluated,
// the results list, the summary of the parameters the next run is made with, "Wszyskie cykle"
// and the perpendicularity command (Unit_glowny_summary.cpp).
#include "app/rules/ParameterSummary.h"
#include "app/shell/Unit_glowny.h"
#include "evaluation/PositioningStats.h"

class TMainForm::SummaryParts {
public:
    explicit SummaryParts(TMainForm& f) : f_(f) {}

    // The run in PositioningCycles evaluated and its characteristics drawn by the positioning
    // page; with `recompute` the means and the deviations are computed and its results list
    // filled first.
    void EvaluatePositioning(bool recompute);
    // The positioning page's results list again for its chosen standard and machine.
    void FillPositioningResults();
    // The summary of the current mode: the positioning page's, or the angular page's own; on the
    // positioning page the earlier cycles follow "Wszyskie cykle".
    void RefreshParameterSummary();
    // The positioning page's status bar summary: the parameters the next positioning,
    // straightness or flatness line run will be made with (page entries, option changes, a
    // loaded file).
    void ShowMeasurementParameters();
    // What the positioning page's summary is made from (the settings and the menu commands it
    // names).
    summary::SummaryInput ParameterSummaryInput() const;
    void WszyskieCykle1Click();
    void ProstopadloscClick();

private:
    TMainForm& f_;
    // The run's readings as the last evaluation took them: kept so that every evaluation
    // works in the same room. Read again before each use.
    evaluation::PositioningReadings readings_;
};
