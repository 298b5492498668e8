// The scene "Loading": the screen shown between two scenes while the next one is built, with a
// title, a bar and the percentage built so far.
#pragma once

namespace mr {

class Engine;

void RegisterLoadingScene(Engine& engine);

}  // namespace mr
