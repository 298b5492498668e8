#include "game/content/templates/car_templates.h"

#include <string>

#include "engine/audio/sound_library.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"
#include "engine/render/layers.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/cars/collision_detector.h"
#include "game/cars/player_car_controller_easy.h"
#include "game/cars/player_car_controller_hard.h"
#include "game/cars/turn_test_controller.h"
#include "game/cars/wheel_controller.h"
#include "game/content/art/car_looks.h"
#include "game/content/art/ground_shadow.h"
#include "game/content/art/turn_dust.h"
#include "game/content/templates/car_wheel.h"
#include "game/level_play/camera_position.h"

namespace mr {
namespace {

// Template values shared by the cars.
constexpr float DEFAULT_Y_POSITION = 0.0f;  // the car's origin is on the road surface
constexpr float MAX_STEER = 30.0f;
constexpr float MAX_BODY_ROLL = 6.0f;
constexpr float STUCK_DECISION_INTERVAL = 1.0f;
constexpr float DEFAULT_MAX_SPEED = 3.0f;  // the level's preset replaces it

constexpr float WHEEL_RADIUS = 0.17f;
constexpr float WHEEL_TRACK = 0.37f;  // half the distance between left and right wheels
constexpr float WHEEL_BASE = 0.49f;   // distance of each axle from the middle
constexpr float BODY_CLEARANCE = 0.05f;
// Dust per second behind a rear wheel in a drift.
constexpr float DUST_DRIFTING = 40.0f;

// The opening shot of a level: low in front of the car, looking back at it, held for a moment
// before the camera glides up to the chase view.
// It stays over the road (half a cell either side of the car's line), clear of the buildings.
constexpr Vec3 INTRO_VIEW_PLACE{0.6f, 1.4f, 3.4f};
constexpr Vec3 INTRO_VIEW_ANGLES{15, 191, 0};
constexpr float INTRO_VIEW_HOLD = 0.45f;
constexpr float INTRO_VIEW_GLIDE = 1.0f;

/// Everything a car has besides its controller's kind.
void BuildCar(GameObject& root, CarController& controller, PlayerCarLook look) {
  auto* collider = root.AddComponent<BoxCollider>();
  collider->SetCenter({0, CAR_HEIGHT / 2, 0});
  collider->SetSize({CAR_WIDTH, CAR_HEIGHT, CAR_LENGTH});
  root.AddComponent<PhysicsBody>()->SetFreezeRotation(true);

  controller.defaultYPosition = DEFAULT_Y_POSITION;
  controller.maxSpeed = DEFAULT_MAX_SPEED;
  controller.maxSteer = MAX_STEER;
  controller.maxBodyRoll = MAX_BODY_ROLL;
  controller.STUCK_DECISION_INTERVAL = STUCK_DECISION_INTERVAL;

  GameObject* body = GameObject::Create("Body", &root.transform);
  body->transform.SetLocalPosition({0, BODY_CLEARANCE, 0});
  AddPlayerCarBodyLook(*body, look);
  controller.carBody = body;

  GameObject* front = GameObject::Create("FrontEnd", &root.transform);
  front->transform.SetLocalPosition({0, CAR_HEIGHT / 2, CAR_LENGTH / 2});
  controller.frontEnd = front;
  GroundShadow::Add(root, CAR_WIDTH * 1.5f, CAR_LENGTH * 1.25f);

  // Front wheels first: they steer.
  controller.wheels = {AddCarWheel(root, "Wheel_FrontLeft", {-WHEEL_TRACK, WHEEL_RADIUS, WHEEL_BASE}, WHEEL_RADIUS, 1),
                       AddCarWheel(root, "Wheel_FrontRight", {WHEEL_TRACK, WHEEL_RADIUS, WHEEL_BASE}, WHEEL_RADIUS, 2),
                       AddCarWheel(root, "Wheel_RearLeft", {-WHEEL_TRACK, WHEEL_RADIUS, -WHEEL_BASE}, WHEEL_RADIUS, 3),
                       AddCarWheel(root, "Wheel_RearRight", {WHEEL_TRACK, WHEEL_RADIUS, -WHEEL_BASE}, WHEEL_RADIUS, 4)};

  auto* dust = root.AddComponent<TurnDust>();
  dust->car = &controller;
  dust->turningRate = DUST_DRIFTING;
  root.AddComponent<CollisionDetector>();
}

/// The player's car with the controller of its handling: tag "Player", the skid sound, and its
/// mark on the mini map.
template <typename Controller>
Prefab PlayerCarTemplate(const char* name, PlayerCarLook look) {
  return Prefab(name, [name, look] {
    GameObject* root = GameObject::Create(name);
    root->SetTag("Player");
    auto* controller = root->AddComponent<Controller>();
    BuildCar(*root, *controller, look);
    controller->tireSkidAudioClip = SoundLibrary::Get("skid");
    // The player's own dot on the mini map: bigger and brighter than the police marks.
    static MaterialPtr markMaterial = Material::Create("PlayerMiniMapMark", Color::FromHex(0xFF7A1A), Shader::Unlit);
    GameObject* mark = GameObject::Create("MiniMapMark", &root->transform);
    mark->SetLayer(Layers::MINI_MAP);
    mark->transform.SetLocalPosition({0, 4.5f, 0});
    mark->transform.SetLocalScale({4.0f, 0.1f, 4.0f});
    mark->AddComponent<MeshRenderer>()->Set(MeshPrimitives::Cylinder(12), markMaterial);
    // The level's camera starts here (the level scenes take every camera position under the car).
    GameObject* intro = GameObject::Create("IntroCamPos", &root->transform);
    intro->transform.SetLocalPosition(INTRO_VIEW_PLACE);
    intro->transform.SetLocalRotation(Quat::Euler(INTRO_VIEW_ANGLES.x, INTRO_VIEW_ANGLES.y, INTRO_VIEW_ANGLES.z));
    auto* view = intro->AddComponent<CameraPosition>();
    view->stayingTime = INTRO_VIEW_HOLD;
    view->switchMethodToNext = CameraSwitchMethod::Lerp;
    view->switchDuration = INTRO_VIEW_GLIDE;
    view->nearClipPlane = 0.2f;
    return root;
  });
}

}  // namespace

Prefab PlayerCarEasyTemplate() {
  return PlayerCarTemplate<PlayerCarController_Easy>("PlayerCar_Easy", PlayerCarLook::Easy);
}

Prefab PlayerCarHardTemplate() {
  return PlayerCarTemplate<PlayerCarController_Hard>("PlayerCar_Hard", PlayerCarLook::Hard);
}

Prefab TurnTestCarTemplate(PlayerCarLook look) {
  return Prefab("TurnTestCar", [look] {
    GameObject* root = GameObject::Create("TurnTestCar");
    auto* controller = root->AddComponent<TurnTestController>();
    BuildCar(*root, *controller, look);
    return root;
  });
}

}  // namespace mr
