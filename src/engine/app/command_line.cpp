#include <CLI/CLI.hpp>
#include <iostream>
#include <sstream>

#include "engine/app/run_options.h"

namespace mr {
namespace {

/// "T,R,B,L" in whole pixels, each from 0 to 4096.
std::optional<SafeAreaInsets> ParseSafeArea(const std::string& text) {
  int values[4] = {0, 0, 0, 0};
  char comma = 0, extra = 0;
  std::istringstream in(text);
  for (int i = 0; i < 4; ++i) {
    if (!(in >> values[i]) || values[i] < 0 || values[i] > 4096) return std::nullopt;
    if (i < 3 && (!(in >> comma) || comma != ',')) return std::nullopt;
  }
  if (in >> extra) return std::nullopt;
  SafeAreaInsets insets;
  insets.top = static_cast<float>(values[0]);
  insets.right = static_cast<float>(values[1]);
  insets.bottom = static_cast<float>(values[2]);
  insets.left = static_cast<float>(values[3]);
  return insets;
}

}  // namespace

ParseResult ParseCommandLine(int argc, char** argv, const std::vector<GameFlag>& gameFlags) {
  ParseResult result;
  RunOptions& o = result.options;
  CLI::App app{"Mirage Run: a desert chase. Tap left or right at the crossings and outrun the police.", "mirage-run"};
  app.option_defaults()->always_capture_default();
  app.add_flag("--headless", o.headless, "Run without a window or sound, as fast as possible, then print a summary");
  app.add_option("--seconds", o.seconds, "End the run after this many seconds of game time")
      ->check(CLI::PositiveNumber);
  uint64_t seed = 0;
  CLI::Option* seedOption = app.add_option("--seed", seed, "Seed of the random source (reproduces a run)");
  app.add_option("--scene", o.scene, "Scene to start in");
  app.add_option("--data-dir", o.dataDir, "Folder of the game's data files")->check(CLI::ExistingDirectory);
  app.add_option("--save-dir", o.saveDir, "Folder for settings and local leaderboards");
  std::string size;
  app.add_option("--size", size, "Window size WIDTHxHEIGHT, for example 720x1280 for a phone held upright")
      ->check([](const std::string& v) -> std::string {
        int w = 0, h = 0;
        char x = 0, extra = 0;
        std::istringstream in(v);
        if (!(in >> w >> x >> h) || (x != 'x' && x != 'X') || (in >> extra) || w < 64 || h < 64 || w > 16384 ||
            h > 16384) {
          return "expected WIDTHxHEIGHT with both between 64 and 16384, got " + v;
        }
        return "";
      });
  CLI::Option* shot =
      app.add_option("--screenshot", o.screenshot, "Save the frame shown at --at seconds as a PNG, then exit");
  app.add_option("--at", o.screenshotAt, "Game time of the screenshot, in seconds")
      ->check(CLI::NonNegativeNumber)
      ->needs(shot);
  std::string safeArea;
  app.add_option("--safe-area", safeArea,
                 "Keep the UI this many pixels in from the edges, TOP,RIGHT,BOTTOM,LEFT (a notched phone)")
      ->check([](const std::string& v) -> std::string {
        return ParseSafeArea(v) ? "" : "expected four whole numbers of pixels TOP,RIGHT,BOTTOM,LEFT, got " + v;
      });
  app.add_flag("--stats", o.stats, "Print frames per second, frame time, draw calls and triangles");
  app.add_flag("--gles", o.gles, "Use an OpenGL ES 3.0 context");
  app.add_flag("--debug", o.debug, "Write diagnostic log lines");

  std::vector<std::string> values(gameFlags.size());
  for (size_t i = 0; i < gameFlags.size(); ++i) {
    const GameFlag& f = gameFlags[i];
    CLI::Option* opt = app.add_option("--" + f.name, values[i], f.help);
    if (!f.choices.empty()) opt->check(CLI::IsMember(f.choices));
    if (f.integer) opt->check(CLI::Range(f.minValue, f.maxValue));
  }

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    result.exitCode = app.exit(e);
    return result;
  } catch (const CLI::ParseError& e) {
    std::cerr << "mirage-run: " << e.what() << "\n\n" << app.help();
    result.exitCode = 2;
    return result;
  }
  if (seedOption->count() > 0) o.seed = seed;
  if (!safeArea.empty()) o.safeArea = ParseSafeArea(safeArea);
  if (!size.empty()) {
    char x = 0;
    std::istringstream in(size);
    in >> o.width >> x >> o.height;
  }
  for (size_t i = 0; i < gameFlags.size(); ++i) {
    if (!values[i].empty()) o.gameFlags[gameFlags[i].name] = values[i];
  }
  return result;
}

}  // namespace mr
