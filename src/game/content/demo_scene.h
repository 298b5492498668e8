// A small scene that shows the runtime working: objects moved by behaviours, a routine, a
// template spawned at runtime, an object that survives loads, and a scene change.
#pragma once

namespace mr {

class Engine;

void RegisterDemoScenes(Engine& engine);

}  // namespace mr
