/*
 * Turns each accepted reading into a stored point and draws it. The store routines append to the
 * collections in PointStoreData, add the point to the matching series in PointStorePlots, and link
 * grid cells to the point by (cycle, point) index. Each store and redraw routine that reads
 * settings first calls refreshOptions, so it sees the values readOptions returns at that moment.
 * The redraws rebuild their series from the stored collections, mostly handing over one run per
 * series. A null collection or series is skipped, so a partly bound store still draws what it can.
 */
#include "evaluation/PointStore.h"

#include <algorithm>
#include <cmath>

#include "evaluation/StraightnessEval.h"
#include "foundations/ProgramMessages.h"

namespace evaluation {

namespace {
// Straightness distances are kept in cm, while stand lengths and positions arrive in mm.
constexpr double kMmToCm = 0.1;
// Turns an angle given in arc seconds into radians for std::sin in the angular straightness
// method.
constexpr double kArcSecond = 4.848136957929807e-06;
constexpr double kMmToUm = 1000.0;
constexpr double kCmToInch = 0.3937007874015748;
constexpr double kMmToInch = 0.03937007874015748;
// The largest change in µm between successive learned-target deviations before DeviationJumpSeen
// is set.
constexpr double kJumpUm = 600.0;
// Chart x spacing of velocity samples: sample k is drawn at k * 0.04, so sample 25 sits at x =
// 1.0.
constexpr double kVelocityStep = 0.04;
constexpr double kPerMinute = 60.0;
constexpr double kMmToM = 0.001;

// A two-axis detector reading in µm; a calibration of zero (or a broken one) gives 0 rather
// than an infinite value on the chart and in the file.
double DetectorMicrometres(int32_t raw, double calibrationXY) {
    // Example: 180 counts with calibration 18 give 10 µm; with calibration 0 the quotient is
    // infinite or NaN, and the result becomes 0.
    const double v = double(raw) / calibrationXY;
    return std::isfinite(v) ? v : 0.0;
}

// Nothing is drawn when x is empty, as it is for a length unit other than 0 or 1; the reading is
// still stored.
void add(IPlotSeries* s, std::optional<double> x, double y) {
    if (s && x) s->AddXY(*x, y);
}

// Points gathered for one series and handed over in one call.
void add(std::vector<QPointF>& run, std::optional<double> x, double y) {
    if (x) run.emplace_back(*x, y);
}

void addAll(IPlotSeries* s, const std::vector<QPointF>& run) {
    if (s && !run.empty()) s->AddXYs(run);
}
}  // namespace

// Multiplied onto a value in mm/s; for example, unit 2 gives 0.001 * 60 = 0.06, so 100 mm/s plots
// as 6 m/min.
double VelocityUnitFactor(int chartUnit) {
    switch (chartUnit) {
    case 1: return kMmToM;
    case 2: return kMmToM * kPerMinute;
    case 3: return kPerMinute;
    case 4: return kMmToInch;
    case 5: return kMmToInch * kPerMinute;
    default: return 1.0;
    }
}

// n is capped at the cycle count, so callers may pass the current cycle number. Example: Xa values
// 2 and 4 in two cycles give 3.
static double meanOver(const TCykl& cycles, int n, int j, bool forward) {
    n = std::min(n, cycles.Count());
    double sum = 0.0;
    int count = 0;
    for (int c = 0; c < n; ++c) {
        const TPunkt& p = cycles[c].Punkt;
        if (j < 0 || j >= p.Count()) continue;
        sum += forward ? p[j].Xa : p[j].Xr;
        ++count;
    }
    return count ? sum / count : 0.0;
}

double MeanForwardDeviation(const TCykl& cycles, int n, int j) { return meanOver(cycles, n, j, true); }
double MeanBackwardDeviation(const TCykl& cycles, int n, int j) { return meanOver(cycles, n, j, false); }

// The shortest length is found over all cycles before any deletion. Lengths 10, 11 and 12 become
// 10, 10 and 11.
void TrimCyclesToShortest(TCykl& cycles) {
    if (cycles.Count() == 0) return;
    int shortest = cycles[0].Punkt.Count();
    for (int c = 1; c < cycles.Count(); ++c) shortest = std::min(shortest, cycles[c].Punkt.Count());
    for (int c = 0; c < cycles.Count(); ++c) {
        TPunkt& p = cycles[c].Punkt;
        if (p.Count() > shortest) p.Delete(p.Count() - 1);
    }
}

// Example: 10 cm with lengthUnit 1 gives about 3.937 in.
std::optional<double> StraightnessX(double dystansCm, int lengthUnit) {
    if (lengthUnit == 0) return dystansCm;
    if (lengthUnit == 1) return dystansCm * kCmToInch;
    return std::nullopt;
}

// The range test is inclusive at both ends, and points with a non-finite y are skipped. first and
// last are the series indices of the first and last counted points; ShowMeanVelocity draws the
// mean line between them.
std::optional<VisibleMean> MeanOverRange(const IPlotSeries& s, std::optional<std::pair<double, double>> range) {
    VisibleMean m;
    int first = -1, last = -1;
    double sum = 0.0;
    int count = 0;
    for (int i = 0; i < s.Count(); ++i) {
        const double x = s.XValue(i);
        if (range && (x < range->first || x > range->second)) continue;
        const double y = s.YValue(i);
        if (!std::isfinite(y)) continue;
        if (first < 0) first = i;
        last = i;
        sum += y;
        ++count;
    }
    if (count == 0) return std::nullopt;
    m.first = first;
    m.last = last;
    m.mean = sum / count;
    return m;
}

// Only the structs of pointers are copied; the collections and widgets they point to must stay
// alive as long as the store is used.
PointStore::PointStore(const PointStoreData& data, const PointStorePlots& plots) : data_(data), plots_(plots) {}

// Without readOptions, options keeps whatever values were last assigned to it directly.
void PointStore::refreshOptions() {
    if (readOptions) options = readOptions();
}

// The confirmation callback is asked only when confirmTarget is on; its return value replaces the
// stored target in the deviation.
double PointStore::targetFor(double dystans) {
    if (options.confirmTarget && confirmTargetValue) return confirmTargetValue(dystans);
    return dystans;
}

// StraightnessSampleCount counts calls, and that count sets the distance for methods 0 and 1. The
// angular method uses the first call only to lay down the origin and the point one stand length
// out, so with a 100 mm stand the second call lands at 20 cm.
void PointStore::StoreStraightnessPoint(double v, DetectorCounts detector) {
    refreshOptions();
    if (!data_.StraightnessPoints) return;
    TPunkt& line = *data_.StraightnessPoints;
    const int n = ++StraightnessSampleCount;
    const double stand = options.baseLength;
    switch (options.straightnessMethod) {
    case 0:
        if (n == 1 || line.Count() == 0) {
            line.Add();  // the origin
            TPunktItem& p = line.Add();
            p.Dystans = kMmToCm * stand;
            if (plots_.DoPrzodu) plots_.DoPrzodu->AddXY(0.0, 0.0);
        } else {
            // Each height builds on the previous point's height. For example, 10 arc seconds over
            // 100 mm adds sin(10 · 4.848e-6) · 1000 · 100 ≈ 4.85 µm.
            const double previous = line[line.Count() - 1].Xa;
            TPunktItem& p = line.Add();
            p.Dystans = n * stand * kMmToCm;
            // The stand's angle turned into its height step over one stand length, summed.
            p.Xa = previous + std::sin(v * kArcSecond) * kMmToUm * stand;
        }
        break;
    case 1: {
        TPunktItem& p = line.Add();
        // In the deflection method sample n lies n - 1 stand lengths out, so the first sample sits
        // at 0 and, with a 100 mm stand, the third at 20 cm.
        p.Dystans = (n - 1) * stand * kMmToCm;
        p.Xa = v;
        break;
    }
    default: {
        TPunktItem& p = line.Add();
        // In the 3-D method v is the position in mm, and the two detector axes supply Xa and Xr.
        p.Dystans = kMmToCm * v;
        p.Xa = DetectorMicrometres(detector.x, options.calibrationXY);
        p.Xr = DetectorMicrometres(detector.y, options.calibrationXY);
        break;
    }
    }
    // The last point added is drawn; on the angular method's first call this is the
    // one-stand-length point, following the (0, 0) origin.
    const TPunktItem& last = line[line.Count() - 1];
    const auto x = StraightnessX(last.Dystans, options.lengthUnit);
    add(plots_.DoPrzodu, x, last.Xa);
    add(plots_.ProstoOsY, x, last.Xr);
}

// Undoes one forward point. An out-of-range cycle or index leaves that collection as it is, but
// the last chart point and the grid's row count still change.
void PointStore::TurnBack(int cyclePointIndex, int cycle, int gridRows) {
    if (plots_.DoPrzodu) plots_.DoPrzodu->DeleteLast();
    if (data_.PositioningCycles && cycle >= 1 && cycle <= data_.PositioningCycles->Count()) {
        TPunkt& points = (*data_.PositioningCycles)[cycle - 1].Punkt;
        if (cyclePointIndex >= 0 && cyclePointIndex < points.Count()) points.Delete(cyclePointIndex);
    }
    // The second axis keeps exactly the points the positioning cycle keeps.
    if (data_.CyclesY && cycle >= 1 && cycle <= data_.CyclesY->Count()) {
        TPunkt& points = (*data_.CyclesY)[cycle - 1].Punkt;
        if (cyclePointIndex >= 0 && cyclePointIndex < points.Count()) points.Delete(cyclePointIndex);
    }
    if (plots_.GridOdchylka && gridRows >= 0) plots_.GridOdchylka->SetRowCount(gridRows);
}

bool PointStore::StorePositioningPoint(int i, int cycle, double v, bool forward, DetectorCounts detector) {
    refreshOptions();
    if (!data_.PositioningCycles || !data_.TargetPoints || i < 0) return false;
    if (cycle < 1 || cycle > data_.PositioningCycles->Count()) return false;
    TPunkt& points = (*data_.PositioningCycles)[cycle - 1].Punkt;
    TPunkt& targets = *data_.TargetPoints;
    IDeviationGrid* grid = plots_.GridOdchylka;
    if (forward) {
        double dystans;
        // Targets are learned only in cycle 1 without a point list. Each forward reading appends
        // its rounded position, and later cycles and the backward pass find it again by index i.
        // Example: v = 100.0123 gives target 100 and a deviation of 12.3 µm.
        if (!options.pointsFromList && cycle == 1) {
            // Learned target: the reading rounded to a whole millimetre.
            dystans = std::nearbyint(v);
            targets.Add().Dystans = dystans;
            // LastForwardDeviation holds the previous forward point's deviation; it is updated at
            // the end of every forward store.
            if (std::fabs(LastForwardDeviation - (v - dystans) * kMmToUm) > kJumpUm) DeviationJumpSeen = true;
        } else {
            if (i >= targets.Count()) return false;
            dystans = targets[i].Dystans;
        }
        // The deviation in µm: the reading less the target, after any confirmation of that target.
        const double xa = (v - targetFor(dystans)) * kMmToUm;
        TPunktItem& p = points.Add();
        p.Dystans = dystans;
        p.Xa = xa;
        const int index = points.Count() - 1;
        // The second-axis point is appended in step with the positioning point, so TurnBack can
        // remove the same index from both.
        if (options.posAndStr && data_.CyclesY && cycle <= data_.CyclesY->Count()) {
            TPunktItem& y = (*data_.CyclesY)[cycle - 1].Punkt.Add();
            y.Dystans = i < targets.Count() ? targets[i].Dystans : dystans;
            y.Xa = DetectorMicrometres(detector.x, options.calibrationXY);
            y.Xr = DetectorMicrometres(detector.y, options.calibrationXY);
        }
        add(plots_.DoPrzodu, PositioningX(i, dystans, options.pointNumberAxis, options.lengthUnit), xa);
        if (grid) {
            // Point i occupies grid row i + 1, and the grid is cut or grown so that this row is
            // its last. Columns 0 and 1 both refer to the forward point.
            grid->SetRowCount(i + 2);
            grid->SetCurrentRow(i + 1);
            grid->SetCell(i + 1, 0, {cycle - 1, index});
            grid->SetCell(i + 1, 1, {cycle - 1, index});
        }
        LastForwardDeviation = xa;
        return true;
    }
    // The backward pass fills Xr on forward point i of this cycle, so that point must already
    // exist. Here the grid only grows and never shrinks.
    if (i >= points.Count()) return false;
    TPunktItem& p = points[i];
    p.Xr = (v - targetFor(p.Dystans)) * kMmToUm;
    add(plots_.DoTylu, PositioningX(i, p.Dystans, options.pointNumberAxis, options.lengthUnit), p.Xr);
    if (grid) {
        if (grid->RowCount() < i + 2) grid->SetRowCount(i + 2);
        grid->SetCurrentRow(i + 1);
        grid->SetCell(i + 1, 2, {cycle - 1, i});
    }
    return true;
}

bool PointStore::FillPositioningGrid(int i, int cycle, double v, bool forward) {
    refreshOptions();
    if (!data_.PositioningCycles || !data_.TargetPoints || i < 0) return false;
    if (cycle < 1 || cycle > data_.PositioningCycles->Count()) return false;
    TCykl& cycles = *data_.PositioningCycles;
    TPunkt& points = cycles[cycle - 1].Punkt;
    TPunkt& targets = *data_.TargetPoints;
    IDeviationGrid* grid = plots_.GridOdchylka;
    // Each point's cycles are listed one below the other.
    const int row = i * std::max(options.cycleCount, 1) + cycle;
    if (forward) {
        if (i >= targets.Count()) return false;
        const double dystans = targets[i].Dystans;
        TPunktItem& p = points.Add();
        p.Dystans = dystans;
        p.Xa = (v - targetFor(dystans)) * kMmToUm;
        const int index = points.Count() - 1;
        const double x = options.pointNumberAxis ? double(i) : dystans;
        if (plots_.PomiaryWPrzod) plots_.PomiaryWPrzod->AddXY(x, p.Xa);
        if (IPlotSeries* s = plots_.DoPrzodu) {
            // Cycle 1 adds the point. Later cycles overwrite y at index i with the mean over
            // cycles 1 to cycle, so the series shows the running per-point mean; this relies on
            // series index i being point i.
            if (cycle == 1)
                s->AddXY(x, p.Xa);
            else if (i < s->Count())
                s->SetYValue(i, MeanForwardDeviation(cycles, cycle, i));
        }
        if (grid) {
            if (grid->RowCount() < row + 1) grid->SetRowCount(row + 1);
            grid->SetCurrentRow(row);
            grid->SetCell(row, 0, {cycle - 1, index});
            grid->SetCell(row, 1, {cycle - 1, index});
        }
        if (plots_.wykres)
            plots_.wykres->SetTitle(Msg(QStringLiteral("stPunkt")) + QLatin1Char(' ') + QString::number(i) +
                                    QStringLiteral(" - ") + Msg(QStringLiteral("stPomiar")) + QLatin1Char(' ') +
                                    QString::number(cycle));
        return true;
    }
    // Unlike the forward pass, this branch does not move the current grid row.
    if (i >= points.Count()) return false;
    TPunktItem& p = points[i];
    p.Xr = (v - targetFor(p.Dystans)) * kMmToUm;
    const double x = options.pointNumberAxis ? double(i) : p.Dystans;
    if (plots_.PomiaryWTyl) plots_.PomiaryWTyl->AddXY(x, p.Xr);
    if (IPlotSeries* s = plots_.DoTylu) {
        if (cycle == 1)
            s->AddXY(x, p.Xr);
        else if (i < s->Count())
            s->SetYValue(i, MeanBackwardDeviation(cycles, cycle, i));
    }
    if (grid) {
        if (grid->RowCount() < row + 1) grid->SetRowCount(row + 1);
        grid->SetCell(row, 2, {cycle - 1, i});
    }
    return true;
}

void PointStore::AddVelocitySample(double v) {
    refreshOptions();
    if (!options.velocityRunning) return;
    // The stored value stays in mm/s; only the chart value is converted to the chart unit.
    if (data_.VelocitySamples) data_.VelocitySamples->Add().Value = v;
    if (plots_.Series2)
        plots_.Series2->AddXY(VelocitySampleCount * kVelocityStep, v * VelocityUnitFactor(options.velocityChartUnit));
    ++VelocitySampleCount;
    // The chart is repainted only on every fifth sample.
    if (++VelocityRepaintCounter >= 5) {
        if (plots_.WykresPredkosci) plots_.WykresPredkosci->Repaint();
        VelocityRepaintCounter = 0;
    }
}

void PointStore::ClearVelocitySeries() {
    if (plots_.Series2) plots_.Series2->Clear();
    if (plots_.Series6) plots_.Series6->Clear();
}

// The series are cleared before the early return, so a missing sample collection leaves an empty
// chart. Sample k is placed at k * 0.04, in the unit chosen now.
void PointStore::PlotVelocity() {
    refreshOptions();
    ClearVelocitySeries();
    if (!data_.VelocitySamples || !plots_.Series2) return;
    const double f = VelocityUnitFactor(options.velocityChartUnit);
    const TVelValue& samples = *data_.VelocitySamples;
    std::vector<QPointF> run;
    run.reserve(std::size_t(samples.Count()));
    int k = 0;
    for (const TVelValueItem& v : samples.Items()) run.emplace_back(k++ * kVelocityStep, v.Value * f);
    addAll(plots_.Series2, run);
}

void PointStore::ShowMeanVelocity() {
    if (plots_.Series6) plots_.Series6->Clear();
    if (!plots_.Series2) return;
    std::optional<std::pair<double, double>> range;
    double lo = 0, hi = 0;
    // When the chart cannot report its range, range stays empty and every sample counts.
    if (plots_.WykresPredkosci && plots_.WykresPredkosci->VisibleXRange(lo, hi)) range = std::make_pair(lo, hi);
    // No visible value: no mean to show or draw.
    const auto m = MeanOverRange(*plots_.Series2, range);
    if (!m) return;
    if (showMeanVelocity) showMeanVelocity(m->mean);
    if (plots_.Series6) {
        // The index-to-x conversion matches the x values only when the series holds the samples in
        // order from index 0.
        plots_.Series6->AddXY(m->first * kVelocityStep, m->mean);
        plots_.Series6->AddXY(m->last * kVelocityStep, m->mean);
    }
}

void PointStore::AddAngularPoint(int i) {
    refreshOptions();
    if (!data_.AngularPoints || i < 0 || i >= data_.AngularPoints->Count()) return;
    const TPunktItem& p = (*data_.AngularPoints)[i];
    const double x = options.pointNumberAxisPK ? double(i) : p.Dystans;
    if (plots_.SeriesBLCzastkowy) plots_.SeriesBLCzastkowy->AddXY(x, p.Xa);
    if (plots_.SeriesBlSumaryczny) plots_.SeriesBlSumaryczny->AddXY(x, p.Xr);
    if (IDeviationGrid* grid = plots_.GridOdchylkaPK) {
        // The grid is cut to end at row i + 1, and all three columns refer to point i of the
        // angular table (cycle -1).
        grid->SetRowCount(i + 2);
        for (int col = 0; col < 3; ++col) grid->SetCell(i + 1, col, {-1, i});
        grid->SetCurrentRow(i + 1);
    }
}

void PointStore::PlotPositionPK() {
    if (!data_.AngularPoints || data_.AngularPoints->Count() == 0) return;
    ResetChartAndGrid(plots_.WykresPK);
    if (plots_.WykresPK) plots_.WykresPK->SetTitle(Msg(QStringLiteral("stWykresPozPK")));
    const int count = data_.AngularPoints->Count();
    for (int i = 0; i < count; ++i) AddAngularPoint(i);
    // The last AddAngularPoint call has already set count + 1 rows; this call sets it again for
    // the whole table.
    if (plots_.GridOdchylkaPK) plots_.GridOdchylkaPK->SetRowCount(count + 1);
}

IDeviationGrid* PointStore::gridFor(IPlotChart* chart) const {
    // Any chart other than wykres maps to the angular grid.
    return chart == plots_.wykres ? plots_.GridOdchylka : plots_.GridOdchylkaPK;
}

void PointStore::ResetChartAndGrid(IPlotChart* chart) {
    if (chart) {
        chart->SetTitle(QString());
        chart->ClearAllSeries();
    }
    if (IDeviationGrid* grid = gridFor(chart)) {
        // The rows past the first row of readings go with their cells; that row is emptied.
        if (grid->RowCount() > 1)
            for (int col = 0; col < 3; ++col) grid->ClearCell(1, col);
        // Two rows remain after the reset.
        grid->SetRowCount(2);
    }
}

void PointStore::PlotPositioningCycles() {
    refreshOptions();
    if (!data_.PositioningCycles || data_.PositioningCycles->Count() == 0) return;
    const TCykl& cycles = *data_.PositioningCycles;
    // Whether the run has a backward pass is judged from the first cycle alone: if all of its
    // third values are zero, no backward points are drawn.
    const bool backward = !cycles[0].Punkt.AllThirdValuesZero();
    // Every cycle in one run per series: the series sorts them by x once.
    std::vector<QPointF> forwardRun, backwardRun;
    std::size_t total = 0;
    for (const TCyklItem& cycle : cycles.Items()) total += std::size_t(cycle.Punkt.Count());
    forwardRun.reserve(total);
    if (backward) backwardRun.reserve(total);
    for (const TCyklItem& cycle : cycles.Items()) {
        int j = 0;
        for (const TPunktItem& point : cycle.Punkt.Items()) {
            const auto x = PositioningX(j++, point.Dystans, options.pointNumberAxis, options.lengthUnit);
            add(forwardRun, x, point.Xa);
            if (backward) add(backwardRun, x, point.Xr);
        }
    }
    addAll(plots_.PoprzednieWPrzod, forwardRun);
    addAll(plots_.PoprzednieWTyl, backwardRun);
}

void PointStore::ShowPositioningCycle(int n) {
    refreshOptions();
    if (!data_.PositioningCycles || data_.PositioningCycles->Count() == 0) return;
    const TCykl& cycles = *data_.PositioningCycles;
    if (n < 1 || n > cycles.Count()) return;
    const bool backward = !cycles[0].Punkt.AllThirdValuesZero();
    // The chart and its grid are reset and every cycle is drawn as background before cycle n,
    // which is 1-based.
    ResetChartAndGrid(plots_.wykres);
    PlotPositioningCycles();
    const TPunkt& p = cycles[n - 1].Punkt;
    const int count = p.Count();
    IDeviationGrid* grid = plots_.GridOdchylka;
    // Point j goes to row j + 1, so count + 1 rows are needed.
    if (grid) grid->SetRowCount(count + 1);
    auto xOf = [&](int j) { return PositioningX(j, p[j].Dystans, options.pointNumberAxis, options.lengthUnit); };
    std::vector<QPointF> forwardRun, backwardRun;
    forwardRun.reserve(std::size_t(count));
    if (backward) backwardRun.reserve(std::size_t(count));
    for (int j = 0; j < count; ++j) {
        const auto x = xOf(j);
        if (count >= 2) {
            // The blue arrow runs from point 0 to point 1 on the forward line; the red one runs
            // from the last point to the one before it on the backward line. Both arrows need at
            // least two points and an x value at each end.
            if (j == 0 && plots_.ArrowBlue) {
                const auto x1 = xOf(1);
                if (x && x1) plots_.ArrowBlue->AddArrow(*x, p[0].Xa, *x1, p[1].Xa);
            }
            if (j == count - 2 && backward && plots_.ArrowRed) {
                const auto xl = xOf(count - 1);
                if (x && xl) plots_.ArrowRed->AddArrow(*xl, p[count - 1].Xr, *x, p[count - 2].Xr);
            }
        }
        add(forwardRun, x, p[j].Xa);
        if (backward) add(backwardRun, x, p[j].Xr);
        // Linked whether the grid is shown or not: a grid shown later (the page's readouts
        // after the head became ready, the view menu) shows this cycle, not empty rows.
        if (grid) {
            grid->SetCell(j + 1, 0, {n - 1, j});
            grid->SetCell(j + 1, 1, {n - 1, j});
            if (backward) grid->SetCell(j + 1, 2, {n - 1, j});
        }
    }
    addAll(plots_.DoPrzodu, forwardRun);
    addAll(plots_.DoTylu, backwardRun);
    if (plots_.wykres) plots_.wykres->SetTitle(Msg(QStringLiteral("stCykl")) + QLatin1Char(' ') + QString::number(n));
}

// Each second-axis cycle is fitted into the reused fitted collection, which is cleared for every
// cycle. All cycles' results are then drawn as one run per series, with x taken directly from
// Dystans and no unit conversion.
void PointStore::FitXYCycleLine() {
    refreshOptions();
    if (!data_.CyclesY) return;
    const TCykl& cycles = *data_.CyclesY;
    TPunkt fitted;
    std::vector<QPointF> horizontal, vertical;
    for (int c = 0; c < cycles.Count(); ++c) {
        fitted.Clear();
        LineAngles angles;
        switch (options.statisticsMethod) {
        case 0: FitEndPointLine(cycles[c].Punkt, fitted, angles); break;
        case 1: FitLeastSquaresLine(cycles[c].Punkt, fitted, angles); break;
        // A statistics method other than 0 or 1 copies the points unchanged.
        default: fitted.Assign(cycles[c].Punkt); break;
        }
        for (const TPunktItem& point : fitted.Items()) {
            horizontal.emplace_back(point.Dystans, point.Xa);
            vertical.emplace_back(point.Dystans, point.Xr);
        }
    }
    addAll(plots_.PoprzednieWPrzod, horizontal);
    addAll(plots_.PomiaryOsY, vertical);
}

}  // namespace evaluation
