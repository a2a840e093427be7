/*
 * Checks `PointStore`, which takes incoming straightness, positioning, velocity and angular
 * readings. It stores them in the collections given in `PointStoreData`, draws them on the series
 * in `PointStorePlots` and links grid cells to the stored points. The fakes below record points,
 * arrows, titles, repaint counts, a visible range and grid cells, so each test can read back what
 * the store drew. `StoreFixture::SetUp` rebuilds the collections, fakes and store, and each test
 * sets `store->options` before feeding readings. The free helpers `VelocityUnitFactor`,
 * `MeanForwardDeviation`, `MeanBackwardDeviation` and `TrimCyclesToShortest` are tested directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "evaluation/PointStore.h"
#include "support/RunViewDoubles.h"

using namespace evaluation;

namespace {

// Keeps points in insertion order. `at` throws on a bad index, so an out-of-range read or write by
// the store fails the test.
struct FakeSeries : IPlotSeries {
    std::vector<std::pair<double, double>> pts;
    bool active = true;
    void Clear() override { pts.clear(); }
    void AddXY(double x, double y) override { pts.push_back({x, y}); }
    void AddXYs(std::span<const QPointF> run) override {
        for (const QPointF& p : run) pts.push_back({p.x(), p.y()});
    }
    int Count() const override { return int(pts.size()); }
    double XValue(int i) const override { return pts.at(i).first; }
    double YValue(int i) const override { return pts.at(i).second; }
    void SetYValue(int i, double y) override { pts.at(i).second = y; }
    // Deleting from an empty series is ignored rather than undefined.
    void DeleteLast() override {
        if (!pts.empty()) pts.pop_back();
    }
    void SetActive(bool on) override { active = on; }
};

struct FakeArrows : IArrowSeries {
    std::vector<std::array<double, 4>> arrows;
    void Clear() override { arrows.clear(); }
    void AddArrow(double x0, double y0, double x1, double y1) override { arrows.push_back({x0, y0, x1, y1}); }
};

// `ClearAllSeries` clears only the series registered in `series` and `arrowSeries`, so those lists
// must be filled before it does anything.
struct FakeChart : testsupport::PlotChartDouble {
    QString title = QStringLiteral("old");
    std::vector<FakeSeries*> series;
    std::vector<FakeArrows*> arrowSeries;
    int repaints = 0;
    bool hasRange = false;
    double lo = 0, hi = 0;
    void SetTitle(const QString& t) override { title = t; }
    void ClearAllSeries() override {
        for (auto* s : series) s->Clear();
        for (auto* a : arrowSeries) a->Clear();
    }
    void Repaint() override { ++repaints; }
    // `lo` and `hi` are returned even when there is no range; the store must read them only when
    // the result is true.
    bool VisibleXRange(double& l, double& h) const override {
        l = lo;
        h = hi;
        return hasRange;
    }
};

// Starts with two rows, the size the store's reset restores. Cells are keyed by (row, column).
struct FakeGrid : evaluation::IDeviationGrid {
    int rows = 2;
    int current = -1;
    std::map<std::pair<int, int>, GridCellRef> cells;
    int RowCount() const override { return rows; }
    void SetRowCount(int r) override {
        rows = r;
        // Shrinking the grid drops cells in the removed rows, as a real grid would.
        std::erase_if(cells, [r](const auto& cell) { return cell.first.first >= r; });
    }
    void SetCurrentRow(int r) override { current = r; }
    void SetCell(int row, int col, const GridCellRef& ref) override {
        // Fails the test if the store writes a cell before growing the grid to hold it.
        ASSERT_LT(row, rows) << "cell set outside the grid";
        cells[{row, col}] = ref;
    }
    void ClearCell(int row, int col) override { cells.erase({row, col}); }
    std::optional<GridCellRef> at(int row, int col) const {
        auto it = cells.find({row, col});
        if (it == cells.end()) return std::nullopt;
        return it->second;
    }
};

using Pts = std::vector<std::pair<double, double>>;

// The main window's collections, charts and grids in small.
struct StoreFixture : ::testing::Test {
    TPunkt straightness, targets, angular;
    TCykl cycles, cyclesY;
    TVelValue velocity;
    FakeChart wykres, predkosci, pk;
    FakeSeries DoPrzodu, DoTylu, PomiaryWPrzod, PomiaryWTyl, PoprzednieWPrzod, PoprzednieWTyl, ProstoOsY,
        PomiaryOsY, Series2, Series6, Czastkowy, Sumaryczny;
    FakeArrows ArrowBlue, ArrowRed;
    FakeGrid grid, gridPK;
    // Declared last so it is destroyed first: the store holds pointers to the members above.
    std::unique_ptr<PointStore> store;

    void SetUp() override {
        straightness.Clear();
        targets.Clear();
        angular.Clear();
        cycles.Clear();
        cyclesY.Clear();
        velocity.Clear();
        // On the first `SetUp` the series lists are still empty. When a test calls `SetUp` again
        // per case, these calls clear the previous case's points.
        wykres.ClearAllSeries();
        predkosci.ClearAllSeries();
        pk.ClearAllSeries();
        // Replacing the grids drops rows, cells and the current row from any earlier case.
        grid = FakeGrid();
        gridPK = FakeGrid();
        wykres.series = {&DoPrzodu, &DoTylu, &PomiaryWPrzod, &PomiaryWTyl, &PoprzednieWPrzod, &PoprzednieWTyl,
                         &ProstoOsY, &PomiaryOsY};
        wykres.arrowSeries = {&ArrowBlue, &ArrowRed};
        predkosci.series = {&Series2, &Series6};
        pk.series = {&Czastkowy, &Sumaryczny};
        PointStoreData d{&straightness, &cycles, &cyclesY, &targets, &velocity, &angular};
        PointStorePlots p;
        p.wykres = &wykres;
        p.DoPrzodu = &DoPrzodu;
        p.DoTylu = &DoTylu;
        p.PomiaryWPrzod = &PomiaryWPrzod;
        p.PomiaryWTyl = &PomiaryWTyl;
        p.PoprzednieWPrzod = &PoprzednieWPrzod;
        p.PoprzednieWTyl = &PoprzednieWTyl;
        p.ProstoOsY = &ProstoOsY;
        p.PomiaryOsY = &PomiaryOsY;
        p.ArrowBlue = &ArrowBlue;
        p.ArrowRed = &ArrowRed;
        p.WykresPredkosci = &predkosci;
        p.Series2 = &Series2;
        p.Series6 = &Series6;
        p.WykresPK = &pk;
        p.SeriesBLCzastkowy = &Czastkowy;
        p.SeriesBlSumaryczny = &Sumaryczny;
        p.GridOdchylka = &grid;
        p.GridOdchylkaPK = &gridPK;
        // Built only after every pointer is set, because the store keeps these pointers.
        store = std::make_unique<PointStore>(d, p);
    }

    // Appends one cycle whose points take (Dystans, Xa, Xr) from each triple.
    void addCycle(std::vector<std::array<double, 3>> pts, TCykl& into) {
        TPunkt& p = into.Add().Punkt;
        for (auto& v : pts) {
            TPunktItem& it = p.Add();
            it.Dystans = v[0];
            it.Xa = v[1];
            it.Xr = v[2];
        }
    }
    void setTargets(std::vector<double> t) {
        targets.Clear();
        for (double v : t) targets.Add().Dystans = v;
    }
};

// `ASSERT_EQ` leaves only this helper on a size mismatch, so the point-by-point checks are
// skipped.
void expectPts(const Pts& expected, const FakeSeries& s, const char* what) {
    ASSERT_EQ(expected.size(), s.pts.size()) << what;
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_NEAR(expected[k].first, s.pts[k].first, 1e-9) << what << " x " << k;
        EXPECT_NEAR(expected[k].second, s.pts[k].second, 1e-9) << what << " y " << k;
    }
}

}  // namespace

// --- straightness ---

TEST_F(StoreFixture, AngularMethodFirstReadingGivesOriginAndOneStandThenAnglesAddHeight) {
    store->options.straightnessMethod = 0;
    store->options.baseLength = 100.0;
    // With base length 100 the stand is 10 cm. The first reading creates the origin and one stand,
    // both at height 0.
    store->StoreStraightnessPoint(10.0, {});  // the first angle does not change the height
    ASSERT_EQ(2, straightness.Count());
    EXPECT_EQ(0.0, straightness[0].Dystans);
    EXPECT_EQ(10.0, straightness[1].Dystans);
    EXPECT_EQ(0.0, straightness[1].Xa);
    store->StoreStraightnessPoint(2.0, {});
    store->StoreStraightnessPoint(-1.0, {});
    ASSERT_EQ(4, straightness.Count());
    // Height per stand is sin(angle·4.848e-6 rad per arc second)·1000·base length. For 2″ that is
    // sin(9.696e-6)·1e5 ≈ 0.9696 µm, and the heights accumulate.
    const double step2 = std::sin(2.0 * 4.848136957929807e-06) * 1000 * 100;
    const double step3 = std::sin(-1.0 * 4.848136957929807e-06) * 1000 * 100;
    EXPECT_NEAR(20.0, straightness[2].Dystans, 1e-12);
    EXPECT_NEAR(step2, straightness[2].Xa, 1e-12);
    EXPECT_NEAR(30.0, straightness[3].Dystans, 1e-12);
    EXPECT_NEAR(step2 + step3, straightness[3].Xa, 1e-12);
    expectPts({{0, 0}, {10, 0}, {20, step2}, {30, step2 + step3}}, DoPrzodu, "DoPrzodu");
    // ProstoOsY gets a zero point at each stand but not at the origin.
    expectPts({{10, 0}, {20, 0}, {30, 0}}, ProstoOsY, "ProstoOsY");
}

TEST_F(StoreFixture, StraightnessMethodsAndUnits) {
    struct Case {
        uint8_t method;
        int unit;
        double v;
        int32_t dx, dy;
        double calib;
        std::vector<double> expectDystans, expectXa, expectXr;
        Pts plotted;
    };
    // The factor 1/2.54 turns cm into inches for the plotted x when the unit is 1.
    const double in = 0.3937007874015748;
    const std::vector<Case> cases = {
        // deflection: the first reading sits at position 0, the next one stand further
        {1, 0, 3.5, 0, 0, 18, {0, 5}, {3.5, 3.5}, {0, 0}, {{0, 3.5}, {5, 3.5}}},
        {1, 1, 3.5, 0, 0, 18, {0, 5}, {3.5, 3.5}, {0, 0}, {{0, 3.5}, {5 * in, 3.5}}},
        {1, 2, 3.5, 0, 0, 18, {0, 5}, {3.5, 3.5}, {0, 0}, {}},  // unknown unit: stored, not drawn
        // 3-D: axis position mm -> cm, detector counts / calibration
        {2, 0, 250.0, 36, -9, 18, {25, 25}, {2, 2}, {-0.5, -0.5}, {{25, 2}, {25, 2}}},
        // a calibration of zero gives 0 µm instead of an infinite deviation
        {2, 0, 250.0, 36, -9, 0, {25, 25}, {0, 0}, {0, 0}, {{25, 0}, {25, 0}}},
    };
    for (const auto& c : cases) {
        // Rebuilds everything so each case starts from empty collections and series.
        SetUp();
        store->options.straightnessMethod = c.method;
        store->options.baseLength = 50.0;
        store->options.lengthUnit = c.unit;
        store->options.calibrationXY = c.calib;
        store->StoreStraightnessPoint(c.v, {c.dx, c.dy});
        store->StoreStraightnessPoint(c.v, {c.dx, c.dy});
        ASSERT_EQ(int(c.expectDystans.size()), straightness.Count()) << int(c.method);
        for (int k = 0; k < straightness.Count(); ++k) {
            EXPECT_NEAR(c.expectDystans[k], straightness[k].Dystans, 1e-12);
            EXPECT_NEAR(c.expectXa[k], straightness[k].Xa, 1e-12);
            EXPECT_NEAR(c.expectXr[k], straightness[k].Xr, 1e-12);
        }
        expectPts(c.plotted, DoPrzodu, "DoPrzodu");
    }
}

// --- positioning, linear pattern ---

TEST_F(StoreFixture, LinearLearnedTargetsRoundToMillimetreAndFlagAJump) {
    cycles.Add();
    store->options.pointsFromList = false;
    // Learned targets round the reading to whole millimetres, and the remainder becomes µm. For
    // 123.4567, the target is 123 and the deviation 456.7 µm.
    ASSERT_TRUE(store->StorePositioningPoint(0, 1, 123.4567, true, {}));
    ASSERT_TRUE(store->StorePositioningPoint(1, 1, 200.0003, true, {}));
    EXPECT_FALSE(store->DeviationJumpSeen);
    ASSERT_EQ(2, targets.Count());
    EXPECT_EQ(123.0, targets[0].Dystans);
    EXPECT_EQ(200.0, targets[1].Dystans);
    const TPunkt& p = cycles[0].Punkt;
    EXPECT_NEAR(456.7, p[0].Xa, 1e-6);
    EXPECT_NEAR(0.3, p[1].Xa, 1e-6);
    // 0.3 µm after 456.7 µm: no jump. A change of more than 600 µm needs the deviation to swing
    // across the half millimetre from one point to the next.
    ASSERT_TRUE(store->StorePositioningPoint(2, 1, 300.4999, true, {}));  // +499.9 µm
    ASSERT_TRUE(store->StorePositioningPoint(3, 1, 399.5001, true, {}));  // -499.9 µm: change 999.8
    EXPECT_TRUE(store->DeviationJumpSeen);
    expectPts({{123, 456.7}, {200, 0.3}, {300, 499.9}, {400, -499.9}}, DoPrzodu, "DoPrzodu");
    // Five rows are the heading plus one per point. Row 4 links cycle index 0, point 3, in the two
    // forward columns only.
    EXPECT_EQ(5, grid.rows);
    EXPECT_EQ(4, grid.current);
    EXPECT_EQ((GridCellRef{0, 3}), *grid.at(4, 0));
    EXPECT_EQ((GridCellRef{0, 3}), *grid.at(4, 1));
    EXPECT_FALSE(grid.at(4, 2));
    EXPECT_NEAR(-499.9, store->LastForwardDeviation, 1e-6);
}

TEST_F(StoreFixture, LinearListTargetsBackwardPassConfirmedTargetsAndXAxis) {
    setTargets({0, 100, 200});
    cycles.Add();
    cycles.Add();
    store->options.pointsFromList = true;
    store->options.lengthUnit = 1;
    // Deviations are in µm from mm readings: +0.002 → 2 µm forward in Xa, −0.001 → −1 µm backward
    // in Xr of the same point.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(store->StorePositioningPoint(i, 2, i * 100 + 0.002, true, {}));
    for (int i = 2; i >= 0; --i) ASSERT_TRUE(store->StorePositioningPoint(i, 2, i * 100 - 0.001, false, {}));
    EXPECT_EQ(3, targets.Count());  // list targets are not learned again
    const TPunkt& p = cycles[1].Punkt;
    ASSERT_EQ(3, p.Count());
    EXPECT_NEAR(2.0, p[2].Xa, 1e-6);
    EXPECT_NEAR(-1.0, p[2].Xr, 1e-6);
    const double in = 0.03937007874015748;
    // With length unit 1, plotted x is in inches (0.03937 per mm). The backward pass is drawn from
    // the last point down.
    expectPts({{200 * in, -1}, {100 * in, -1}, {0, -1}}, DoTylu, "DoTylu inch");
    EXPECT_EQ(1, grid.current);
    EXPECT_EQ((GridCellRef{1, 0}), *grid.at(1, 2));
    // Grid row is point index plus one, and backward links go in column 2 as (cycle index, point
    // index).
    EXPECT_EQ((GridCellRef{1, 2}), *grid.at(3, 2));

    // A point index beyond the list, an unknown cycle, a backward point not stored: nothing.
    EXPECT_FALSE(store->StorePositioningPoint(3, 2, 300, true, {}));
    EXPECT_FALSE(store->StorePositioningPoint(0, 3, 0, true, {}));
    EXPECT_FALSE(store->StorePositioningPoint(0, 0, 0, true, {}));
    EXPECT_FALSE(store->StorePositioningPoint(5, 1, 0, false, {}));

    // The confirmed target replaces Dystans only in the deviation; point-number axis.
    store->options.confirmTarget = true;
    store->options.pointNumberAxis = true;
    std::vector<double> asked;
    // The callback gets the list target and returns the confirmed value. The deviation is (100.0 −
    // 100.01)·1000 = −10 µm, while Dystans stays 100.
    store->confirmTargetValue = [&](double t) {
        asked.push_back(t);
        return t + 0.01;
    };
    DoPrzodu.Clear();
    ASSERT_TRUE(store->StorePositioningPoint(1, 1, 100.0, true, {}));
    EXPECT_EQ(std::vector<double>{100.0}, asked);
    EXPECT_EQ(100.0, cycles[0].Punkt[0].Dystans);
    EXPECT_NEAR(-10.0, cycles[0].Punkt[0].Xa, 1e-6);
    // With the point-number axis, x is the point index (1) instead of the position.
    expectPts({{1, -10.0}}, DoPrzodu, "point number axis");
}

TEST_F(StoreFixture, LinearWithSecondAxisRecordsDetectorPoint) {
    setTargets({10, 20});
    cycles.Add();
    cyclesY.Add();
    store->options.pointsFromList = true;
    store->options.posAndStr = true;
    store->options.calibrationXY = 4.0;
    ASSERT_TRUE(store->StorePositioningPoint(1, 1, 20.0, true, {10, -2}));
    ASSERT_EQ(1, cyclesY[0].Punkt.Count());
    EXPECT_EQ(20.0, cyclesY[0].Punkt[0].Dystans);
    // Detector counts {10, −2} over calibration 4 give 2.5 and −0.5, stored at the list target of
    // point 1.
    EXPECT_EQ(2.5, cyclesY[0].Punkt[0].Xa);
    EXPECT_EQ(-0.5, cyclesY[0].Punkt[0].Xr);
}

// --- positioning, pilgrim patterns ---

TEST_F(StoreFixture, PilgrimSecondCycleShowsRunningMeanAndGridListsCyclesPerPoint) {
    setTargets({0, 50});
    cycles.Add();
    cycles.Add();
    store->options.cycleCount = 2;
    // Each point's cycles in a row: point 0 cycle 1, 2; point 1 cycle 1, 2.
    const double r[2][2] = {{0.001, 0.003}, {50.004, 50.008}};
    for (int i = 0; i < 2; ++i)
        for (int c = 1; c <= 2; ++c) {
            // Forward readings 0.001/0.003 and 50.004/50.008 give 1/3 and 4/8 µm. Each backward
            // reading is 2 µm lower.
            ASSERT_TRUE(store->FillPositioningGrid(i, c, r[i][c - 1], true));
            ASSERT_TRUE(store->FillPositioningGrid(i, c, r[i][c - 1] - 0.002, false));
        }
    expectPts({{0, 1}, {0, 3}, {50, 4}, {50, 8}}, PomiaryWPrzod, "PomiaryWPrzod");
    // The forward means are (1+3)/2 = 2 and (4+8)/2 = 6. The backward ones are (−1+1)/2 = 0 and
    // (2+6)/2 = 4.
    expectPts({{0, 2}, {50, 6}}, DoPrzodu, "DoPrzodu means of cycles 1 and 2");
    expectPts({{0, 0}, {50, 4}}, DoTylu, "DoTylu means");
    expectPts({{0, -1}, {0, 1}, {50, 2}, {50, 6}}, PomiaryWTyl, "PomiaryWTyl");
    EXPECT_EQ(5, grid.rows);  // heading + 4 readings: the very first reading adds no row
    EXPECT_EQ(4, grid.current);
    EXPECT_EQ((GridCellRef{0, 0}), *grid.at(1, 0));
    EXPECT_EQ((GridCellRef{1, 0}), *grid.at(2, 1));
    EXPECT_EQ((GridCellRef{0, 1}), *grid.at(3, 2));
    EXPECT_EQ((GridCellRef{1, 1}), *grid.at(4, 2));
    EXPECT_EQ(QStringLiteral("Punkt 1 - Pomiar 2"), wykres.title);
    // The arguments are the cycle count and the point index. Point 1's backward values 2 and 6
    // average to 4.
    EXPECT_NEAR(4.0, MeanBackwardDeviation(cycles, 2, 1), 1e-9);
    // A point that no cycle holds gives 0 rather than a division by zero.
    EXPECT_DOUBLE_EQ(0.0, MeanForwardDeviation(cycles, 2, 7));  // no cycle has point 7
}

// --- velocity ---

TEST(VelocityUnits, FactorsOnMillimetresPerSecond) {
    const double in = 0.03937007874015748;
    const std::vector<std::pair<int, double>> cases = {{0, 1},     {1, 0.001},    {2, 0.06}, {3, 60},
                                                       {4, in},    {5, in * 60},  {6, 1},    {-1, 1}};
    // Units outside 0..5 (here 6 and −1) fall back to factor 1.
    for (auto [unit, f] : cases) EXPECT_DOUBLE_EQ(f, VelocityUnitFactor(unit)) << unit;
    // 10 mm/s with unit 5 is 10·0.03937·60 ≈ 23.622.
    EXPECT_NEAR(23.622, 10 * VelocityUnitFactor(5), 5e-4);
}

TEST_F(StoreFixture, VelocitySamplesOnlyWhileRunningRepaintEveryFifth) {
    store->options.velocityChartUnit = 5;
    // Samples are dropped unless `velocityRunning` is set.
    store->AddVelocitySample(10.0);  // not running: nothing
    EXPECT_EQ(0, velocity.Count());
    store->options.velocityRunning = true;
    for (int k = 0; k < 11; ++k) store->AddVelocitySample(10.0 + k);
    EXPECT_EQ(11, velocity.Count());
    EXPECT_EQ(11, store->VelocitySampleCount);
    // A repaint comes with every fifth sample, so 11 samples give two.
    EXPECT_EQ(2, predkosci.repaints);
    ASSERT_EQ(11, Series2.Count());
    // Samples are 0.04 apart on x, so the eleventh sits at 0.4. Its value 20 is scaled by unit 5's
    // factor.
    EXPECT_NEAR(0.4, Series2.pts[10].first, 1e-12);
    EXPECT_NEAR(20.0 * 0.03937007874015748 * 60, Series2.pts[10].second, 1e-9);

    store->options.velocityChartUnit = 3;
    Series6.AddXY(0, 0);
    // Redrawing converts every stored sample to the new unit: sample 1 is 11, and 11·60 = 660. The
    // mean line is cleared.
    store->PlotVelocity();
    EXPECT_TRUE(Series6.pts.empty());
    ASSERT_EQ(11, Series2.Count());
    EXPECT_NEAR(0.04, Series2.pts[1].first, 1e-12);
    EXPECT_NEAR(660.0, Series2.pts[1].second, 1e-9);
}

TEST_F(StoreFixture, MeanVelocityOverVisibleRange) {
    double shown = -1;
    store->showMeanVelocity = [&](double m) { shown = m; };
    // Values 0..5 at x = 0, 0.04, …, 0.2.
    for (int k = 0; k < 6; ++k) Series2.AddXY(k * 0.04, k * 1.0);
    struct Case {
        bool hasRange;
        double lo, hi;
        double mean;
        Pts line;
    };
    const std::vector<Case> cases = {
        {false, 0, 0, 2.5, {{0, 2.5}, {0.2, 2.5}}},               // whole curve
        {true, 0.07, 0.17, 3.0, {{0.08, 3.0}, {0.16, 3.0}}},      // indexes 2..4
        {true, 0.11, 0.13, 3.0, {{0.12, 3.0}, {0.12, 3.0}}},      // one visible value: itself
    };
    // The mean covers samples whose x lies in the visible range. The line spans the first and last
    // such x: 0.08..0.16 holds values 2, 3 and 4, giving 3.
    for (const auto& c : cases) {
        predkosci.hasRange = c.hasRange;
        predkosci.lo = c.lo;
        predkosci.hi = c.hi;
        store->ShowMeanVelocity();
        EXPECT_DOUBLE_EQ(c.mean, shown);
        expectPts(c.line, Series6, "mean line");
    }
    // Nothing visible: no mean, no line, the display keeps what it had.
    predkosci.hasRange = true;
    predkosci.lo = 5;
    predkosci.hi = 6;
    shown = -1;
    // With no sample in range, the callback is not called and the mean line is left empty.
    store->ShowMeanVelocity();
    EXPECT_EQ(-1, shown);
    EXPECT_TRUE(Series6.pts.empty());
}

// --- angular ---

TEST_F(StoreFixture, AngularPointsPlotLinkGridAndRedraw) {
    for (int k = 0; k < 3; ++k) {
        TPunktItem& p = angular.Add();
        p.Dystans = k * 120.0;
        p.Xa = k + 0.5;
        p.Xr = -k;
    }
    // Point 1 plots Xa as the partial value and Xr as the cumulative value at its Dystans. Its
    // grid row is index plus one, linked as (−1, point).
    store->AddAngularPoint(1);
    expectPts({{120, 1.5}}, Czastkowy, "partial");
    expectPts({{120, -1}}, Sumaryczny, "cumulative");
    EXPECT_EQ(3, gridPK.rows);
    EXPECT_EQ(2, gridPK.current);
    for (int col = 0; col < 3; ++col) EXPECT_EQ((GridCellRef{-1, 1}), *gridPK.at(2, col));
    store->AddAngularPoint(3);  // no such point
    EXPECT_EQ(1, Czastkowy.Count());

    store->options.pointNumberAxisPK = true;
    // The full redraw puts the point number on x and sizes the grid to the heading plus three
    // points.
    store->PlotPositionPK();
    expectPts({{0, 0.5}, {1, 1.5}, {2, 2.5}}, Czastkowy, "redrawn");
    EXPECT_EQ(4, gridPK.rows);
    EXPECT_EQ(QStringLiteral("Pozycjonowanie kątowe"), pk.title);

    angular.Clear();
    // An empty list leaves the series as they were drawn.
    store->PlotPositionPK();  // empty list: the chart stays as it is
    EXPECT_EQ(3, Czastkowy.Count());
}

// --- reset, cycle views ---

TEST_F(StoreFixture, ResetChartAndGridEmptiesTheMatchingGrid) {
    DoPrzodu.AddXY(1, 1);
    grid.rows = 4;
    grid.cells[{3, 2}] = {0, 2};
    gridPK.rows = 3;
    gridPK.cells[{2, 0}] = {-1, 1};
    // Resetting the main chart clears its title and series and returns only the main grid to two
    // empty rows. The angular grid is untouched until its own chart is reset.
    store->ResetChartAndGrid(&wykres);
    EXPECT_EQ(QString(), wykres.title);
    EXPECT_EQ(0, DoPrzodu.Count());
    EXPECT_EQ(2, grid.rows);
    EXPECT_TRUE(grid.cells.empty());
    EXPECT_EQ(3, gridPK.rows);
    store->ResetChartAndGrid(&pk);
    EXPECT_EQ(2, gridPK.rows);
    EXPECT_TRUE(gridPK.cells.empty());
}

TEST_F(StoreFixture, ShowPositioningCycleDrawsCycleOverAllWithArrows) {
    addCycle({{0, 1, -1}, {10, 2, -2}, {20, 3, -3}}, cycles);
    addCycle({{0, 4, -4}, {10, 5, -5}, {20, 6, -6}}, cycles);
    // Every cycle's forward values go to PoprzednieWPrzod and backward values to PoprzednieWTyl.
    // The chosen cycle goes to DoPrzodu and DoTylu.
    store->ShowPositioningCycle(2);
    expectPts({{0, 1}, {10, 2}, {20, 3}, {0, 4}, {10, 5}, {20, 6}}, PoprzednieWPrzod, "all forward");
    EXPECT_EQ(6, PoprzednieWTyl.Count());
    expectPts({{0, 4}, {10, 5}, {20, 6}}, DoPrzodu, "cycle 2 forward");
    expectPts({{0, -4}, {10, -5}, {20, -6}}, DoTylu, "cycle 2 backward");
    ASSERT_EQ(1u, ArrowBlue.arrows.size());
    // The blue arrow runs from the first to the second forward point. The red one runs from the
    // last to the second-last backward point.
    EXPECT_EQ((std::array<double, 4>{0, 4, 10, 5}), ArrowBlue.arrows[0]);
    ASSERT_EQ(1u, ArrowRed.arrows.size());
    EXPECT_EQ((std::array<double, 4>{20, -6, 10, -5}), ArrowRed.arrows[0]);
    EXPECT_EQ(4, grid.rows);
    // Row 3 is the third point, linked to cycle index 1 in the backward column.
    EXPECT_EQ((GridCellRef{1, 2}), *grid.at(3, 2));
    EXPECT_EQ(QStringLiteral("Cykl 2"), wykres.title);

    store->ShowPositioningCycle(3);  // no such cycle: nothing changes
    EXPECT_EQ(QStringLiteral("Cykl 2"), wykres.title);
}

TEST_F(StoreFixture, ShowPositioningCycleWithoutBackwardPassOrWithOnePoint) {
    // With every Xr zero, the cycle is drawn as having no backward pass.
    addCycle({{0, 1, 0}, {10, 2, 0}}, cycles);
    store->ShowPositioningCycle(1);
    EXPECT_EQ(0, DoTylu.Count());
    EXPECT_EQ(0, PoprzednieWTyl.Count());
    EXPECT_TRUE(ArrowRed.arrows.empty());
    EXPECT_EQ(1u, ArrowBlue.arrows.size());
    // No backward pass: the forward columns linked, the backward one left empty.
    EXPECT_EQ((GridCellRef{0, 1}), *grid.at(2, 1));
    EXPECT_FALSE(grid.at(2, 2));
    EXPECT_EQ(3, grid.rows);

    cycles.Clear();
    addCycle({{0, 1, -1}}, cycles);
    // An arrow needs two points, so a one-point cycle gets none.
    store->ShowPositioningCycle(1);  // one point: no arrow
    EXPECT_TRUE(ArrowBlue.arrows.empty());
    EXPECT_TRUE(ArrowRed.arrows.empty());
    EXPECT_EQ(1, DoPrzodu.Count());
}

TEST_F(StoreFixture, FitXYCycleLineByStatisticsMethod) {
    addCycle({{0, 0, 1}, {10, 5, 2}, {20, 4, 3}}, cyclesY);
    store->options.statisticsMethod = 0;
    // Method 0 uses the end-point line. Xa runs from (0, 0) to (20, 4) with slope 0.2, so 10 cm
    // leaves 5 − 2 = 3. Xr is straight, so all its residuals are 0.
    store->FitXYCycleLine();
    expectPts({{0, 0}, {10, 3}, {20, 0}}, PoprzednieWPrzod, "end-point residuals Xa");
    expectPts({{0, 0}, {10, 0}, {20, 0}}, PomiaryOsY, "end-point residuals Xr");
    PoprzednieWPrzod.Clear();
    PomiaryOsY.Clear();
    store->options.statisticsMethod = 2;
    // Method 2 plots Xa unchanged.
    store->FitXYCycleLine();
    expectPts({{0, 0}, {10, 5}, {20, 4}}, PoprzednieWPrzod, "copy");
}

// --- trimming ---

TEST(TrimCycles, LongerCyclesLoseOnlyTheirLastPoint) {
    // A cycle two or more points longer keeps the rest: nothing more is dropped.
    const std::vector<std::pair<std::vector<int>, std::vector<int>>> cases = {
        {{10, 10, 8}, {9, 9, 8}},
        {{8, 6}, {7, 6}},
        {{6, 8, 7}, {6, 7, 6}},
        {{10, 9, 9}, {9, 9, 9}},
        {{5, 5}, {5, 5}},
        {{3, 0}, {2, 0}},
        {{}, {}},
    };
    // Each cycle longer than the shortest loses only its last point, once. For {6, 8, 7}, the
    // shortest is 6, giving {6, 7, 6}. Equal cycles and empty lists stay as they are.
    for (const auto& [before, after] : cases) {
        TCykl c;
        for (int n : before) {
            TPunkt& p = c.Add().Punkt;
            for (int k = 0; k < n; ++k) p.Add().Dystans = k;
        }
        TrimCyclesToShortest(c);
        std::vector<int> got;
        for (int i = 0; i < c.Count(); ++i) got.push_back(c[i].Punkt.Count());
        EXPECT_EQ(after, got);
        // The points kept are the first ones, in order.
        for (int i = 0; i < c.Count(); ++i) {
            const TPunkt& p = c[i].Punkt;
            if (p.Count()) {
                // Dystans equals the index, so the last kept point showing Count−1 proves the
                // dropped point was the last one.
                EXPECT_EQ(p.Count() - 1, p[p.Count() - 1].Dystans);
            }
        }
    }
}
