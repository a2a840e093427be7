#include "app/runs/TwoAxisReview.h"

#include <algorithm>
#include <vector>

int SteppedCycle(int current, int count, CycleStep step) {
    if (count < 1) return current;
    switch (step) {
    case CycleStep::First: return 1;
    case CycleStep::Last: return count;
    case CycleStep::Previous: return current > 1 ? std::min(current - 1, count) : current;
    case CycleStep::Next: return current < count ? std::max(current + 1, 1) : current;
    }
    return current;
}

TPunkt MeanOfCycles(const TCykl& cycles) {
    TPunkt mean = cycles[0].Punkt;
    // Each point is the mean over the cycles that hold it: a shorter later cycle does not pull
    // the last points towards zero.
    std::vector<int> held(size_t(mean.Count()), 1);
    for (int c = 1; c < cycles.Count(); ++c) {
        const TPunkt& cycle = cycles[c].Punkt;
        for (int j = 0; j < cycle.Count() && j < mean.Count(); ++j) {
            mean[j].Xa += cycle[j].Xa;
            mean[j].Xr += cycle[j].Xr;
            ++held[size_t(j)];
        }
    }
    for (int j = 0; j < mean.Count(); ++j) {
        mean[j].Xa /= held[size_t(j)];
        mean[j].Xr /= held[size_t(j)];
    }
    return mean;
}
