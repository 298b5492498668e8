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
#include "game/content/scenes/screen_ui_camera.h"
#include "game/content/templates/car_templates.h"
#include "game/content/templates/map_templates.h"
#include "game/content/templates/police_car_template.h"
#include "game/level_play/path_find_scene_manager.h"
#include "game/map/level_map.h"
#include "game/map/level_map_generator.h"

namespace mr {
namespace {

constexpr float CAMERA_FIELD_OF_VIEW = 50.0f;
// Seen from above and a little behind the near edge, the whole map fills the screen.
constexpr float CAMERA_TILT = 62.0f;
constexpr float CAMERA_MARGIN = 1.2f;

constexpr float UI_HALF_HEIGHT = 5.0f;
const Vec3 UI_ORIGIN{0, 1000, 0};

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

void BuildHint() {
  CreateScreenUiCamera(UI_ORIGIN, UI_HALF_HEIGHT);

  GameObject* hint = GameObject::Create("Hint");
  hint->SetLayer(Layers::UI);
  hint->transform.SetPosition(UI_ORIGIN + Vec3(0, UI_HALF_HEIGHT - 0.45f, 5));
  auto* label = hint->AddComponent<TextLabel>();
  label->SetText("tap or click: new places for all cars    lines: the forecasting police cars' plans");
  label->SetFontSize(0.3f);
  label->SetColor(Color::FromHex(0xFFF6E6));
  GameObject* panel = GameObject::Create("HintPanel", &hint->transform);
  panel->SetLayer(Layers::UI);
  panel->transform.SetLocalPosition({0, 0, 0.02f});
  panel->transform.SetLocalScale({label->RenderedWidth() + 0.6f, 0.58f, 1});
  MaterialPtr back = Material::Create("PathFindHintPanel", Color::FromHex(0x2B2118, 0.6f), Shader::Unlit);
  back->SetBlendMode(BlendMode::Fade);
  panel->AddComponent<MeshRenderer>()->Set(MeshPrimitives::Quad(), back);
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
  manager->onLevelBuilt = [camera = Ref<Camera>(camera)](PathFindSceneManager& m) {
    if (LevelMap* map = m.levelMap.Get()) {
      DesertEnvironment::Create(*map);
      if (camera) FrameMap(*camera, *map);
    }
  };
  BuildHint();
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->IgnoreLayerCollision(Layers::UI, Layers::DEFAULT);
}

}  // namespace

void RegisterPathFindScene(Engine& engine) { engine.RegisterScene("PathFind", BuildPathFind); }

}  // namespace mr
