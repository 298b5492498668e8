#include "game/content/scenes/drive_test_scene.h"

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/device.h"
#include "engine/platform/launch_options.h"
#include "engine/render/camera.h"
#include "engine/render/layers.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_label.h"
#include "game/cars/car_controller.h"
#include "game/cars/player_car_controller.h"
#include "game/content/art/desert_environment.h"
#include "game/content/art/hud_meshes.h"
#include "game/content/scenes/difficulty_option.h"
#include "game/content/scenes/screen_ui.h"
#include "game/content/templates/car_templates.h"
#include "game/content/templates/map_templates.h"
#include "game/content/templates/police_car_template.h"
#include "game/content/templates/turn_button_template.h"
#include "game/core/persistent_managers.h"
#include "game/core/sound_manager.h"
#include "game/level_play/drive_test_police.h"
#include "game/level_play/drive_test_scene_manager.h"
#include "game/map/level_map.h"
#include "game/map/level_map_generator.h"
#include "game/ui/linear_layout.h"
#include "game/ui/screen_layout.h"
#include "game/ui/turn_button.h"

namespace mr {
namespace {

// The follow camera: how far behind and above the car it rides, and how quickly it follows.
constexpr float CAMERA_DISTANCE = 4.0f;
constexpr float CAMERA_HEIGHT = 7.2f;
constexpr float CAMERA_LOOK_AHEAD = 2.4f;
constexpr float CAMERA_FIELD_OF_VIEW = 55.0f;
constexpr float CAMERA_POSITION_RATE = 5.0f;  // per second, exponential
constexpr float CAMERA_HEADING_RATE = 2.6f;

// The screen UI, in units of a tenth of the screen's shorter side.
constexpr float MINI_MAP_HEIGHT = 2.6f;
constexpr float WHEEL_SCALE = 0.8f;

/// Rides behind and above the car, turning with its path rather than its nose, so that a drift
/// shows the car sliding at an angle.
class FollowCamera : public Behaviour {
 public:
  Ref<CarController> target;

  void LateUpdate() override {
    CarController* car = target.Get();
    if (!car) return;
    Vec3 position = car->GetTransform().Position();
    float dt = Time::DeltaTime();
    Vec3 travel = Flat(position - lastPosition);
    lastPosition = position;
    Vec3 wanted = (dt > 0 && travel.Magnitude() > 0.2f * dt) ? travel.Normalized() : Flat(car->movingDirection);
    if (wanted.SqrMagnitude() < 0.5f) wanted = Flat(car->GetTransform().Forward());
    if (!placed) {
      heading = wanted;
    } else {
      heading = Vec3::Lerp(heading, wanted, 1 - std::exp(-CAMERA_HEADING_RATE * dt)).Normalized();
    }
    Vec3 eye = position - heading * CAMERA_DISTANCE + Vec3(0, CAMERA_HEIGHT, 0);
    Transform& t = GetTransform();
    t.SetPosition(placed ? Vec3::Lerp(t.Position(), eye, 1 - std::exp(-CAMERA_POSITION_RATE * dt)) : eye);
    t.LookAt(position + heading * CAMERA_LOOK_AHEAD + Vec3(0, 0.3f, 0));
    placed = true;
  }

