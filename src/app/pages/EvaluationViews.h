#pragma once
// The pages' charts and lists filled from what evaluation works out as plain data: the flatness
// map's line series, the vibration curves and the results list of a standard.
#include <vector>

#include "evaluation/FlatnessMap.h"
#include "evaluation/ResultsByStandard.h"
#include "evaluation/VibrationSpectrum.h"

class THeaderListbox;
namespace platform {
class TChart;
class TChartSeries;
class TPoint3DSeries;
}  // namespace platform

namespace evaluationviews {

// Empties the series; then series k−1 gets the points of line k (a missing series is skipped)
// and the depth axis of the chart runs from 0 to the map's depth.
void ClearFlatnessChart(const std::vector<platform::TPoint3DSeries*>& series);
void FillFlatnessChart(platform::TChart& chart, const std::vector<platform::TPoint3DSeries*>& series,
                       const evaluation::FlatnessMapResult& map);

// Both series emptied and given the curves of a computed frame.
void ShowVibrationCurves(const evaluation::VibrationCurves& curves, platform::TChartSeries& SCzasowa,
                         platform::TChartSeries& SFreq);
// PlotSpectrum: nothing while SCzasowa holds no points; otherwise SFreq emptied and given
// SpectrumValues(firstBin).
void PlotSpectrum(const evaluation::VibrationBuffers& buffers, const evaluation::VibrationSettings& settings,
                  int firstBin, const platform::TChartSeries& SCzasowa, platform::TChartSeries& SFreq);

// Replaces the rows of the results list by `results`' rows with their flags.
void FillResultsList(THeaderListbox& list, const evaluation::PositioningResults& results);

}  // namespace evaluationviews
