#pragma once
// The positioning runs the benchmarks measure, one maker for all of them: points x cycles of
// readings that look like a machine's (a slow wave with a little scatter, the way back about
// 1.5 µm lower), and the same run as a ".dt2" file.
#include <QString>

#include "foundations/PomiarCol.h"

namespace bench {

TCykl MakeRun(int points, int cycles);

// The run's file "run_<points>x<cycles>.dt2" in `folder`, written through the program's own
// writer the first time a size is asked for; its path.
QString RunFile(const QString& folder, int points, int cycles);

}  // namespace bench
