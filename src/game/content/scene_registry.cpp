/*
 * Gathers the registration of the game's scenes in one call and names the default one.
 */
#include "game/content/scene_registry.h"

#include "engine/core/engine.h"
#include "game/content/demo_scene.h"
#include "game/content/map_preview_scene.h"
#include "game/content/drive_test_scene.h"
#include "game/content/path_find_scene.h"
#include "game/content/turn_test_scene.h"

namespace mr {

void RegisterGameScenes(Engine& engine) {
  RegisterDemoScenes(engine);
  RegisterMapPreviewScene(engine);
  RegisterDriveTestScene(engine);
  RegisterTurnTestScene(engine);
  RegisterPathFindScene(engine);
}

// Must stay a registered name; "Demo" comes from RegisterDemoScenes.
const char* DefaultSceneName() { return "Demo"; }

}  // namespace mr
