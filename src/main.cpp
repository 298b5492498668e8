// Mirage Run: parses the command line and hands the game's scenes to the runtime.
#include "engine/app/runtime.h"
#include "game/content/scenes/scene_registry.h"

int main(int argc, char** argv) {
  mr::GameDefinition game;
  game.registerScenes = mr::RegisterGameScenes;
  game.defaultScene = mr::DefaultSceneName();
  game.flags = {
      {"difficulty", "Difficulty of the run: easy, normal, hard or extreme", {"easy", "normal", "hard", "extreme"}},
      {"map", "Map file for the developer scenes, for example DesertMap_01.csv", {}},
      {"police", "Number of police cars in the DriveTest scene", {}, true, 0, 8},
      {"autoturn",
       "Developer scenes turn by themselves: DriveTest in every turn zone, TurnTest every 1.5 s",
       {"on", "off"}},
  };
  mr::ParseResult parsed = mr::ParseCommandLine(argc, argv, game.flags);
  if (parsed.exitCode) return *parsed.exitCode;
  return mr::RunGame(parsed.options, game);
}
