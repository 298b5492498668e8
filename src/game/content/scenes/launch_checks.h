// The game's own checks of the command line, beyond what each flag checks alone: a map that the
// data folder does not have (or a name without ".csv"), and a developer flag given to a scene
// that does not read it. Also the maps that --help lists.
#pragma once

#include <string>
#include <vector>

#include "engine/app/run_options.h"

namespace mr {

/// The problem with the options, or "" when they are fine. The data folder must be set.
std::string CheckLaunchOptions(const RunOptions& options, const std::string& defaultScene);
/// The map files of the data folder: every ".csv" file but the level and bonus tables.
std::vector<std::string> MapFilesInDataFolder();
/// "Maps: DesertMap_01.csv, ..." for the end of --help.
std::string LaunchHelpFooter();

}  // namespace mr
