#include "game/content/scenes/drive_test_scene.h"

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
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
#include "game/content/scenes/screen_ui_camera.h"
#include "game/content/templates/car_templates.h"
#include "game/content/templates/map_templates.h"
#include "game/content/templates/police_car_template.h"
#include "game/level_play/drive_test_police.h"
#include "game/level_play/drive_test_scene_manager.h"
#include "game/map/level_map.h"
#include "game/map/level_map_generator.h"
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

// The screen UI: an orthographic camera far from the map that draws only the UI layer.
constexpr float UI_HALF_HEIGHT = 5.0f;
const Vec3 UI_ORIGIN{0, 1000, 0};
constexpr float UI_DEPTH = 5.0f;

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

MaterialPtr UiMaterial(const char* name, const Color& color) {
  MaterialPtr m = Material::Create(name, color, Shader::Unlit);
  m->SetBlendMode(BlendMode::Fade);
  return m;
}

GameObject* UiPart(const char* name, Transform* parent, const MeshPtr& mesh, const MaterialPtr& material,
                   const Vec3& position, const Vec3& scale, float roll = 0) {
  GameObject* part = GameObject::Create(name, parent);
  part->SetLayer(Layers::UI);
  part->transform.SetLocalPosition(position);
  part->transform.SetLocalRotation(Quat::Euler(0, 0, roll));
  part->transform.SetLocalScale(scale);
  part->AddComponent<MeshRenderer>()->Set(mesh, material);
  return part;
}

TurnButton* MakeTurnButton(const char* name, Transform* ui, const Vec3& position, bool left) {
  GameObject* root = GameObject::Create(name, ui);
  root->SetLayer(Layers::UI);
  root->transform.SetLocalPosition(position);
  auto* box = root->AddComponent<BoxCollider>();
  box->SetSize({1.8f, 1.8f, 0.2f});
  auto* button = root->AddComponent<TurnButton>();
  button->buttonName = name;
  button->enableColor = Color::FromHex(0xFFC21A, 0.95f);
  button->disableColor = Color::FromHex(0x5E5E62, 0.45f);
  GameObject* face = UiPart("Face", &root->transform, MeshPrimitives::Disc(32),
                            UiMaterial("TurnButtonFace", Color::White()), {0, 0, 0.02f}, {1.7f, 1.7f, 1});
  // A chevron pointing to the turn's side.
  MaterialPtr arrow = UiMaterial("TurnButtonArrow", Color::FromHex(0x1F1F24));
  float side = left ? -1.0f : 1.0f;
  UiPart("ArrowUpper", &root->transform, MeshPrimitives::Box(), arrow, {0.05f * side, 0.2f, 0}, {0.75f, 0.16f, 0.02f},
         -40 * side);
  UiPart("ArrowLower", &root->transform, MeshPrimitives::Box(), arrow, {0.05f * side, -0.2f, 0}, {0.75f, 0.16f, 0.02f},
         40 * side);
  button->enableStateObjects.emplace_back(face);
  button->materialNames.push_back("TurnButtonFace");
  return button;
}

MeshPtr SteeringWheelMesh() {
  static const MeshPtr mesh = [] {
    const Mesh& box = *MeshPrimitives::Box();
    MeshBuilder b;
    constexpr int SEGMENTS = 20;
    for (int i = 0; i < SEGMENTS; ++i) {
      float angle = 360.0f * static_cast<float>(i) / SEGMENTS;
      Quat q = Quat::Euler(0, 0, angle);
      b.Add(box, Mat4::TRS(q * Vec3(0, 0.9f, 0), q, {0.3f, 0.14f, 0.05f}), Color::White(), 0);
    }
    for (float angle : {90.0f, 270.0f, 180.0f}) {
      Quat q = Quat::Euler(0, 0, angle);
      b.Add(box, Mat4::TRS(q * Vec3(0, 0.45f, 0), q, {0.12f, 0.9f, 0.04f}), Color::White(), 0);
    }
    b.Add(*MeshPrimitives::Disc(16), Mat4::TRS({0, 0, -0.01f}, Quat::Identity(), {0.45f, 0.45f, 1}), Color::White(), 1);
    // A mark at the top, so that the wheel's turn reads at a glance.
    b.Add(box, Mat4::TRS({0, 0.9f, -0.01f}, Quat::Identity(), {0.16f, 0.16f, 0.06f}), Color::White(), 1);
    return b.Build("SteeringWheel");
  }();
  return mesh;
}

