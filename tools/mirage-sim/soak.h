// The soak: many levels played one after another in one process, as a long session of the game
// would, with the process's memory read every so many levels. It passes when no level failed
// (every level started and ended) and the peak memory stayed flat (within a few MiB)
// after the first measure; errors the game logged are counted by kind.
#pragma once

#include <ostream>

#include "sim_options.h"

namespace mr::sim {

/// Prints a line per measure and a verdict to out; returns the exit status (0 passed, 1 not).
int RunSoak(const SimOptions& options, std::ostream& out);

}  // namespace mr::sim
