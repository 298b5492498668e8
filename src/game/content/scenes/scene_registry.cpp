#include "game/content/scenes/scene_registry.h"

#include "engine/core/engine.h"
#include "game/content/scenes/demo_scene.h"
#include "game/content/scenes/drive_test_scene.h"
#include "game/content/scenes/map_preview_scene.h"
#include "game/content/scenes/path_find_scene.h"
#include "game/content/scenes/turn_test_scene.h"

namespace mr {

void RegisterGameScenes(Engine& engine) {
  RegisterDemoScenes(engine);
  RegisterMapPreviewScene(engine);
  RegisterDriveTestScene(engine);
  RegisterTurnTestScene(engine);
  RegisterPathFindScene(engine);
}

const char* DefaultSceneName() { return "Demo"; }

}  // namespace mr
