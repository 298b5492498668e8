// The scene "Desert", where the game is played: a level on one of the desert maps, its screen in
// both orientations, its dialogs, the level's music and the chase camera; with --autoplay a bot
// plays it. The map, the desert round it and the music are built in steps behind the loading
// screen.
#pragma once

namespace mr {

class Engine;

void RegisterDesertScene(Engine& engine);

}  // namespace mr
