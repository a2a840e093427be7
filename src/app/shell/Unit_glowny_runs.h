#pragma once
// The main window's runs of the positioning page (positioning, straightness and flatness lines):
// the acceptance engine, the run controls over the page's views, and the shared start and stop
// (Unit_glowny_runs.cpp). Made on first use, once the collections exist.
#include <memory>

#include "app/runs/PositioningRun.h"
#include "app/runs/StraightnessRun.h"
#include "app/shell/ModeSequencesMainForm.h"
#include "app/shell/Unit_glowny.h"
#include "instrument/PointAcceptance.h"

struct TMainForm::RunParts {
    explicit RunParts(TMainForm& f);
    ~RunParts();
    RunParts(const RunParts&) = delete;
    RunParts& operator=(const RunParts&) = delete;

    // Acceptance settings from the window's settings (before a run or cycle starts).
    void ApplyAcceptanceSettings();
    // The shared start and stop of the run pages (ButtonPozStart and the menu's "Start").
    void Start1Click();
    void RestartPositioningRun();
    void StartPositioningCycle();
    void SaveBackupCopy();
    void FinishPositioningMeasurement();
    void EnableControlsAfterMeasurement();
    void EndMeasurementRun();
    void StoreFlatnessLine();

    TMainForm& f_;
    // Counting, reading stop and caption through the mode sequences.
    MainFormModeHost host;
    class Sink;
    std::unique_ptr<Sink> sink;
    instrument::PointAcceptance engine;
    // The runs show through the positioning page's views.
    PositioningRun positioning;
    StraightnessRun straightness;
};
