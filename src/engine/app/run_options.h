// What the command line asks of a run, and the game's own flags that it accepts.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/device.h"

namespace mr {

class Engine;
class InputScript;

/// A flag that the game adds to the command line (for example --difficulty).
struct GameFlag {
  std::string name;  // without the leading dashes
  std::string help;
  std::vector<std::string> choices;  // allowed values; empty means any
  bool integer = false;              // value must be an integer in [minValue, maxValue]
  int minValue = 0;
  int maxValue = 0;
  /// A switch without a value (--autoplay): given, it reads "1".
  bool isSwitch = false;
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
  /// Print "window: shown <id>" once the first frame is on the screen.
  bool announceWindow = false;
  /// --input: the script read from the file (read and checked by the command line).
  std::string inputFile;
  std::shared_ptr<const InputScript> inputScript;
  /// --record: where to write what the player did.
  std::string recordFile;
  /// Wall seconds a frame may take before the watchdog calls it an error; 0 for no watchdog.
  double watchdog = 0;
  /// Insets to try a phone's safe area on the desktop (--safe-area); the browser measures its own.
  std::optional<SafeAreaInsets> safeArea;
  std::map<std::string, std::string> gameFlags;
};

/// What the game tells the command line about itself.
struct GameDefinition {
  std::function<void(Engine&)> registerScenes;
  std::string defaultScene;
  std::vector<GameFlag> flags;
  /// Checks what depends on the scene or the data (a map that is not there, a flag the scene does
  /// not read); returns the problem, or "" when the options are fine. The data folder is set.
  std::function<std::string(const RunOptions&)> checkOptions;
  /// Lines for the end of --help (the game's maps, say).
  std::function<std::string()> helpFooter;
};

struct ParseResult {
  /// Set when the program should exit at once with this status (help, or a bad flag).
  std::optional<int> exitCode;
  RunOptions options;
};

/// Parses argv and checks the values (alone, together and against the game's scenes and data);
/// on a mistake prints the message and the usage to standard error and asks for status 2. Sets
/// the data folder the run will use.
ParseResult ParseCommandLine(int argc, char** argv, const GameDefinition& game);

/// Uses --data-dir, or finds the data folder as DataFolder::Locate does.
void UseDataFolder(const RunOptions& options);

}  // namespace mr
