/*
 * Turns the command line into RunOptions with CLI11. Validators check the text of single values
 * while parsing; afterwards the values held as strings are converted, and rules that span several
 * options are checked. Problems go through one local helper, which prints the message and the help
 * and returns exit code 2. The data folder is set before the game's own checkOptions runs, which
 * comes last.
 */
#include <CLI/CLI.hpp>
#include <cmath>
#include <iostream>
#include <sstream>

#include "engine/app/run_options.h"
#include "engine/core/engine.h"
#include "engine/core/error.h"
#include "engine/core/text_parse.h"
#include "engine/input/input_script.h"
#include "engine/platform/data_folder.h"

namespace mr {
namespace {

/// "T,R,B,L" in whole pixels, each from 0 to 4096.
std::optional<SafeAreaInsets> ParseSafeArea(const std::string& text) {
  std::vector<std::string> parts = TextParse::Split(text, ',');
  // All four edges must be given: "10,0,20" has three parts and is refused. The values keep the
  // order of the text, which is the order FromEdges receives.
  if (parts.size() != 4) return std::nullopt;
  float values[4] = {0, 0, 0, 0};
  for (size_t i = 0; i < 4; ++i) {
    int32_t v = 0;
    if (!TextParse::TryParseInt(parts[i], v) || v < 0 || v > 4096) return std::nullopt;
    values[i] = static_cast<float>(v);
  }
  return SafeAreaInsets::FromEdges(values);
}

std::string Joined(const std::vector<std::string>& names) {
  std::string all;
  for (const std::string& n : names)
    all += (all.empty() ? "" : ", ") + n;
  return all;
}

/// CLI11 checks that speak the player's words (its own name the bounds with 300 digits).
std::string CheckPositiveSeconds(const std::string& v) {
  // CLI11 takes an empty result as success and any other text as the error to report. The float is
  // only for this check; CLI11 converts the option's value itself.
  float value = 0;
  if (!TextParse::TryParseFloat(v, value)) return "not a number: " + v;
  return value > 0 ? "" : "must be above 0, got " + v;
}

std::string CheckNonNegativeSeconds(const std::string& v) {
  float value = 0;
  if (!TextParse::TryParseFloat(v, value)) return "not a number: " + v;
  return value >= 0 ? "" : "must be 0 or more, got " + v;
}

// Only digits are let through, because reading "-1" into an unsigned integer would wrap to a huge
// seed instead of failing. Twenty digits is the length of the largest 64-bit value, so
// 18446744073709551616 passes the length test and is caught when the extraction overflows.
std::string CheckSeed(const std::string& v) {
  std::string_view s = TextParse::Trim(v);
  bool digits = !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
  if (!digits || s.size() > 20) return "must be a whole number of 0 or more, got " + v;
  std::istringstream in{std::string(s)};
  uint64_t seed = 0;
  return in >> seed ? "" : "must be at most 18446744073709551615, got " + v;
}

// The bounds are captured by value because the validator outlives this call. The second argument
// is the type text that the help shows beside the option.
CLI::Validator IntegerIn(int low, int high) {
  return CLI::Validator(
      [low, high](std::string& v) -> std::string {
        int32_t value = 0;
        if (!TextParse::TryParseInt(v, value)) return "not a number: " + v;
        if (value < low || value > high) {
          return "must be between " + std::to_string(low) + " and " + std::to_string(high) + ", got " + v;
        }
        return "";
      },
      "INT in [" + std::to_string(low) + ", " + std::to_string(high) + "]");
}

std::vector<std::string> GameSceneNames(const GameDefinition& game) {
  // An empty list also turns off the check for unknown scene names in ParseCommandLine.
  if (!game.registerScenes) return {};
  // The names as the game registers them, on an engine of its own that never runs.
  Engine probe;
  game.registerScenes(probe);
  return probe.SceneNames();
}

}  // namespace

// A folder given by the user wins; otherwise the search starts from the running program, which
// Linux links at /proc/self/exe.
void UseDataFolder(const RunOptions& options) {
  if (!options.dataDir.empty()) {
    DataFolder::SetRoot(options.dataDir);
  } else {
    DataFolder::Locate("/proc/self/exe");
  }
}

ParseResult ParseCommandLine(int argc, char** argv, const GameDefinition& game) {
  ParseResult result;
  RunOptions& o = result.options;
  const std::vector<std::string> scenes = GameSceneNames(game);
  CLI::App app{"Mirage Run: a desert chase. Tap left or right at the crossings and outrun the police.", "mirage-run"};
  // Options copy these defaults when they are added, so this has to come before the first
  // add_option for the help to show default values.
  app.option_defaults()->always_capture_default();
  app.add_flag("--headless", o.headless, "Run without a window or sound, as fast as possible, then print a summary");
  app.add_option("--seconds", o.seconds, "End the run after this many seconds of game time")
      ->check(CLI::Validator(CheckPositiveSeconds, "SECONDS > 0"));
  // Held as text so that an empty string can mean "not given", which leaves the seed in RunOptions
  // as it was.
  std::string seed;
  app.add_option("--seed", seed, "Seed of the random source (reproduces a run)")
      ->check(CLI::Validator(CheckSeed, "INT >= 0"));
  app.add_option("--scene", o.scene, "Scene to start in (see the list below)");
  app.add_option("--data-dir", o.dataDir, "Folder of the game's data files")->check(CLI::ExistingDirectory);
  app.add_option("--save-dir", o.saveDir, "Folder for settings and local leaderboards");
  std::string size;
  app.add_option("--size", size, "Window size WIDTHxHEIGHT, for example 720x1280 for a phone held upright")
      ->check([](const std::string& v) -> std::string {
        // Reading one more character must fail, so "720x1280px" is refused while "720x1280" and
        // "720X1280" pass.
        int w = 0, h = 0;
        char x = 0, extra = 0;
        std::istringstream in(v);
        if (!(in >> w >> x >> h) || (x != 'x' && x != 'X') || (in >> extra) || w < 64 || h < 64 || w > 16384 ||
            h > 16384) {
          return "expected WIDTHxHEIGHT with both between 64 and 16384, got " + v;
        }
        return "";
      });
  // The option is kept so that --at can require it: --at without --screenshot is a parse error.
  CLI::Option* shot =
      app.add_option("--screenshot", o.screenshot, "Save the frame shown at --at seconds as a PNG, then exit");
  app.add_option("--at", o.screenshotAt, "Game time of the screenshot, in seconds (seconds of frames while the game is paused)")
      ->check(CLI::Validator(CheckNonNegativeSeconds, "SECONDS >= 0"))
      ->needs(shot);
  app.add_option("--watchdog", o.watchdog,
                 "A frame that takes longer than this many seconds of wall time is an error; one that does not "
                 "end stops the run (for headless runs and tests)")
      ->check(CLI::Validator(CheckPositiveSeconds, "SECONDS > 0"));
  std::string safeArea;
  app.add_option("--safe-area", safeArea,
                 "Keep the UI this many pixels in from the edges, TOP,RIGHT,BOTTOM,LEFT (a notched phone)")
      ->check([](const std::string& v) -> std::string {
        return ParseSafeArea(v) ? "" : "expected four whole numbers of pixels TOP,RIGHT,BOTTOM,LEFT, got " + v;
      });
  app.add_flag("--stats", o.stats, "Print frames per second, frame time, draw calls and triangles");
  app.add_flag("--gles", o.gles, "Use an OpenGL ES 3.0 context");
  app.add_flag("--debug", o.debug, "Write diagnostic log lines");
  app.add_flag("--announce-window", o.announceWindow,
               "Print a line with the window's id once its first frame is on the screen (for scripts that drive it)");
  app.add_option("--input", o.inputFile,
                 "Feed the run a script of timed input, or replay a recording (\"<seconds> tap NAME\", \"press X Y\", "
                 "\"release X Y\", \"key NAME\", \"back\"; # comments)");
  app.add_option("--record", o.recordFile, "Write what the player did to a file that --input replays");

  // Both vectors get their full size before any flag is added, because CLI11 keeps references to
  // their elements; growing them later would leave those references dangling. Index i ties an
  // entry to game.flags[i].
  std::vector<std::string> values(game.flags.size());
  std::vector<char> switches(game.flags.size(), 0);
  for (size_t i = 0; i < game.flags.size(); ++i) {
    const GameFlag& f = game.flags[i];
    if (f.isSwitch) {
      app.add_flag_callback(
          "--" + f.name, [&switches, i] { switches[i] = 1; }, f.help);
      continue;
    }
    CLI::Option* opt = app.add_option("--" + f.name, values[i], f.help);
    if (!f.choices.empty()) opt->check(CLI::IsMember(f.choices));
    if (f.integer) opt->check(IntegerIn(f.minValue, f.maxValue));
  }
  // Evaluated when help text is produced, not here, so the references it captures must stay valid
  // until the last call of app.help or app.exit.
  app.footer([&game, &scenes]() {
    std::string footer = "Scenes: " + Joined(scenes) + " (default " + game.defaultScene + ")";
    if (game.helpFooter) footer += "\n" + game.helpFooter();
    return footer;
  });

  // Returns a copy of result, including the options filled in so far; callers should go by the
  // exit code.
  auto fail = [&](const std::string& message) {
    std::cerr << "mirage-run: " << message << "\n\n" << app.help();
    result.exitCode = 2;
    return result;
  };
  // CallForHelp derives from ParseError, so it has to be caught first, or asking for help would be
  // reported as a mistake with exit code 2.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // app.exit prints the help, whose footer calls the game's helpFooter, so the data folder is
    // set before it.
    UseDataFolder(o);
    result.exitCode = app.exit(e);
    return result;
  } catch (const CLI::ParseError& e) {
    return fail(e.what());
  }
  // CheckSeed has already accepted this text, so stoull finds a number that fits and does not
  // throw. The safe area and size below rely on their validators in the same way.
  if (!seed.empty()) o.seed = std::stoull(seed);
  if (!safeArea.empty()) o.safeArea = ParseSafeArea(safeArea);
  if (!size.empty()) {
    char x = 0;
    std::istringstream in(size);
    in >> o.width >> x >> o.height;
  }
  // A switch that was given is stored as "1". Empty values are left out, so a name missing from
  // gameFlags means the flag was not given.
  for (size_t i = 0; i < game.flags.size(); ++i) {
    if (switches[i]) values[i] = "1";
    if (!values[i].empty()) o.gameFlags[game.flags[i].name] = values[i];
  }
  if (!o.scene.empty() && !scenes.empty() && std::find(scenes.begin(), scenes.end(), o.scene) == scenes.end()) {
    return fail("unknown scene \"" + o.scene + "\"; the scenes are " + Joined(scenes));
  }
  // Applies only when the run has a time limit. A screenshot exactly at the end is allowed:
  // --seconds 5 with --at 5 passes.
  if (!o.screenshot.empty() && o.seconds > 0 && o.screenshotAt > o.seconds) {
    std::ostringstream m;
    m << "--at " << o.screenshotAt << " is past the end of the run (--seconds " << o.seconds << ")";
    return fail(m.str());
  }
  // Loaded now, so that an unreadable script is reported like any other bad option before a run
  // starts.
  if (!o.inputFile.empty()) {
    try {
      o.inputScript = std::make_shared<InputScript>(InputScript::Load(o.inputFile));
    } catch (const Error& e) {
      return fail(std::string("--input ") + e.what());
    }
  }
  if (!o.recordFile.empty() && o.recordFile == o.inputFile) {
    return fail("--record " + o.recordFile + " would overwrite the --input file it replays");
  }
  UseDataFolder(o);
  if (game.checkOptions) {
    // An empty text means the game accepts the options; anything else ends the parse as a usage
    // error.
    if (std::string problem = game.checkOptions(o); !problem.empty()) return fail(problem);
  }
  return result;
}

}  // namespace mr
