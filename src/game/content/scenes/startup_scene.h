// The first scene, "Startup": it creates the managers that live for the whole run, shows the
// game's name while it waits for the localized texts, then changes to "Main" through the fade
// and the loading screen.
#pragma once

namespace mr {

class Engine;
struct PersistentManagerOptions;

/// The managers' options of a run: its --language, the debug switch.
PersistentManagerOptions LaunchManagerOptions();
/// The persistent managers unless they exist already (a scene started with --scene).
void EnsurePersistentManagers();

void RegisterStartupScene(Engine& engine);

}  // namespace mr
