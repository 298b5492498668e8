// The scene "Main", for now a stand-in for the menu that says so: the menu's backdrop (a map of
// the desert, built a few rows a frame behind the loading screen) toured by the camera rig,
// with the game's name, the menu music, and Escape to quit.
#pragma once

namespace mr {

class Engine;

void RegisterMainScene(Engine& engine);

}  // namespace mr
