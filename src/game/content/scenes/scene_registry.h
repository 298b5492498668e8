// Registers every scene of the game with the engine, by name.
#pragma once

namespace mr {

class Engine;

void RegisterGameScenes(Engine& engine);
/// The scene a run starts in when none is asked for.
const char* DefaultSceneName();

}  // namespace mr
