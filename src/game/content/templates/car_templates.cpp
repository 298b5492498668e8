#include "game/content/templates/car_templates.h"

#include <string>

#include "engine/audio/audio_source.h"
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
#include "game/cars/turn_test_controller.h"
#include "game/cars/wheel_controller.h"
#include "game/content/art/car_looks.h"
#include "game/content/art/turn_dust.h"
#include "game/content/templates/car_wheel.h"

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

/// Everything a car has besides its controller's kind.
void BuildCar(GameObject& root, CarController& controller) {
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
  AddPlayerCarBodyLook(*body);
  controller.carBody = body;

  GameObject* front = GameObject::Create("FrontEnd", &root.transform);
  front->transform.SetLocalPosition({0, CAR_HEIGHT / 2, CAR_LENGTH / 2});
  controller.frontEnd = front;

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

}  // namespace

Prefab PlayerCarEasyTemplate() {
  return Prefab("PlayerCar_Easy", [] {
    GameObject* root = GameObject::Create("PlayerCar_Easy");
    root->SetTag("Player");
    auto* controller = root->AddComponent<PlayerCarController_Easy>();
    BuildCar(*root, *controller);
    auto* source = root->AddComponent<AudioSource>();
    source->SetVolume(0.7f);
    controller->tireSkidAudioClip = SoundLibrary::Get("skid");
    // The player's own dot on the mini map: bigger and brighter than the police marks.
    static MaterialPtr markMaterial = Material::Create("PlayerMiniMapMark", Color::FromHex(0xFF7A1A), Shader::Unlit);
    GameObject* mark = GameObject::Create("MiniMapMark", &root->transform);
    mark->SetLayer(Layers::MINI_MAP);
    mark->transform.SetLocalPosition({0, 4.5f, 0});
    mark->transform.SetLocalScale({4.0f, 0.1f, 4.0f});
    mark->AddComponent<MeshRenderer>()->Set(MeshPrimitives::Cylinder(12), markMaterial);
    return root;
  });
}

Prefab TurnTestCarTemplate() {
  return Prefab("TurnTestCar", [] {
    GameObject* root = GameObject::Create("TurnTestCar");
    auto* controller = root->AddComponent<TurnTestController>();
    BuildCar(*root, *controller);
    return root;
  });
}

}  // namespace mr
