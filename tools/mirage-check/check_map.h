// `mirage-check map FILE...`: loads each map file as the game does and reports, per file, what the
// loader skipped, then the loader's or the generator's own error exactly as the game raises it,
// or every check a loadable map still fails (with its cell), or a one-line summary.
#pragma once

#include <string>
#include <vector>

namespace mr {

/// Checks the map files at these paths on disk; 0 when every file passes, 1 otherwise.
int CheckMaps(const std::vector<std::string>& files);

}  // namespace mr
