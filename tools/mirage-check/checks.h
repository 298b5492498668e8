// The data checks of mirage-check, one per kind of file. Each loads the file with the game's
// own loader, prints every warning the loader logs (one per line, to standard output), then a
// one-line summary, or the loader's error message exactly as the game raises it (to standard
// error). Each returns the process exit status: 0 when the file loads, 1 when it does not.
#pragma once

#include <string>

namespace mr {

/// A level-design table ("LevelEasy.csv", ...).
int CheckLevelTable(const std::string& path);
/// A bonus-rate table ("BonusRate.csv").
int CheckBonusRateTable(const std::string& path);

}  // namespace mr
