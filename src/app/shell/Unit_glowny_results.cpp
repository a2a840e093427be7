// Positioning results of the main window: the run's statistics evaluated, shown on the
// positioning page.
#include "app/pages/PositioningPageRequests.h"
#include "app/shell/Unit_glowny.h"
#include "evaluation/PositioningStats.h"

void TMainForm::FillPositioningResults() { PositioningView->FillResults(); }

void TMainForm::EvaluatePositioning(bool recompute) {
    if (recompute) {
        const evaluation::PositioningReadings readings(*PositioningCycles);
        evaluation::ComputePointMeans(readings, *ForwardStats);
        evaluation::ComputePointSigmas(readings, *BackwardStats);
    }
    PositioningView->ShowEvaluatedRun(recompute);
}
