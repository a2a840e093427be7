/*
 * Checks the positioning evaluation: per-point means and deviations from a run of cycles, the
 * figures built on them, the chart series, the backlash caption, and the flat PositioningReadings
 * copy that can stand in for the run. Most tests build a run with the fixture's makeRun,
 * bidirectionalRun or unidirectionalRun, or with a seeded generator. They then compute means and
 * deviations from that run, because the figure and chart routines take both as inputs. Expected
 * values are worked by hand from the readings, recomputed in long double, or taken from each
 * figure's own routine, which the combined routine must match bit for bit. Several tests reuse
 * output containers to show that results replace earlier contents instead of adding to them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "evaluation/PositioningStats.h"
#include "evaluation/PositioningFixture.h"

using namespace evaluation;

namespace {

using namespace positioning_fixture;

// Bundles a run with its means and deviations. Members are initialised in declaration order, so
// cycles is filled before the constructor body computes from it.
struct Evaluated {
    TCykl cycles;
    TPunkt means, sigmas;
    explicit Evaluated(TCykl c) : cycles(std::move(c)) {
        ComputePointMeans(cycles, means);
        ComputePointSigmas(cycles, sigmas);
    }
};

}  // namespace

// In the deviation items, Xa and Xr hold the forward and backward sample deviations over the
// cycles, and Dystans holds the pooled deviation of all forward and backward readings taken
// together; the means carry each point's position in Dystans.
TEST(PositioningStats, PointMeansAndDeviations) {
    Evaluated e(bidirectionalRun());
    ASSERT_EQ(e.means.Count(), 4);
    ASSERT_EQ(e.sigmas.Count(), 4);
    const double up[] = {5, 8, 10, 6}, down[] = {3, 7, 12, 1};
    const double sUp[] = {1, 2, 0, 1}, sDown[] = {1, 0, 1, 2};
    // Pooled value at point 0 with three cycles: each direction contributes 2·s² = 2 around its
    // own mean, plus 3·1² for its mean lying 1 from the joint mean 4, so 10 / (6 − 1) = 2.
    const double pooled[] = {std::sqrt(2.0), std::sqrt(1.9), std::sqrt(1.6), std::sqrt(9.5)};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_DOUBLE_EQ(e.means[k].Dystans, 100.0 * k);
        EXPECT_DOUBLE_EQ(e.means[k].Xa, up[k]);
        EXPECT_DOUBLE_EQ(e.means[k].Xr, down[k]);
        EXPECT_NEAR(e.sigmas[k].Xa, sUp[k], 1e-12);
        EXPECT_NEAR(e.sigmas[k].Xr, sDown[k], 1e-12);
        EXPECT_NEAR(e.sigmas[k].Dystans, pooled[k], 1e-12);
    }
}

TEST(PositioningStats, PooledDeviationOfEqualForwardAndBackwardReadings) {
    // Readings 1, 2, 3 forward and 1, 2, 3 backward: s↑ = 1, pooled sqrt(4 / 5).
    Evaluated e(makeRun({{{1, 1}, {0, 0}, {0, 0}, {0, 0}},
                         {{2, 2}, {0, 0}, {0, 0}, {0, 0}},
                         {{3, 3}, {0, 0}, {0, 0}, {0, 0}}}));
    EXPECT_DOUBLE_EQ(e.means[0].Xa, 2.0);
    EXPECT_NEAR(e.sigmas[0].Xa, 1.0, 1e-15);
    EXPECT_NEAR(e.sigmas[0].Dystans, std::sqrt(0.8), 1e-15);
    // All-zero readings at point 1 must give exactly zero, not merely a small value.
    EXPECT_EQ(e.sigmas[1].Dystans, 0.0);
}

TEST(PositioningStats, EqualReadingsNeverGiveNaN) {
    // Values whose one-pass difference can round below zero.
    for (double v : {0.1, 1e5 + 0.3, -7.77, 123456.789, 1.0 / 3.0}) {
        SCOPED_TRACE(v);
        // Seven identical cycles with every reading equal to v, so every true deviation is zero.
        TCykl run = makeRun({{{v, v}, {v, v}, {v, v}, {v, v}}, {{v, v}, {v, v}, {v, v}, {v, v}},
                             {{v, v}, {v, v}, {v, v}, {v, v}}, {{v, v}, {v, v}, {v, v}, {v, v}},
                             {{v, v}, {v, v}, {v, v}, {v, v}}, {{v, v}, {v, v}, {v, v}, {v, v}},
                             {{v, v}, {v, v}, {v, v}, {v, v}}});
        TPunkt sigmas;
        ComputePointSigmas(run, sigmas);
        for (int k = 0; k < sigmas.Count(); ++k) {
            // A rounded variance below zero passed to sqrt would give NaN; the upper bounds below
            // would also fail on NaN, because any comparison with NaN is false.
            EXPECT_FALSE(std::isnan(sigmas[k].Xa));
            EXPECT_LT(sigmas[k].Xa, 1e-6);
            EXPECT_LT(sigmas[k].Xr, 1e-6);
            EXPECT_LT(sigmas[k].Dystans, 1e-6);
        }
    }
}

TEST(PositioningStats, DeviationsNeedFourPointsAndSpreadNeedsTwoCycles) {
    TPunkt sigmas;
    // A stale item put in before the call shows that a run that is too short clears the output
    // instead of leaving it as it was.
    sigmas.Add();
    ComputePointSigmas(makeRun({{{1, 1}, {2, 2}, {3, 3}}, {{2, 2}, {3, 3}, {4, 4}}}), sigmas);
    EXPECT_EQ(sigmas.Count(), 0);  // three points: left empty (and cleared)
    ComputePointSigmas(TCykl(), sigmas);
    EXPECT_EQ(sigmas.Count(), 0);

    // One cycle: no directional spread; the pooled deviation of its two readings is defined.
    ComputePointSigmas(makeRun({{{1, 3}, {2, 2}, {3, 3}, {4, 4}}}), sigmas);
    ASSERT_EQ(sigmas.Count(), 4);
    EXPECT_EQ(sigmas[0].Xa, 0.0);
    EXPECT_EQ(sigmas[0].Xr, 0.0);
    // Readings 1 and 3 have mean 2 and squared deviations 1 + 1 = 2; dividing by 2 − 1 gives sqrt
    // 2.
    EXPECT_NEAR(sigmas[0].Dystans, std::sqrt(2.0), 1e-15);
}

TEST(PositioningStats, MeansUseShortestCycle) {
    // A later cycle shorter than cycle 0 is read only as far as it goes.
    TCykl run = makeRun({{{1, 0}, {2, 0}, {3, 0}}, {{3, 0}, {4, 0}}});
    TPunkt means;
    ComputePointMeans(run, means);
    ASSERT_EQ(means.Count(), 2);
    // (2 + 4) / 2: cycle 0's third point is ignored because cycle 1 stops at two points.
    EXPECT_DOUBLE_EQ(means[1].Xa, 3.0);
    ComputePointMeans(TCykl(), means);
    EXPECT_EQ(means.Count(), 0);
}

TEST(PositioningStats, FiguresOfBidirectionalRun) {
    Evaluated e(bidirectionalRun());
    // The run is passed alongside the means and deviations because the per-cycle spans and J are
    // read from raw readings.
    const PositioningFigures f = ComputePositioningFigures(e.cycles, e.means, e.sigmas);
    // Hand-worked from x̄↑ 5, 8, 10, 6 and x̄↓ 3, 7, 12, 1. B per point is x̄↑ − x̄↓ = 2, 1, −2,
    // 5. R is six times the largest deviation. Ps+U at point 3 is 3·1 + 3·2 + 5 = 14.
    struct Row {
        const char* name;
        double got, want;
    } rows[] = {
        // x̄↑ + 3s↑ = 8, 14, 10, 9; x̄↑ - 3s↑ = 2, 2, 10, 3.
        {"A forward", f.accuracy.forward, 14 - 2},
        // x̄↓ + 3s↓ = 6, 7, 15, 7; x̄↓ - 3s↓ = 0, 7, 9, -5.
        {"A backward", f.accuracy.backward, 15 - -5},
        // x̄ + 3s is largest at point 2, x̄ - 3s smallest at point 3.
        {"A pooled", f.accuracy.pooled, (11 + 3 * std::sqrt(1.6)) - (3.5 - 3 * std::sqrt(9.5))},
        {"A total", f.accuracy.total, 15 - -5},
        {"R forward", f.repeatability.forward, 6 * 2},
        {"R backward", f.repeatability.backward, 6 * 2},
        {"R pooled", f.repeatability.pooled, 6 * std::sqrt(9.5)},
        // 3s↑ + 3s↓ + |B| = 8, 7, 5, 14 beats R↑ = R↓ = 12.
        {"R bidirectional", f.repeatability.bidirectional, 14},
        {"B mean", f.reversal.mean, (2 + 1 - 2 + 5) / 4.0},
        {"B max", f.reversal.max, 5},
        // Per cycle Xa spans 10-4, 10-5, 10-6; Xr spans 11+1, 12-1, 13-3.
        {"span forward", f.span.forward, 6},
        {"span backward", f.span.backward, 12},
        {"Pa", f.Pa, 11 - 3.5},
        // x̄↑ + 1.5(s↑+s↓) = 8, 11, 11.5, 10.5; x̄↓ - 1.5(s↑+s↓) = 0, 4, 10.5, -3.5.
        {"P", f.P, 11.5 - -3.5},
        {"Ps", f.Ps, 3 * 3},
        {"Ps+U", f.PsU, 14},
        {"Rpmax", f.Rpmax, 12},
        {"Mar", f.Mar, 20},
        // (max + min)/2 of |readings|: forward 5, 8, 10, 6; backward 3, 7, 12, 2.
        {"J", f.J, 12},
    };
    // Each figure is named in the failure message so a mismatch shows which row failed.
    for (const Row& r : rows) EXPECT_NEAR(r.got, r.want, 1e-12) << r.name;
    // Mar and the total accuracy are the same quantity, reached here once more through its own
    // routine.
    EXPECT_DOUBLE_EQ(SpreadBothDirections(e.means, e.sigmas), f.accuracy.total);
}

TEST(PositioningStats, FiguresOfUnidirectionalRun) {
    Evaluated e(unidirectionalRun());
    // Every backward reading of this fixture is zero.
    ASSERT_TRUE(IsUnidirectional(e.cycles));
    const PositioningFigures f = ComputePositioningFigures(e.cycles, e.means, e.sigmas);
    // With the backward line at 0, the backward figures are 0 and B reduces to x̄↑ itself, whose
    // largest value is 10. J is likewise 10, from the forward readings alone.
    struct Row {
        const char* name;
        double got, want;
    } rows[] = {
        {"A forward", f.accuracy.forward, 12},
        {"A backward", f.accuracy.backward, 0},
        // The backward line is 0 everywhere: max(14, 0) - min(2, 0).
        {"A total", f.accuracy.total, 14},
        {"Mar", f.Mar, 14},
        {"R forward", f.repeatability.forward, 12},
        {"R backward", f.repeatability.backward, 0},
        {"Rpmax", f.Rpmax, 12},
        {"span forward", f.span.forward, 6},
        {"span backward", f.span.backward, 0},
        {"B max", f.reversal.max, 10},
        {"J", f.J, 10},
    };
    for (const Row& r : rows) EXPECT_NEAR(r.got, r.want, 1e-12) << r.name;
}

TEST(PositioningStats, NegativeMeanReversalKeepsItsSign) {
    TPunkt means;
    // Setting Xr = 2 − b makes each point's reversal Xa − Xr exactly b, here −1 and −3.
    for (double b : {-1.0, -3.0}) {
        TPunktItem& p = means.Add();
        p.Xa = 2;
        p.Xr = 2 - b;
    }
    const Reversal r = ComputeReversal(means);
    // The mean keeps its sign, (−1 − 3) / 2 = −2, while max is the largest magnitude, 3.
    EXPECT_DOUBLE_EQ(r.mean, -2.0);
    EXPECT_DOUBLE_EQ(r.max, 3.0);
    // A null list yields 0.
    EXPECT_EQ(MaxAbsReversal(nullptr), 0.0);
    // Empty means give zero for both the mean and the max reversal.
    const Reversal none = ComputeReversal(TPunkt());
    EXPECT_EQ(none.mean, 0.0);
    EXPECT_EQ(none.max, 0.0);
}

TEST(PositioningStats, FiguresOfEmptyRunAreZero) {
    TCykl none;
    TPunkt empty;
    // The same empty list serves as both means and deviations; every listed figure is expected to
    // be exactly 0.
    const PositioningFigures f = ComputePositioningFigures(none, empty, empty);
    for (double v : {f.accuracy.forward, f.accuracy.total, f.repeatability.bidirectional, f.reversal.mean,
                     f.span.forward, f.Pa, f.P, f.Ps, f.PsU, f.Rpmax, f.Mar, f.J})
        EXPECT_EQ(v, 0.0);
}

// Only three patterns are pinned here: the four flags all set gives false, the same with two
// further cleared flags gives false, and the sixth flag set alone gives true.
TEST(PositioningStats, AnyCharacteristicActive) {
    EXPECT_FALSE(AnyCharacteristicActive({true, true, true, true}));
    EXPECT_FALSE(AnyCharacteristicActive({true, true, true, true, false, false}));
    EXPECT_TRUE(AnyCharacteristicActive({false, false, false, false, false, true}));
}

namespace {
// Looks a series up by name and throws when it is absent, so a missing series ends the test with
// an exception instead of a reference to nothing.
const SeriesValues& series(const std::vector<SeriesValues>& all, const QString& name) {
    for (const auto& s : all)
        if (s.name == name) return s;
    throw std::runtime_error("no series " + name.toStdString());
}
}  // namespace

TEST(PositioningStats, ChartSeriesOfBidirectionalRun) {
    Evaluated e(bidirectionalRun());
    // With false and 0, x is the point's Dystans as stored; the next test shows that true puts the
    // point number on x and that 1 converts to inches.
    const auto all = PositioningChartSeries(e.cycles, e.means, e.sigmas, false, 0);
    // One series is produced for each name in the name list.
    ASSERT_EQ(all.size(), PositioningSeriesNames().size());
    // Point 0: x̄↑ 5, s↑ 1, x̄↓ 3, s↓ 1, x̄ 4, B 2, Ps = 3 (1 + 1) = 6.
    struct Row {
        const char* name;
        double y0;
    } rows[] = {{"SredniaWPrzod", 5},  {"SredniaPp3Sigma", 8},  {"SredniaPm3Sigma", 2},
                {"SredniaWTyl", 3},    {"SredniaTp3Sigma", 6},  {"SredniaTm3Sigma", 0},
                {"SredniaDwukier", 4}, {"SredniaDp3Sigma", 4 + 3 * std::sqrt(2.0)},
                {"SredniaDm3Sigma", 4 - 3 * std::sqrt(2.0)},
                {"LuzZwrotny", 2},     {"SredniaVDI", 4},       {"SredniaVDIpA", 4 + (2 + 6) / 2.0},
                {"SredniaVDImA", 0},   {"SredniaVDIpU", 6},     {"SredniaVDImU", 2}};
    for (const Row& r : rows) {
        const SeriesValues& s = series(all, r.name);
        // Each statistic series has one point per measurement point.
        ASSERT_EQ(s.points.size(), 4u) << r.name;
        EXPECT_NEAR(s.points[0].y(), r.y0, 1e-12) << r.name;
        // The last point's x is its Dystans, 300.
        EXPECT_DOUBLE_EQ(s.points[3].x(), 300.0) << r.name;
    }
    // Raw readings: every cycle of a point, point by point.
    const SeriesValues& fwd = series(all, "PomiaryWPrzod");
    // 12 = 3 cycles × 4 points.
    ASSERT_EQ(fwd.points.size(), 12u);
    // Readings are grouped by point and then by cycle: index 1 is point 0 in cycle 1, and index 3
    // is point 1 in cycle 0.
    EXPECT_EQ(fwd.points[1], QPointF(0, 5));
    EXPECT_EQ(fwd.points[3], QPointF(100, 6));
    // Index 11 is the last point, 300, in the last cycle.
    EXPECT_EQ(series(all, "PomiaryWTyl").points[11], QPointF(300, 3));
}

TEST(PositioningStats, ChartSeriesXValuesAndUnidirectionalRun) {
    Evaluated e(unidirectionalRun());
    // true puts the point number on x, so point 2 sits at x = 2.
    const auto byNumber = PositioningChartSeries(e.cycles, e.means, e.sigmas, true, 1);
    EXPECT_EQ(series(byNumber, "SredniaWPrzod").points[0].x(), 0.0);
    EXPECT_EQ(series(byNumber, "SredniaWPrzod").points[2].x(), 2.0);
    // In a unidirectional run only the forward mean, its ±3σ lines and the forward readings have
    // points; every other series is empty.
    for (const QString& name : PositioningSeriesNames()) {
        const bool forward = name == "SredniaWPrzod" || name == "SredniaPp3Sigma" || name == "SredniaPm3Sigma" ||
                             name == "PomiaryWPrzod";
        EXPECT_EQ(series(byNumber, name).points.empty(), !forward) << name.toStdString();
    }
    const auto inches = PositioningChartSeries(e.cycles, e.means, e.sigmas, false, 1);
    // Dystans 100 divided by 25.4 gives 3.937007874015748.
    EXPECT_DOUBLE_EQ(series(inches, "SredniaWPrzod").points[1].x(), 3.937007874015748);
}

TEST(PositioningStats, BacklashCaption) {
    const TCykl run = bidirectionalRun();
    // Cycle 1: |Xa - Xr| = 2, 1, 1, 6.
    EXPECT_EQ(BacklashCaption(run, 1, u'.'), QString::fromUtf8("Luz zwrotny: 6.00 µm"));
    EXPECT_EQ(BacklashCaption(run, 3, u','), QString::fromUtf8("Luz zwrotny: 4,00 µm"));
    // Numbers 0 and 4 fall outside the three cycles, so there is no caption.
    EXPECT_EQ(BacklashCaption(run, 0), std::nullopt);
    EXPECT_EQ(BacklashCaption(run, 4), std::nullopt);
    // A unidirectional run gets no caption.
    EXPECT_EQ(BacklashCaption(unidirectionalRun(), 1), std::nullopt);
    // A single cycle of two points gets none either, although its differences are 1 and 2.
    EXPECT_EQ(BacklashCaption(makeRun({{{1, 2}, {3, 5}}}), 1), std::nullopt);
}

namespace {

// Deterministic readings: offset + spread·noise forward, reversal less backward; cycle 0 may be
// an outlier by `first`.
TCykl generatedRun(int points, int cycles, double offset, double spread, double reversal, double first) {
    // A fixed seed makes every generated run identical from one execution to the next. The state
    // is shared by all cycles and points, so each reading gets its own draw.
    uint32_t state = 777;
    auto noise = [&] {
        // Linear congruential step; unsigned arithmetic wraps modulo 2^32.
        state = state * 1664525u + 1013904223u;
        // The top 24 bits divided by 2^23, minus 1, give a value in [−1, 1).
        return double(state >> 8) / double(1u << 23) - 1.0;
    };
    TCykl run;
    for (int c = 0; c < cycles; ++c) {
        TPunkt& pts = run.Add().Punkt;
        for (int k = 0; k < points; ++k) {
            TPunktItem& p = pts.Add();
            // Positions are 2.5 apart, starting at 0.
            p.Dystans = 2.5 * k;
            // The outlier offset is added only to cycle 0.
            p.Xa = offset + 0.3 * k + spread * noise() + (c == 0 ? first : 0.0);
            // Xr draws its own noise, so the backward deviation differs from the forward one.
            p.Xr = p.Xa - reversal + spread * noise();
        }
    }
    return run;
}

// Two-pass sample deviation in extended precision.
double exactDeviation(const std::vector<long double>& x) {
    // A sample deviation needs at least two values; fewer gives 0.
    if (x.size() < 2) return 0.0;
    long double mean = 0;
    for (long double v : x) mean += v;
    mean /= x.size();
    long double ss = 0;
    // The second pass sums squares around the already known mean, which avoids the cancellation
    // that a one-pass sum of squares suffers far from zero.
    for (long double v : x) ss += (v - mean) * (v - mean);
    // Divides by n − 1 for the sample deviation.
    return double(std::sqrt(ss / (x.size() - 1)));
}

}  // namespace

// Means are the cycle-order sums divided by the cycle count, to the last bit; deviations agree
// with an exact two-pass computation to 1e-12 relative also where readings lie far from zero,
// the reversal is large or the first cycle is an outlier, and across the 64-point blocks.
TEST(PositioningStats, MeansExactAndDeviationsAgainstTwoPassReference) {
    // Point counts of 64, 65, 70 and 130 sit at and across the 64-point blocks. Offsets up to
    // 123456.789 and a reversal of 40 stress cancellation.
    struct Row {
        const char* name;
        int points, cycles;
        double offset, spread, reversal, first;
    } rows[] = {{"small", 5, 2, 0, 1, 0.5, 0},          {"far from zero", 70, 10, 1000, 0.01, 2, 0},
                {"large reversal", 130, 100, -50, 0.5, 40, 0}, {"outlier first cycle", 64, 7, 3, 0.05, 1, 2},
                {"one cycle", 9, 1, 10, 1, 3, 0},       {"millimetres in µm", 65, 5, 123456.789, 0.2, 5, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const TCykl run = generatedRun(r.points, r.cycles, r.offset, r.spread, r.reversal, r.first);
        TPunkt means, sigmas;
        ComputePointMeans(run, means);
        ComputePointSigmas(run, sigmas);
        ASSERT_EQ(means.Count(), r.points);
        ASSERT_EQ(sigmas.Count(), r.points);
        for (int k = 0; k < r.points; ++k) {
            SCOPED_TRACE(k);
            // Summed in double and in cycle order, so the EXPECT_EQ below demands the same
            // rounding as the routine.
            double up = 0, down = 0;
            std::vector<long double> a, b, both;
            for (int c = 0; c < r.cycles; ++c) {
                up += run[c].Punkt[k].Xa;
                down += run[c].Punkt[k].Xr;
                a.push_back(run[c].Punkt[k].Xa);
                b.push_back(run[c].Punkt[k].Xr);
            }
            // The pooled list holds both directions' readings together, 2 × cycles values.
            both = a;
            both.insert(both.end(), b.begin(), b.end());
            EXPECT_EQ(means[k].Xa, up / r.cycles);
            EXPECT_EQ(means[k].Xr, down / r.cycles);
            // The mean's position is taken from the last cycle's point.
            EXPECT_EQ(means[k].Dystans, run[r.cycles - 1].Punkt[k].Dystans);
            // With one cycle the directional deviations must be exactly 0, because a bound of
            // 1e-12 × 0 leaves no room for error.
            const double want[] = {r.cycles > 1 ? exactDeviation(a) : 0.0, r.cycles > 1 ? exactDeviation(b) : 0.0,
                                   exactDeviation(both)};
            const double got[] = {sigmas[k].Xa, sigmas[k].Xr, sigmas[k].Dystans};
            // The bound is relative to the reference value.
            for (int i = 0; i < 3; ++i) EXPECT_LE(std::fabs(got[i] - want[i]), 1e-12 * want[i]) << i;
        }
    }
}

// One copy of the run serves every step; the chart's buffers are refilled, not added to.
TEST(PositioningStats, ReadingsCopyGivesTheSameAndSeriesBuffersAreRefilled) {
    const TCykl run = generatedRun(100, 4, 5, 0.3, 1.5, 0);
    TPunkt means, sigmas;
    ComputePointMeans(run, means);
    ComputePointSigmas(run, sigmas);
    // Flattened once from the run and then used in place of it.
    const PositioningReadings readings(run);
    EXPECT_EQ(readings.PointCount(), 100);
    EXPECT_FALSE(readings.Unidirectional());
    // Results of an earlier, longer run are replaced whole.
    TPunkt means2, sigmas2;
    // 150 items marked −1 would show up as leftovers or as appended results if the output were not
    // replaced whole.
    for (int k = 0; k < 150; ++k) {
        means2.Add().Xa = -1;
        sigmas2.Add().Dystans = -1;
    }
    ComputePointMeans(readings, means2);
    ComputePointSigmas(readings, sigmas2);
    // Exactly 100 items remain, so the 50 extra ones are gone.
    ASSERT_EQ(means2.Count(), 100);
    ASSERT_EQ(sigmas2.Count(), 100);
    for (int k = 0; k < 100; ++k) {
        // Results from the copy must equal those from the run bit for bit.
        EXPECT_EQ(means2[k].Dystans, means[k].Dystans);
        EXPECT_EQ(means2[k].Xa, means[k].Xa);
        EXPECT_EQ(sigmas2[k].Xa, sigmas[k].Xa);
        EXPECT_EQ(sigmas2[k].Dystans, sigmas[k].Dystans);
    }
    const PositioningFigures f = ComputePositioningFigures(run, means, sigmas);
    // The figures must come out the same whether they are read from the run or from its copy.
    const PositioningFigures g = ComputePositioningFigures(readings, means, sigmas);
    EXPECT_EQ(f.J, g.J);
    EXPECT_EQ(f.span.forward, g.span.forward);
    EXPECT_EQ(f.accuracy.total, g.accuracy.total);

    const auto fresh = PositioningChartSeries(run, means, sigmas, false, 0);
    std::vector<SeriesValues> reused;
    // Two passes into the same vector: if the second pass appended, the sizes or points would no
    // longer match.
    for (int pass = 0; pass < 2; ++pass) {
        PositioningChartSeries(readings, means, sigmas, false, 0, reused);
        ASSERT_EQ(reused.size(), fresh.size());
        for (size_t i = 0; i < fresh.size(); ++i) {
            EXPECT_EQ(reused[i].name, fresh[i].name);
            EXPECT_EQ(reused[i].points, fresh[i].points) << fresh[i].name.toStdString();
        }
    }
    // 400 = 100 points × 4 cycles in one raw series.
    EXPECT_EQ(series(reused, "PomiaryWTyl").points.size(), 400u);
}

// Means longer than the shortest cycle (taken from another run): the readings of the cycles
// that reach a point are drawn, as before.
TEST(PositioningStats, ChartSeriesPastTheShortestCycle) {
    // Cycles of 3 and 2 points.
    TCykl run = makeRun({{{1, 2}, {3, 4}, {5, 6}}, {{7, 8}, {9, 10}}});
    TPunkt means;
    // Three means taken from another run, so they reach past cycle 1.
    ComputePointMeans(makeRun({{{0, 0}, {0, 0}, {0, 0}}}), means);
    // No deviations are given; only the raw readings are checked.
    const auto all = PositioningChartSeries(run, means, TPunkt(), false, 0);
    // Point 2 is reached only by cycle 0, so it contributes just (200, 5).
    EXPECT_EQ(series(all, "PomiaryWPrzod").points,
              (std::vector<QPointF>{{0, 1}, {0, 7}, {100, 3}, {100, 9}, {200, 5}}));
}

// All figures at once are each figure's own routine, to the bit: over several blocks of points,
// with a longer cycle, and with deviations for fewer points than the means (read as 0 there).
TEST(PositioningStats, FiguresAtOnceAreEachFiguresOwnRoutine) {
    struct Row {
        const char* name;
        int points, cycles, sigmaPoints;
    } rows[] = {{"one point", 1, 3, 1}, {"blocks", 150, 6, 150}, {"fewer deviations", 70, 4, 20}, {"no deviations", 10, 2, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TCykl run = generatedRun(r.points, r.cycles, 4, 0.7, 1.5, 0.2);
        TPunktItem& extra = run[1].Punkt.Add();  // past the shortest cycle: counts in its span only
        extra.Xa = 99;
        extra.Xr = -99;
        TPunkt means, sigmas;
        ComputePointMeans(run, means);
        ComputePointSigmas(run, sigmas);
        // Drops the deviations beyond sigmaPoints, so the figures must treat those points as
        // having deviation 0.
        sigmas.Resize(r.sigmaPoints);
        const PositioningFigures f = ComputePositioningFigures(run, means, sigmas);
        const Accuracy a = ComputeAccuracy(sigmas, means);
        const Repeatability rep = ComputeRepeatability(sigmas, means);
        const Reversal rev = ComputeReversal(means);
        const CycleSpan span = MaxCycleSpan(run);
        const struct {
            const char* name;
            double got, want;
        } figures[] = {{"A up", f.accuracy.forward, a.forward},
                       {"A down", f.accuracy.backward, a.backward},
                       {"A", f.accuracy.pooled, a.pooled},
                       {"A both", f.accuracy.total, a.total},
                       {"R up", f.repeatability.forward, rep.forward},
                       {"R down", f.repeatability.backward, rep.backward},
                       {"R", f.repeatability.pooled, rep.pooled},
                       {"R both", f.repeatability.bidirectional, rep.bidirectional},
                       {"B mean", f.reversal.mean, rev.mean},
                       {"B max", f.reversal.max, rev.max},
                       {"span up", f.span.forward, span.forward},
                       {"span down", f.span.backward, span.backward},
                       {"Pa", f.Pa, MeanLineSpan(means)},
                       {"P", f.P, PositionUncertainty(means, sigmas)},
                       {"Ps", f.Ps, MaxSpread(sigmas)},
                       {"Ps+U", f.PsU, MaxSpreadPlusReversal(means, sigmas)},
                       {"Rpmax", f.Rpmax, MaxSixSigma(means, sigmas)},
                       {"Mar", f.Mar, SpreadBothDirections(means, sigmas)},
                       {"J", f.J, HalfRangeAbsDeviation(run)}};
        // Bitwise equality: the combined routine must round exactly as each single routine does.
        for (const auto& x : figures) EXPECT_EQ(x.got, x.want) << x.name;
        // The extra Xa of 99 in cycle 1 pushes its forward span above 90.
        EXPECT_GT(f.span.forward, 90);  // the extra point is in it
    }
}

// A copy read again for another run, longer or shorter, is the copy a fresh one makes.
TEST(PositioningStats, ReadingsReadAgainAreAFreshCopy) {
    const TCykl longer = generatedRun(200, 5, 1, 0.4, 2, 0);
    const TCykl shorter = generatedRun(70, 3, -3, 0.2, 0, 0.5);
    // A default object holds no points and no cycles.
    PositioningReadings kept;
    EXPECT_EQ(kept.PointCount(), 0);
    EXPECT_EQ(kept.CycleCount(), 0);
    // Longer, then shorter, then longer again, so the same object both shrinks and regrows.
    for (const TCykl* run : {&longer, &shorter, &longer}) {
        kept.Read(*run);
        const PositioningReadings fresh(*run);
        ASSERT_EQ(kept.PointCount(), fresh.PointCount());
        ASSERT_EQ(kept.CycleCount(), fresh.CycleCount());
        EXPECT_EQ(kept.Unidirectional(), fresh.Unidirectional());
        EXPECT_EQ(kept.ForwardSpan(), fresh.ForwardSpan());
        EXPECT_EQ(kept.BackwardSpan(), fresh.BackwardSpan());
        for (int c = 0; c < fresh.CycleCount(); ++c)
            for (size_t k = 0; k < fresh.Stride(); ++k) {
                EXPECT_EQ(kept.Forward(c)[k], fresh.Forward(c)[k]);
                EXPECT_EQ(kept.Backward(c)[k], fresh.Backward(c)[k]);
            }
        for (int k = 0; k < fresh.PointCount(); ++k) {
            // The per-point accumulators must match as well as the readings.
            EXPECT_EQ(kept.ForwardSums()[k], fresh.ForwardSums()[k]);
            EXPECT_EQ(kept.BackwardSquareSums()[k], fresh.BackwardSquareSums()[k]);
            EXPECT_EQ(kept.ForwardAbsMin()[k], fresh.ForwardAbsMin()[k]);
            EXPECT_EQ(kept.LastDystans()[k], fresh.LastDystans()[k]);
        }
    }
}

namespace {

// Everything an evaluation from `readings` shows: means, deviations, every figure and the
// chart's series, flat.
std::vector<double> shown(const PositioningReadings& readings) {
    // Flattens every output into one vector, so a single comparison catches a difference anywhere.
    TPunkt means, sigmas;
    ComputePointMeans(readings, means);
    ComputePointSigmas(readings, sigmas);
    const PositioningFigures f = ComputePositioningFigures(readings, means, sigmas);
    // Counts and the direction flag come first, then the figures.
    std::vector<double> all{double(readings.CycleCount()), double(readings.PointCount()),
                            double(readings.Unidirectional()), f.accuracy.pooled, f.accuracy.total,
                            f.repeatability.bidirectional, f.reversal.mean, f.span.forward, f.span.backward,
                            f.Pa, f.P, f.Ps, f.J};
    // Then every mean and deviation item, followed by every chart point.
    for (const TPunkt* stats : {&means, &sigmas})
        for (const TPunktItem& p : stats->Items()) all.insert(all.end(), {p.Dystans, p.Xa, p.Xr});
    std::vector<SeriesValues> series;
    PositioningChartSeries(readings, means, sigmas, false, 0, series);
    for (const SeriesValues& s : series)
        for (const QPointF& p : s.points) all.insert(all.end(), {p.x(), p.y()});
    return all;
}

}  // namespace

// The flat copy kept with a run is never taken for the run after a change: whichever way the
// points change after an evaluation (a point accepted, a value edited in the table, a point or
// a cycle deleted, a file loaded over the run, the targets inserted), the next evaluation is
// that of a fresh copy of the changed run. `held` is cycle 1's points, taken before the
// evaluation as a caller that keeps them at hand would.
TEST(PositioningStats, AnEvaluationAfterAChangeSeesIt) {
    // 40 points and 3 cycles, unlike the 70 × 4 run under test, so swapping it in changes what is
    // shown.
    const TCykl other = generatedRun(40, 3, -2, 0.5, 0.7, 0);
    struct Row {
        const char* name;
        // Captureless lambdas convert to this function pointer type.
        void (*change)(TCykl& run, TPunkt& held, const TCykl& other);
    } rows[] = {
        {"value edited", [](TCykl& run, TPunkt&, const TCykl&) { run[2].Punkt[5].Xa += 3; }},
        {"backward value edited", [](TCykl& run, TPunkt&, const TCykl&) { run[0].Punkt[69].Xr = 0.25; }},
        {"all backward cleared", [](TCykl& run, TPunkt&, const TCykl&) {
             for (TCyklItem& c : run.Items())
                 for (TPunktItem& p : c.Punkt.Items()) p.Xr = 0;
         }},
        {"held points edited", [](TCykl&, TPunkt& held, const TCykl&) { held[3].Xa -= 1; }},
        {"held points walked and edited", [](TCykl&, TPunkt& held, const TCykl&) {
             for (TPunktItem& p : held.Items()) p.Xr *= 2;
         }},
        {"point accepted in every cycle", [](TCykl& run, TPunkt&, const TCykl&) {
             for (TCyklItem& c : run.Items()) {
                 TPunktItem& p = c.Punkt.Add();
                 p.Dystans = 500;
                 p.Xa = 4;
                 p.Xr = 3;
             }
         }},
        {"point accepted in one cycle", [](TCykl&, TPunkt& held, const TCykl&) { held.Add().Xa = 50; }},
        {"point deleted", [](TCykl&, TPunkt& held, const TCykl&) { held.Delete(0); }},
        {"points trimmed", [](TCykl&, TPunkt& held, const TCykl&) { held.Resize(20); }},
        {"target inserted", [](TCykl& run, TPunkt&, const TCykl&) {
             int at = 0;
             run[3].Punkt.InsertSorted(at, 1.25);
         }},
        {"cycle added", [](TCykl& run, TPunkt&, const TCykl& other) { run.Add().Punkt = other[0].Punkt; }},
        {"cycle deleted", [](TCykl& run, TPunkt&, const TCykl&) { run.Delete(0); }},
        {"held points replaced", [](TCykl&, TPunkt& held, const TCykl& other) { held = other[1].Punkt; }},
        {"held points moved over", [](TCykl&, TPunkt& held, const TCykl& other) {
             TPunkt copy = other[1].Punkt;
             held = std::move(copy);
         }},
        {"file loaded", [](TCykl& run, TPunkt&, const TCykl& other) {
             QByteArray bytes;
             foundations::ByteWriter w(bytes);
             other.SaveToBytes(w);
             // Flushed so that the buffer holds everything written before it is read back.
             w.flush();
             foundations::ByteReader r(bytes);
             run.Clear();
             run.LoadFromBytes(r);
         }},
        {"run assigned", [](TCykl& run, TPunkt&, const TCykl& other) { run = other; }},
        {"run moved over", [](TCykl& run, TPunkt&, const TCykl& other) { run = TCykl(other); }},
        {"run cleared", [](TCykl& run, TPunkt&, const TCykl&) { run.Clear(); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TCykl run = generatedRun(70, 4, 5, 0.3, 1.5, 0);
        // A reference into the run's cycle 1, so edits made through it change the run itself.
        TPunkt& held = run[1].Punkt;
        // The copy is taken before the change, as a caller keeping it with the run would.
        PositioningReadings kept(run);
        const std::vector<double> before = shown(kept);
        r.change(run, held, other);
        // The same object is read again after the change.
        kept.Read(run);
        const std::vector<double> after = shown(kept);
        // An independent copy of the changed run gives the reference evaluation.
        const TCykl fresh(run);
        EXPECT_EQ(after, shown(PositioningReadings(fresh)));
        // Guards against a row whose change leaves everything shown the same, which would prove
        // nothing.
        EXPECT_NE(after, before);  // the change shows in what is evaluated
    }
}
