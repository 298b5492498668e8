// Mirage Run: parses the command line and hands the game's scenes to the runtime.
#include "engine/app/runtime.h"
#include "game/content/scenes/launch_checks.h"
#include "game/content/scenes/scene_registry.h"

int main(int argc, char** argv) {
  mr::GameDefinition game;
  game.registerScenes = mr::RegisterGameScenes;
  game.defaultScene = mr::DefaultSceneName();
  game.flags = {
      {"difficulty", "Difficulty of the run: easy, normal, hard or extreme", {"easy", "normal", "hard", "extreme"}},
      {"map", "Map file of the developer scenes DriveTest and MapPreview, for example DesertMap_01.csv", {}},
      {"police", "Number of police cars in the DriveTest scene", {}, true, 0, 8},
      {"autoturn",
       "Developer scenes turn by themselves: DriveTest in every turn zone, TurnTest every 1.5 s",
       {"on", "off"}},
  };
  game.checkOptions = [&game](const mr::RunOptions& options) {
    return mr::CheckLaunchOptions(options, game.defaultScene);
  };
  game.helpFooter = mr::LaunchHelpFooter;
  mr::ParseResult parsed = mr::ParseCommandLine(argc, argv, game);
  if (parsed.exitCode) return *parsed.exitCode;
  return mr::RunGame(parsed.options, game);
}
