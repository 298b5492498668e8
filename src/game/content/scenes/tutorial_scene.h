// The scene "Tutorial": the fixed tutorial map with the player's car, three police cars behind it,
// the key on its cell, the two "BestTurnTrigger" areas, the signs and the camera views the script
// visits, the level screen with only the left turn button ever enabled, the message box the
// script writes in, and the "Confirm" and "Complete" dialogs. With --autoplay a bot does what the
// script asks. The map and the desert round it are built in steps behind the loading screen.
#pragma once

namespace mr {

class Engine;

void RegisterTutorialScene(Engine& engine);

}  // namespace mr