void BuildScreenUi(DriveTestSceneManager& manager) {
  CreateScreenUiCamera(UI_ORIGIN, UI_HALF_HEIGHT);

  GameObject* ui = GameObject::Create("ScreenUI");
  ui->SetLayer(Layers::UI);
  ui->transform.SetPosition(UI_ORIGIN + Vec3(0, 0, UI_DEPTH));
  float aspect = static_cast<float>(Device::ScreenWidth()) / static_cast<float>(std::max(1, Device::ScreenHeight()));
  float halfWidth = UI_HALF_HEIGHT * aspect;
  float low = -UI_HALF_HEIGHT + 1.35f;

  Ref<DriveTestSceneManager> scene(&manager);
  TurnButton* left = MakeTurnButton("LeftTurnButton", &ui->transform, {-halfWidth + 1.5f, low, 0}, true);
  left->callback = [scene] {
    if (scene) scene->LeftTurnClicked();
  };
  TurnButton* right = MakeTurnButton("RightTurnButton", &ui->transform, {halfWidth - 1.5f, low, 0}, false);
  right->callback = [scene] {
    if (scene) scene->RightTurnClicked();
  };
  manager.leftTurnButton = left;
  manager.rightTurnButton = right;

  GameObject* wheel = GameObject::Create("SteeringWheel", &ui->transform);
  wheel->SetLayer(Layers::UI);
  wheel->transform.SetLocalPosition({-halfWidth + 3.7f, low, 0});
  wheel->transform.SetLocalScale({0.8f, 0.8f, 1});
  auto* renderer = wheel->AddComponent<MeshRenderer>();
  renderer->SetMesh(SteeringWheelMesh());
  renderer->SetSharedMaterials({UiMaterial("SteeringWheelRim", Color::FromHex(0x2A2B30, 0.8f)),
                                UiMaterial("SteeringWheelHub", Color::FromHex(0xFF6414, 0.95f))});
  manager.steeringWheel = wheel;

  GameObject* hint = GameObject::Create("Hint", &ui->transform);
  hint->SetLayer(Layers::UI);
  hint->transform.SetLocalPosition({0, UI_HALF_HEIGHT - 0.45f, 0});
  auto* label = hint->AddComponent<TextLabel>();
  label->SetText("\u2190 \u2192  turn inside the yellow zone");
  label->SetFontSize(0.34f);
  label->SetColor(Color::FromHex(0xFFF6E6));
  UiPart("HintPanel", &hint->transform, MeshPrimitives::Quad(),
         UiMaterial("HintPanel", Color::FromHex(0x2B2118, 0.55f)), {0, 0, 0.02f},
         {label->RenderedWidth() + 0.6f, 0.62f, 1});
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
  manager->levelStartSec = 0.5f;
  manager->mapFile = LaunchOptions::Get("map", manager->mapFile);
  std::string difficulty = LaunchOptions::Get("difficulty", "easy");
  if (difficulty == "normal") {
    manager->difficulty = GameDifficulty::Normal;
  } else if (difficulty != "easy") {
    Log::Warning("DriveTest drives the easy-handling car, made for easy and normal; --difficulty " + difficulty +
                 " uses the normal preset");
    manager->difficulty = GameDifficulty::Normal;
  }
  manager->autoTurn = LaunchOptions::Get("autoturn", "off") == "on";
  // The police (--police N) are spawned by their own behaviour once the car is placed.
  auto* police = managerObject->AddComponent<DriveTestPolice>();
  police->policeCarTemplate = PoliceCarTemplate();
  police->policeCount = LaunchOptions::GetInt("police", 0);
  manager->onLevelBuilt = [camera = Ref<FollowCamera>(follow),
                           police = Ref<DriveTestPolice>(police)](DriveTestSceneManager& m) {
    if (LevelMap* map = m.levelMap.Get()) {
      DesertEnvironment::Create(*map);
      DesertEnvironment::CreateMiniMapCamera(*map, {0.77f, 0.72f, 0.21f, 0.26f});
    }
    if (camera) camera->target = m.playerCar.Get();
    if (police) police->Spawn(m);
  };
  BuildScreenUi(*manager);
  // The screen buttons' colliders must never meet the cars.
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->IgnoreLayerCollision(Layers::UI, Layers::DEFAULT);
}

}  // namespace

void RegisterDriveTestScene(Engine& engine) { engine.RegisterScene("DriveTest", BuildDriveTest); }

}  // namespace mr
