// Runs the game: sets up the data folder, the settings store and the random source, creates
// the engine with its systems, loads the first scene and drives frames, in a window or
// headless with a fixed clock. Ends with a one-line summary of the run.
#pragma once

#include <functional>
#include <string>

#include "engine/app/run_options.h"

namespace mr {

class Engine;

/// Runs until the game quits or the asked time has passed; returns the process exit status.
int RunGame(const RunOptions& options, const GameDefinition& game);

/// The folder for settings and leaderboards: --save-dir, $XDG_DATA_HOME/mirage-run or
/// ~/.local/share/mirage-run.
std::string ResolveSaveDir(const std::string& flag);

/// "summary: frames=F game_seconds=G wall_seconds=W errors=E" plus the scene's own pairs.
std::string SummaryLine(const Engine& engine, double wallSeconds);

}  // namespace mr
