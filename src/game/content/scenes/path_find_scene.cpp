#include "game/content/scenes/path_find_scene.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/render/layers.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_label.h"
#include "game/content/art/desert_environment.h"
#include "game/content/scenes/screen_ui.h"
#include "game/content/templates/car_templates.h"
#include "game/content/templates/map_templates.h"
#include "game/content/templates/police_car_template.h"
#include "game/core/persistent_managers.h"
#include "game/core/sound_manager.h"
#include "game/level_play/path_find_scene_manager.h"
#include "game/map/level_map.h"
#include "game/map/level_map_generator.h"
#include "game/ui/screen_layout.h"
#include "game/ui/screen_layout_host.h"

namespace mr {
namespace {

constexpr float CAMERA_FIELD_OF_VIEW = 50.0f;
// Seen from above and a little behind the near edge, the whole map fills the screen.
constexpr float CAMERA_TILT = 62.0f;
constexpr float CAMERA_MARGIN = 1.2f;

/// Aims the camera at the whole map once it exists.
void FrameMap(Camera& camera, const LevelMap& map) {
  float depth = static_cast<float>(map.mapSize.y) * map.mapCellUnit;
  float width = static_cast<float>(map.mapSize.x) * map.mapCellUnit;
  float aspect = static_cast<float>(Device::ScreenWidth()) / static_cast<float>(std::max(1, Device::ScreenHeight()));
  float halfFov = 0.5f * CAMERA_FIELD_OF_VIEW * DEG_TO_RAD;
  // Far enough that the map's depth (foreshortened) and its width both fit.
  float forDepth = 0.5f * depth * std::sin(CAMERA_TILT * DEG_TO_RAD) / std::tan(halfFov);
  float forWidth = 0.5f * width / (std::tan(halfFov) * aspect);
  float distance = CAMERA_MARGIN * std::max(forDepth, forWidth);
  Vec3 back = Quat::Euler(CAMERA_TILT, 0, 0) * Vec3::Forward();
  // Aimed a little towards the near edge, which perspective shows larger.
  Vec3 aim{0, 0, -0.06f * depth};
  Transform& t = camera.GetTransform();
  t.SetPosition(aim - back * distance);
  t.LookAt(aim);
}

/// The hint at the top of the screen, in two lines so that it fits a phone held upright.
ui::ScreenLayoutHost* BuildHint() {
  ScreenUi ui("PathFindScreen");
  GameObject* hint = ui.Hint("tap or click: new places for all cars\nlines: the forecasting police cars' plans", 0.3f);
  for (ScreenUi::Orientation o : {ScreenUi::Orientation::Landscape, ScreenUi::Orientation::Portrait}) {
    ui.Place(ui.Group(o, ScreenUi::Vertical::top, ScreenUi::Horizontal::center), hint);
  }
  ui.Layout()->Show(true);
  return ui.Host();
}

void BuildPathFind(Scene&) {
  GameObject* cameraObject = GameObject::Create("MainCamera");
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->SetFieldOfView(CAMERA_FIELD_OF_VIEW);
  camera->SetFarClipPlane(400);
  DesertEnvironment::SetUpWorldCamera(*camera);

  GameObject* generator = CreateMapGenerator();
  GameObject* managerObject = GameObject::Create("PathFindSceneManager");
  auto* manager = managerObject->AddComponent<PathFindSceneManager>();
  manager->mapGenerator = generator->GetComponent<LevelMapGenerator>();
  manager->playerCarTemplate = PlayerCarEasyTemplate();
  manager->policeCarTemplate = PoliceCarTemplate();
  ui::ScreenLayoutHost* host = BuildHint();
  manager->onLevelBuilt = [camera = Ref<Camera>(camera),
                           host = Ref<ui::ScreenLayoutHost>(host)](PathFindSceneManager& m) {
    LevelMap* map = m.levelMap.Get();
    if (!map) return;
    DesertEnvironment::Create(*map);
    if (camera) FrameMap(*camera, *map);
    // A turned or resized screen sees the whole map again.
    if (host) {
      host->LayoutApplied.Subscribe(camera.Get(), [camera, level = Ref<LevelMap>(map)] {
        if (camera && level) FrameMap(*camera, *level);
      });
    }
  };
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->IgnoreLayerCollision(Layers::UI, Layers::DEFAULT);
}

}  // namespace

void RegisterPathFindScene(Engine& engine) {
  engine.RegisterScene("PathFind", [](Scene& scene) {
    // Skids, crashes and clicks go through the sound manager; the scene may be the first.
    if (!SoundManager::instance) CreateSoundManager();
    BuildPathFind(scene);
  });
}

}  // namespace mr
