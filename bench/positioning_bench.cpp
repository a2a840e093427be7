// Evaluation of a positioning run by points x cycles: means, deviations and every run-level
// figure ("Stats"), and those with the chart's series ("StatsAndSeries"), against the same sums
// over flat arrays in the same run (the run copied once into them beforehand, series buffers
// reused). Ours evaluates the same unchanged run again and again, as the window does when it
// shows a run's results for another standard: the run's flat copy, kept with the run, is made
// by the first evaluation only.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "evaluation/PositioningStats.h"

#include "BenchGoals.h"
#include "BenchRuns.h"

namespace {

// As the main window evaluates: the run's readings taken from the flat copy kept with the run,
// then everything from them.
void evaluate(evaluation::PositioningReadings& readings, const TCykl& run, TPunkt& means, TPunkt& sigmas,
              std::vector<evaluation::SeriesValues>* series) {
    // Read runs on every call, with the same unchanged run each time.
    readings.Read(run);
    evaluation::ComputePointMeans(readings, means);
    evaluation::ComputePointSigmas(readings, sigmas);
    auto figures = evaluation::ComputePositioningFigures(readings, means, sigmas);
    benchmark::DoNotOptimize(figures);
    // Only StatsAndSeries passes a vector; Stats passes nullptr and skips the series.
    if (series) evaluation::PositioningChartSeries(readings, means, sigmas, false, 0, *series);
}

void ours(benchmark::State& state, bool withSeries) {
    // The run is built once, outside the timed loop. readings, means, sigmas and series also live
    // across iterations, so each evaluation after the first reuses them.
    const TCykl run = bench::MakeRun(int(state.range(0)), int(state.range(1)));
    evaluation::PositioningReadings readings;
    TPunkt means, sigmas;
    std::vector<evaluation::SeriesValues> series;
    for (auto _ : state) {
        evaluate(readings, run, means, sigmas, withSeries ? &series : nullptr);
        benchmark::DoNotOptimize(series.data());
        benchmark::ClobberMemory();
    }
    // One item is one reading slot per point and cycle: 250 points x 10 cycles counts 2500 items
    // per iteration.
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}

// The run as flat arrays, cycle by cycle: a[c * points + k].
struct Flat {
    int points = 0, cycles = 0;
    // a and r hold the forward and backward readings, points x cycles long; dist holds one
    // distance per point.
    std::vector<double> dist, a, r;
    // Per point: up and down are the forward and backward means, sUp and sDown their deviations,
    // and s the deviation of both together.
    std::vector<double> up, down, sUp, sDown, s;
    std::vector<double> s1u, s2u, s1d, s2d, s1, s2;  // sums, made once
    // Seventeen series: the first 15 get one value per point, and 15 and 16 get every forward and
    // every backward reading.
    std::vector<std::vector<QPointF>> series = std::vector<std::vector<QPointF>>(17);
};

void flatSums(Flat& f, bool withSeries) {
    const int P = f.points, C = f.cycles;
    // These are accumulated with += on every call, so they must start at zero. sUp, sDown and s
    // are assigned outright later and need no reset.
    for (auto* v : {&f.up, &f.down, &f.s1u, &f.s2u, &f.s1d, &f.s2d, &f.s1, &f.s2}) std::fill(v->begin(), v->end(), 0.0);
    double *s1u = f.s1u.data(), *s2u = f.s2u.data(), *s1d = f.s1d.data(), *s2d = f.s2d.data();
    double *s1 = f.s1.data(), *s2 = f.s2.data();
    double spanUp = 0, spanDown = 0;
    for (int c = 0; c < C; ++c) {
        const double* a = &f.a[size_t(c) * P];
        const double* r = &f.r[size_t(c) * P];
        // Each reading is taken relative to cycle 0's forward reading at the same point. The shift
        // leaves the deviation unchanged and keeps the sums of squares small.
        const double* a0 = f.a.data();
        // The spans are per cycle, so the extremes restart from the cycle's first point.
        double hiA = a[0], loA = a[0], hiR = r[0], loR = r[0];
        for (int k = 0; k < P; ++k) {
            f.up[k] += a[k];
            f.down[k] += r[k];
            const double da = a[k] - a0[k], dr = r[k] - a0[k];
            s1u[k] += da;
            s2u[k] += da * da;
            s1d[k] += dr;
            s2d[k] += dr * dr;
            s1[k] += da + dr;
            s2[k] += da * da + dr * dr;
            hiA = std::max(hiA, a[k]);
            loA = std::min(loA, a[k]);
            hiR = std::max(hiR, r[k]);
            loR = std::min(loR, r[k]);
        }
        spanUp = std::max(spanUp, hiA - loA);
        spanDown = std::max(spanDown, hiR - loR);
    }
    // Sample deviation from shifted sums: sqrt((sum of squares - sum^2/n)/(n-1)), clamped at zero
    // against rounding. Example: n = 2 with offsets 0 and 2 gives q1 = 2, q2 = 4, so (4 - 2)/1 = 2
    // and the deviation is about 1.414.
    auto dev = [](double q1, double q2, double n) { return std::sqrt(std::max(0.0, (q2 - q1 * q1 / n) / (n - 1))); };
    double hi = -1e300, lo = 1e300, rep = 0;
    for (int k = 0; k < P; ++k) {
        f.up[k] /= C;
        f.down[k] /= C;
        f.sUp[k] = dev(s1u[k], s2u[k], C);
        f.sDown[k] = dev(s1d[k], s2d[k], C);
        // Forward and backward readings pooled, so n is twice the cycle count.
        f.s[k] = dev(s1[k], s2[k], 2.0 * C);
        hi = std::max({hi, f.up[k] + 3 * f.sUp[k], f.down[k] + 3 * f.sDown[k]});
        lo = std::min({lo, f.up[k] - 3 * f.sUp[k], f.down[k] - 3 * f.sDown[k]});
        // The worst point's 3 x (sUp + sDown) plus the gap between the two means.
        rep = std::max(rep, 3 * (f.sUp[k] + f.sDown[k]) + std::fabs(f.up[k] - f.down[k]));
    }
    // Without these the unused figures could be dropped from the timing.
    benchmark::DoNotOptimize(hi);
    benchmark::DoNotOptimize(lo);
    benchmark::DoNotOptimize(rep);
    benchmark::DoNotOptimize(spanUp + spanDown);
    if (!withSeries) return;
    // Clearing keeps each vector's capacity, so later calls append without reallocating.
    for (auto& s : f.series) s.clear();
    for (int k = 0; k < P; ++k) {
        // m is the midpoint of the two means and b their difference.
        const double x = f.dist[k], m = (f.up[k] + f.down[k]) / 2, b = f.up[k] - f.down[k];
        const double ps = 3 * (f.sUp[k] + f.sDown[k]);
        const double ys[15] = {f.up[k],   f.up[k] + 3 * f.sUp[k],     f.up[k] - 3 * f.sUp[k],     f.down[k],
                               f.down[k] + 3 * f.sDown[k], f.down[k] - 3 * f.sDown[k], m, m + 3 * f.s[k],
                               m - 3 * f.s[k], b, m, m + (b + ps) / 2, m - (b + ps) / 2, m + b, m - b};
        for (int i = 0; i < 15; ++i) f.series[i].emplace_back(x, ys[i]);
        // Series 15 and 16 end up with points x cycles entries each.
        for (int c = 0; c < C; ++c) {
            f.series[15].emplace_back(x, f.a[size_t(c) * P + k]);
            f.series[16].emplace_back(x, f.r[size_t(c) * P + k]);
        }
    }
}

void anchor(benchmark::State& state, bool withSeries) {
    const int P = int(state.range(0)), C = int(state.range(1));
    const TCykl run = bench::MakeRun(P, C);
    Flat f;
    f.points = P;
    f.cycles = C;
    // The copy into flat arrays happens once, before timing, in cycle-major order to match a[c *
    // points + k].
    for (int c = 0; c < C; ++c)
        for (int k = 0; k < P; ++k) {
            f.a.push_back(run[c].Punkt[k].Xa);
            f.r.push_back(run[c].Punkt[k].Xr);
        }
    // Distances are taken from the last cycle's points.
    for (int k = 0; k < P; ++k) f.dist.push_back(run[C - 1].Punkt[k].Dystans);
    for (auto* v : {&f.up, &f.down, &f.sUp, &f.sDown, &f.s, &f.s1u, &f.s2u, &f.s1d, &f.s2d, &f.s1, &f.s2}) v->resize(P);
    for (auto _ : state) {
        flatSums(f, withSeries);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * P * C);
}

void Stats(benchmark::State& state) { ours(state, false); }
void Stats_anchor(benchmark::State& state) { anchor(state, false); }
void StatsAndSeries(benchmark::State& state) { ours(state, true); }
void StatsAndSeries_anchor(benchmark::State& state) { anchor(state, true); }

// The sizes run from 25 points x 2 cycles up to 25000 x 10, with 2500 x 100 as the largest reading
// count.
#define SIZES                                                                                  \
    ->ArgNames({"points", "cycles"})                                                           \
        ->Args({25, 2})                                                                        \
        ->Args({250, 10})                                                                      \
        ->Args({2500, 10})                                                                     \
        ->Args({2500, 100})                                                                    \
        ->Args({25000, 10})                                                                    \
        ->Unit(benchmark::kMicrosecond)
BENCHMARK(Stats) SIZES;
BENCHMARK(Stats_anchor) SIZES;
BENCHMARK(StatsAndSeries) SIZES;
BENCHMARK(StatsAndSeries_anchor) SIZES;
const bool statsGoal = bench::Goal("Stats", "within 2x");
const bool seriesGoal = bench::Goal("StatsAndSeries", "within 2x");

}  // namespace
