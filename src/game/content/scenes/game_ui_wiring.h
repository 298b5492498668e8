// What the controls of the game's own screens are handed: the game manager's one input blocker
// (a click clip anywhere locks every control) and the UI's sound through the sound manager,
// which obeys the player's sound switch.
#pragma once

#include "game/content/templates/ui_widgets.h"

namespace mr {

class GameManager;

/// The wiring of the game's persistent managers: game's input blocker (none without a game
/// manager; the instance when game is none), and the sound of whatever sound manager there is
/// when a sound plays.
UiWiring GameUiWiring(GameManager* game = nullptr);

}  // namespace mr
