/*
 * Gathers the scenes' own register functions into one call that takes the engine, and names the
 * scene a run falls back on. A new scene needs its header and its call added here.
 */
#include "game/content/scenes/scene_registry.h"

#include "engine/core/engine.h"
#include "game/content/scenes/desert_scene.h"
#include "game/content/scenes/drive_test_scene.h"
#include "game/content/scenes/loading_scene.h"
#include "game/content/scenes/main_scene.h"
#include "game/content/scenes/map_preview_scene.h"
#include "game/content/scenes/path_find_scene.h"
#include "game/content/scenes/startup_scene.h"
#include "game/content/scenes/turn_test_scene.h"
#include "game/content/scenes/tutorial_scene.h"
#include "game/content/scenes/ui_gallery_scene.h"

namespace mr {

void RegisterGameScenes(Engine& engine) {
  RegisterStartupScene(engine);
  RegisterLoadingScene(engine);
  RegisterMainScene(engine);
  RegisterDesertScene(engine);
  RegisterTutorialScene(engine);
  RegisterMapPreviewScene(engine);
  RegisterDriveTestScene(engine);
  RegisterTurnTestScene(engine);
  RegisterPathFindScene(engine);
  RegisterUiGalleryScene(engine);
}

// Must equal the name that RegisterStartupScene gives the engine, letter for letter.
const char* DefaultSceneName() { return "Startup"; }

}  // namespace mr
