/*
 * Turns the parsed options into process-wide settings, picks the scene a run starts with and
 * formats the line it ends with. RunGame calls ApplyRunOptions before it creates the engine,
 * because the log, launch options, device and random source are set through static calls.
 * FindFirstScene needs the engine, and SummaryLine reads its counters once the frames are over.
 */
#include "engine/app/run_setup.h"

#include <cstdlib>
#include <iostream>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/device.h"
#include "engine/platform/launch_options.h"

namespace mr {

std::string ResolveSaveDir(const std::string& flag) {
  if (!flag.empty()) return flag;
  // A variable that is set but empty counts as unset. With neither variable usable, the folder is
  // relative to the working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/mirage-run";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/mirage-run";
  return "mirage-run-save";
}

std::string SummaryLine(const Engine& engine, double wallSeconds) {
  std::string line = "summary: frames=" + std::to_string(engine.FrameCount()) +
                     " game_seconds=" + Format::F(engine.GameTime(), 2) + " wall_seconds=" + Format::F(wallSeconds, 3) +
                     " errors=" + std::to_string(Log::ErrorCount());
  const std::vector<std::string>& history = engine.SceneHistory();
  if (!history.empty()) line += " scene=" + history.back();
  // A run through menu and then level ends in " scene=level scenes=menu>level"; a run with one
  // scene gets only the first pair.
  if (history.size() > 1) {
    std::string order;
    for (const std::string& name : history)
      order += (order.empty() ? "" : ">") + name;
    line += " scenes=" + order;
  }
  for (const auto& [key, value] : engine.SummaryValues())
    line += " " + key + "=" + value;
  return line;
}

uint64_t ApplyRunOptions(const RunOptions& options) {
  Log::SetDebugEnabled(options.debug);
  for (const auto& [name, value] : options.gameFlags)
    LaunchOptions::Set(name, value);
  // The scenes may ask whether a script plays (its bots then leave the taps to it).
  if (!options.inputFile.empty()) LaunchOptions::Set("input", options.inputFile);
  if (options.safeArea) Device::SetSafeArea(*options.safeArea);
  // Without a seed option the seed is 1, so plain runs repeat the same random sequence.
  uint64_t seed = options.seed ? *options.seed : 1;
  Random::Seed(seed);
  return seed;
}

bool FindFirstScene(Engine& engine, const RunOptions& options, const GameDefinition& game, std::string* scene) {
  // HasScene can only find what has been registered, so this comes first.
  game.registerScenes(engine);
  *scene = options.scene.empty() ? game.defaultScene : options.scene;
  if (engine.HasScene(*scene)) return true;
  std::string names;
  for (const std::string& n : engine.SceneNames())
    names += (names.empty() ? "" : ", ") + n;
  std::cerr << "mirage-run: unknown scene \"" << *scene << "\"; scenes: " << names << "\n";
  return false;
}

}  // namespace mr
