// Mirage Run: parses the command line and hands the game's scenes to the runtime.
#include "engine/app/runtime.h"
#include "game/content/scenes/launch_checks.h"
#include "game/content/scenes/scene_registry.h"

// The process returns ParseCommandLine's exit code when there is one, otherwise whatever RunGame
// returns. The definition is filled in before either call, since both read it.
int main(int argc, char** argv) {
  mr::GameDefinition game;
  game.registerScenes = mr::RegisterGameScenes;
  game.defaultScene = mr::DefaultSceneName();
  // The fields are positional, so a flag that needs a later one must spell out those before it:
  // autoplay writes an empty list, false, 0 and 0 just to reach its final true.
  game.flags = {
      {"difficulty", "Difficulty of the run: easy, normal, hard or extreme", {"easy", "normal", "hard", "extreme"}},
      {"map", "Map file of the developer scenes DriveTest and MapPreview, for example DesertMap_01.csv", {}},
      {"police", "Number of police cars in the DriveTest scene", {}, true, 0, 8},
      {"language", "Language of the texts: en or ko (the default follows LANG / LC_ALL)", {"en", "ko"}},
      {"level", "Level the Desert scene's run starts at (as if the run had reached it)", {}, true, 1, 9999},
      {"autoplay",
       "The game plays itself through the same taps a player makes: the menu starts, the tutorial is followed, the "
       "levels are played as a good player would",
       {},
       false,
       0,
       0,
       true},
      {"autoturn",
       "Developer scenes turn by themselves: DriveTest in every turn zone (the hard car at its ideal distance; "
       "careless: early or late), TurnTest every 1.5 s",
       {"on", "off", "careless"}},
  };
  // Holding game by reference is sound because it lives on main's stack until RunGame has
  // returned.
  game.checkOptions = [&game](const mr::RunOptions& options) {
    return mr::CheckLaunchOptions(options, game.defaultScene);
  };
  game.helpFooter = mr::LaunchHelpFooter;
  mr::ParseResult parsed = mr::ParseCommandLine(argc, argv, game);
  // This tests whether a code is present, not its value, so an exit code of 0 also ends the
  // process here.
  if (parsed.exitCode) return *parsed.exitCode;
  return mr::RunGame(parsed.options, game);
}
