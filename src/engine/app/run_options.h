// What the command line asks of a run, and the game's own flags that it accepts.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/device.h"

namespace mr {

/// A flag that the game adds to the command line (for example --difficulty).
struct GameFlag {
  std::string name;  // without the leading dashes
  std::string help;
  std::vector<std::string> choices;  // allowed values; empty means any
  bool integer = false;              // value must be an integer in [minValue, maxValue]
  int minValue = 0;
  int maxValue = 0;
};

struct RunOptions {
  bool headless = false;
  /// Game seconds to run; 0 means until the game quits (headless runs default to 10).
  double seconds = 0;
  std::optional<uint64_t> seed;
  std::string scene;
  std::string dataDir;
  std::string saveDir;
  int width = 1280;
  int height = 720;
  std::string screenshot;
  double screenshotAt = 0;
  bool stats = false;
  bool gles = false;
  bool debug = false;
  /// Insets to try a phone's safe area on the desktop (--safe-area); the browser measures its own.
  std::optional<SafeAreaInsets> safeArea;
  std::map<std::string, std::string> gameFlags;
};

struct ParseResult {
  /// Set when the program should exit at once with this status (help, or a bad flag).
  std::optional<int> exitCode;
  RunOptions options;
};

/// Parses argv; on a wrong flag or value prints the message and the usage to standard error.
ParseResult ParseCommandLine(int argc, char** argv, const std::vector<GameFlag>& gameFlags);

}  // namespace mr
