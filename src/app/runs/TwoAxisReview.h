#pragma once
// The rules of the two-axis review as plain code: stepping through the second-axis cycles and
// their mean.
#include "foundations/PomiarCol.h"

enum class CycleStep { First, Previous, Next, Last };

// The cycle (1-based) a cycle button leads to from `current` among `count` cycles: previous on
// the first and next on the last stay where they are.
int SteppedCycle(int current, int count, CycleStep step);

// The mean of the second-axis cycles point by point, at the first cycle's positions: each point
// over the cycles that hold it; a cycle longer than the first adds only to the points the first
// one has. `cycles` holds at least one.
TPunkt MeanOfCycles(const TCykl& cycles);
