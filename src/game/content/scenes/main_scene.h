// The scene "Main", the menu: the backdrop (a map of the desert, built a few rows a frame behind
// the loading screen, toured slowly by the camera rig under a turning sun), the game's name, the
// coin purse, the music and sound switches, the settings and the information, the difficulty
// choice, the engine-start button, the tutorial and the leaderboards, with the menu's dialogs,
// the ad banner and the leaderboard screen over it. Scripts and tests tap its buttons by name:
// "Start", "Tutorial", "LeaderBoard", "Config", "Information", "Music", "Sound", "Easy",
// "Normal", "Hard", "Extreme".
#pragma once

namespace mr {

class Engine;

void RegisterMainScene(Engine& engine);

}  // namespace mr
