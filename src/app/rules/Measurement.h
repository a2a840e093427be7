#pragma once
// The measurement the main window holds: the collections of every type, the run's targets and
// statistics, the head's calibration and the values and texts that go with them. The window
// owns one and hands it, or the part a page, run, file command or report uses, by reference.
// The files read into and write from its `MeasurementData` part as it is, with no copy.
#include <QString>
#include <array>
#include <cstdint>

#include "app/rules/ChoiceNames.h"
#include "app/rules/Settings.h"
#include "evaluation/MeasurementFiles.h"
#include "foundations/MeasurementModes.h"
#include "foundations/PomiarCol.h"
#include "instrument/KalibracjaFile.h"

struct Measurement : MeasurementData {
    // What a file holds (MeasurementData): the header, the positioning run (PositioningCycles),
    // the velocity samples, the straightness points, the flatness lines, the angular points and
    // the vibration samples. Its flatness method and line counts are the settings' while no
    // file command runs: the file commands carry them over.

    // The target points of a positioning and of an angular run.
    TPunkt TargetPoints;
    TPunkt AngularTargetPoints;
    // The second axis's cycles of a two-axis run; their mean becomes StraightnessPoints.
    TCykl CyclesY;
    // The positioning statistics of each target point, forward and backward.
    TPunkt ForwardStats;
    TPunkt BackwardStats;
    // The head's calibration (sensor table, wavelength and name of the laser, the two-axis
    // detector's offsets and scale): read at start, edited by the calibration form, read by the
    // link's parser, the sample conversion and the point store.
    TCalibrationData Calibration;
    // The names of the choices in the language in use, filled again at each language change.
    ChoiceNames Names;

    // The settings: stored at the end, read at the start, changed by the options and the pages.
    TSettings Settings;

    // The values that go with the measurement.
    uint8_t MeasurementMode = kModeNone;
    bool Resolution10 = false;
    int32_t FilterThreshold = 8;  // raw counts of the reading's filter (128 at 10 nm)
    int32_t SkipSamples = 0;
    uint8_t DisplayLengthUnit = 0;
    uint8_t DisplayVelocityUnit = 0;
    std::array<uint8_t, 10> DisplayPrecision{};
    int32_t DeviationGridWidth = 0;  // the deviation grids' column width, 0 until measured

    // Where it is kept and how it is named.
    QString ProgramDir;  // program folder, with "/" at the end
    // The first command-line argument: a measurement file to open when the interface is ready.
    QString CommandLineFile;
    std::array<QString, 6> ModeCaptions;
    std::array<QString, 6> ModeFilters;  // each still holds two "%s" for the extension
    QString PointColumnCaption, DistanceColumnCaption;
    int32_t FirstSheetNumber = 1;
    int32_t SheetCount = 0;
};
