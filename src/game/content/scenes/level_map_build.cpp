/*
 * Queues four build steps on a scene: the music, the map file, the map's generation, and the
 * desert with the mini map's camera. The steps hand the config and the map on through a shared
 * Build, so their order matters. When loading yields no config, generation returns early, and the
 * last step finds no map and does nothing either.
 */
#include "game/content/scenes/level_map_build.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "game/content/art/desert_environment.h"
#include "game/content/art/look_variation.h"
#include "game/content/scenes/screen_ui.h"
#include "game/level_play/level_scene_manager.h"
#include "game/map/level_map.h"
#include "game/map/level_map_generator.h"
#include "game/map/level_map_loader.h"

namespace mr {

void AddLevelMapBuildSteps(Scene& scene, const Ref<LevelSceneManager>& level, const Ref<MiniMapFrame>& miniMap,
                           LevelMapBuild steps) {
  struct Build {
    std::shared_ptr<LevelMapConfig> config;
    Ref<LevelMap> map;
  };
  auto build = std::make_shared<Build>();
  // The steps run after this function's by-value parameter is gone, so they share ownership of the
  // callbacks.
  auto given = std::make_shared<LevelMapBuild>(std::move(steps));
  scene.AddBuildStep(1, [given] {
    if (given->loadMusic) given->loadMusic();
  });
  scene.AddBuildStep(1, [level, build, given] {
    if (!level || !level->mapGenerator) return;
    LevelMapLoader* loader = level->mapGenerator->GetGameObject()->GetComponent<LevelMapLoader>();
    if (!loader) return;
    // mapFile is called here and not when the steps are queued, so a level chosen in between still
    // counts. It is called without a test, so it must be set, unlike loadMusic and built.
    build->config = std::make_shared<LevelMapConfig>(loader->LoadLevelMap(given->mapFile()));
  });
  scene.AddBuildStep(5, [level, build] {
    if (!level || !build->config || !Scene::Building()) return;
    build->map = level->mapGenerator->GenerateLevelMapInSteps(build->config, *Scene::Building(), 1);
    level->levelMap = build->map.Get();
  });
  scene.AddBuildStep(1, [build, miniMap, given] {
    LevelMap* map = build->map.Get();
    if (!map) return;
    GameObject* desert = DesertEnvironment::Create(*map);
    if (Scene* building = Scene::Building()) LookVariation::ApplyIn(*building);
    Camera* mini = DesertEnvironment::CreateMiniMapCamera(*map, {0, 0, 0.2f, 0.2f});
    mini->GetGameObject()->SetTag("MiniMapCamera");
    if (MiniMapFrame* frame = miniMap.Get()) {
      frame->miniMapCamera = mini;
      // Width over height, divided as floats: a map of 30 by 20 gives 1.5.
      frame->SetAspect(static_cast<float>(map->mapSize.x) / static_cast<float>(map->mapSize.y));
    }
    if (given->built && desert) given->built(*map, *desert);
  });
}

}  // namespace mr
