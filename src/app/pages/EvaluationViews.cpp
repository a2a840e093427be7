/*
 * Copies evaluation results, already worked out as plain data, into chart series and the header
 * list box. Each function that fills something empties its target before adding points or rows. So
 * calling one again replaces what was shown instead of appending to it. The one exception is
 * PlotSpectrum returning early.
 */
#include "app/pages/EvaluationViews.h"

#include "foundations/widgets/HeadList.h"
#include "platform/widgets/Chart.h"
#include "platform/widgets/Chart3DSeries.h"
#include "platform/widgets/ChartSeries.h"

namespace evaluationviews {

void ClearFlatnessChart(const std::vector<platform::TPoint3DSeries*>& series) {
    for (platform::TPoint3DSeries* s : series)
        if (s) s->Clear();
}

void FillFlatnessChart(platform::TChart& chart, const std::vector<platform::TPoint3DSeries*>& series,
                       const evaluation::FlatnessMapResult& map) {
    ClearFlatnessChart(series);
    // Stops at the shorter of the two lists. Series beyond the map's lines stay empty, and lines
    // beyond the series are dropped. A null series is skipped without shifting the pairing of
    // index k.
    for (size_t k = 0; k < series.size() && k < map.series.size(); ++k) {
        if (!series[k]) continue;
        // The map's z is passed as the chart's second coordinate and its y as the third. So each
        // point's z is drawn on the value axis and its y along the depth axis.
        for (const evaluation::MapPoint& p : map.series[k]) series[k]->AddXYZ(p.x, p.z, p.y);
    }
    // The depth axis is fixed to the map's depth on every fill, even when no points were added.
    chart.DepthAxis().SetMinMax(0.0, double(map.depth));
}

void ShowVibrationCurves(const evaluation::VibrationCurves& curves, platform::TChartSeries& SCzasowa,
                         platform::TChartSeries& SFreq) {
    SCzasowa.Clear();
    SCzasowa.AddXYs(curves.time);
    SFreq.Clear();
    SFreq.AddXYs(curves.spectrum);
}

void PlotSpectrum(const evaluation::VibrationBuffers& buffers, const evaluation::VibrationSettings& settings,
                  int firstBin, const platform::TChartSeries& SCzasowa, platform::TChartSeries& SFreq) {
    // With no points in the time series, SFreq is left exactly as it was, not emptied.
    if (SCzasowa.Count() == 0) return;
    SFreq.Clear();
    SFreq.AddXYs(evaluation::SpectrumValues(buffers, settings.output, firstBin, settings.background));
}

void FillResultsList(THeaderListbox& list, const evaluation::PositioningResults& results) {
    list.ClearItems();
    for (const evaluation::ResultRow& row : results.rows) list.AddItem(row.text, row.flag);
}

}  // namespace evaluationviews