 private:
  static Vec3 Flat(const Vec3& v) { return Vec3(v.x, 0, v.z).Normalized(); }
  Vec3 lastPosition;
  Vec3 heading = Vec3::Forward();
  bool placed = false;
};

/// The hint at the top, the mini map at the top right, the turn buttons in the bottom corners and
/// the steering wheel beside the left one when held wide, between them at the bottom when upright.
MiniMapFrame* BuildScreenUi(DriveTestSceneManager& manager) {
  ScreenUi ui("DriveTestScreen");
  using O = ScreenUi::Orientation;
  using V = ScreenUi::Vertical;
  using H = ScreenUi::Horizontal;

  Ref<DriveTestSceneManager> scene(&manager);
  ui::TurnButton* left = CreateTurnButton("LeftTurnButton", &ui.Screen()->transform, true);
  left->callback = [scene] {
    if (scene) scene->LeftTurnClicked();
  };
  ui::TurnButton* right = CreateTurnButton("RightTurnButton", &ui.Screen()->transform, false);
  right->callback = [scene] {
    if (scene) scene->RightTurnClicked();
  };
  manager.leftTurnButton = left;
  manager.rightTurnButton = right;

  GameObject* wheel = ui.Object("SteeringWheel");
  auto* renderer = wheel->AddComponent<MeshRenderer>();
  renderer->SetMesh(HudMeshes::SteeringWheel());
  renderer->SetSharedMaterials({UiMaterial("SteeringWheelRim", Color::FromHex(0x2A2B30, 0.8f)),
                                UiMaterial("SteeringWheelHub", Color::FromHex(0xFF6414, 0.95f))});
  manager.steeringWheel = wheel;

  GameObject* hint = ui.Hint(IsHardHandling(manager.difficulty) ? "\u2190 \u2192  time your tap at the crossing"
                                                                : "\u2190 \u2192  turn inside the yellow zone",
                             0.34f);
  MiniMapFrame* miniMap = MiniMapFrame::Create(ui, "MiniMap", MINI_MAP_HEIGHT);

  // Held wide.
  ui.Place(ui.Group(O::Landscape, V::top, H::center), hint);
  ui.Place(ui.Group(O::Landscape, V::top, H::right), miniMap->GetGameObject());
  ui::LinearLayout* lowerLeft = ui.Group(O::Landscape, V::bottom, H::left);
  ui.Place(lowerLeft, left->GetGameObject());
  ui.Place(lowerLeft, wheel, WHEEL_SCALE, 24);
  ui.Place(ui.Group(O::Landscape, V::bottom, H::right), right->GetGameObject());
  // Held upright: the mini map under the hint, the wheel between the buttons.
  ui::LayoutManager* top = ui.Root(O::Portrait, V::top);
  ui.Place(ui.Row(top, H::center), hint);
  ui.Place(ui.Row(top, H::right), miniMap->GetGameObject());
  ui.Place(ui.Group(O::Portrait, V::bottom, H::left), left->GetGameObject());
  ui.Place(ui.Group(O::Portrait, V::bottom, H::center), wheel, WHEEL_SCALE);
  ui.Place(ui.Group(O::Portrait, V::bottom, H::right), right->GetGameObject());

  ui.Layout()->Show(true);
  return miniMap;
}

void BuildDriveTest(Scene&) {
  GameObject* cameraObject = GameObject::Create("MainCamera");
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->SetFieldOfView(CAMERA_FIELD_OF_VIEW);
  DesertEnvironment::SetUpWorldCamera(*camera);
  auto* follow = cameraObject->AddComponent<FollowCamera>();

  GameObject* generator = CreateMapGenerator();
  GameObject* managerObject = GameObject::Create("DriveTestManager");
  auto* manager = managerObject->AddComponent<DriveTestSceneManager>();
  manager->mapGenerator = generator->GetComponent<LevelMapGenerator>();
  manager->carTemplate_Easy = PlayerCarEasyTemplate();
  manager->carTemplate_Hard = PlayerCarHardTemplate();
  manager->levelStartSec = 0.5f;
  manager->mapFile = LaunchOptions::Get("map", manager->mapFile);
  manager->difficulty = DifficultyOption();
  std::string autoTurn = LaunchOptions::Get("autoturn", "off");
  manager->autoTurn = autoTurn != "off";
  if (autoTurn == "careless") manager->hardAutoTurn.BeCareless();
  // The police (--police N) are spawned by their own behaviour once the car is placed.
  auto* police = managerObject->AddComponent<DriveTestPolice>();
  police->policeCarTemplate = PoliceCarTemplate();
  police->policeCount = LaunchOptions::GetInt("police", 0);
  MiniMapFrame* frame = BuildScreenUi(*manager);
  manager->onLevelBuilt = [camera = Ref<FollowCamera>(follow), police = Ref<DriveTestPolice>(police),
                           frame = Ref<MiniMapFrame>(frame)](DriveTestSceneManager& m) {
    if (LevelMap* map = m.levelMap.Get()) {
      DesertEnvironment::Create(*map);
      if (MiniMapFrame* f = frame.Get()) f->Show(*map);
    }
    if (camera) camera->target = m.playerCar.Get();
    if (police) police->Spawn(m);
  };
  // The screen buttons' colliders must never meet the cars.
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->IgnoreLayerCollision(Layers::UI, Layers::DEFAULT);
}

}  // namespace

void RegisterDriveTestScene(Engine& engine) {
  engine.RegisterScene("DriveTest", [](Scene& scene) {
    // Skids, crashes and clicks go through the sound manager; the scene may be the first.
    if (!SoundManager::instance) CreateSoundManager();
    BuildDriveTest(scene);
  });
}

}  // namespace mr
