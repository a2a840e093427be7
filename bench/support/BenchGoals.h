#pragma once
// The goal a benchmark of ours is held to, printed beside its ratio (or beside its time, for a
// wait with no anchor) in the table that ends every benchmark program. Register it next to the
// benchmark: `static const bool goal = bench::Goal("OpenAndShow", "within 10x");`.
#include <string>

namespace bench {

// `base` is the benchmark's name without its arguments; `args` (such as
// "/points:256/cycles:255") narrows the goal to one size and wins over the name alone.
bool Goal(const std::string& base, const std::string& goal, const std::string& args = std::string());

// The goal for a benchmark run's full name ("X/args/real_time"), or an empty string.
std::string GoalOf(const std::string& name);

}  // namespace bench
