#include "game/content/templates/police_car_template.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/sound_library.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"
#include "engine/render/layers.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/cars/wheel_controller.h"
#include "game/chase/police_car_controller.h"
#include "game/content/art/car_looks.h"
#include "game/content/art/ground_shadow.h"
#include "game/content/art/police_car_looks.h"
#include "game/content/art/turn_dust.h"
#include "game/content/templates/car_wheel.h"

namespace mr {
namespace {

// Wheels as the player's car has them.
constexpr float WHEEL_RADIUS = 0.17f;
constexpr float WHEEL_TRACK = 0.38f;  // half the distance between the left and right wheels
constexpr float WHEEL_BASE = 0.54f;   // distance of each axle from the middle
// The collider is a little smaller than the body that is drawn (as the player's is), so that a
// turn through a crossing walled in by buildings never grazes their corners.
constexpr Vec3 COLLIDER_SIZE{0.76f, 1.0f, 1.5f};

// Dust per second behind a rear wheel in a turn.
constexpr float DUST_TURNING = 36.0f;

MaterialPtr MarkMaterial() {
  static MaterialPtr material = Material::Create("PoliceMiniMapMark", Color::FromHex(0x1f4cff), Shader::Unlit);
  return material;
}

}  // namespace

Prefab PoliceCarTemplate() {
  return Prefab("PoliceCar", [] {
    GameObject* root = GameObject::Create("PoliceCar");
    root->SetTag("PoliceCar");
    root->AddComponent<PhysicsBody>()->SetFreezeRotation(true);
    auto* box = root->AddComponent<BoxCollider>();
    box->SetCenter({0, COLLIDER_SIZE.y / 2, 0});
    box->SetSize(COLLIDER_SIZE);

    auto* siren = root->AddComponent<AudioSource>();
    siren->SetClip(SoundLibrary::Get("siren"));
    siren->SetLoop(true);
    siren->SetVolume(PoliceCarTuning::SIREN_VOLUME);

    auto* car = root->AddComponent<PoliceCarController>();
    car->sirenAudioClips = {SoundLibrary::Get("siren")};
    car->carCrashAudioClip = SoundLibrary::Get("crash");
    car->chasingPathUpdateInterval = PoliceCarTuning::CHASING_PATH_UPDATE_INTERVAL;
    car->positionOffset = PoliceCarTuning::POSITION_OFFSET;
    car->STUCK_DECISION_INTERVAL = PoliceCarTuning::STUCK_DECISION_INTERVAL;
    car->defaultYPosition = 0;
    car->maxSteer = 28;
    car->maxBodyRoll = 5;
    car->carBody = AddPoliceCarBody(root->transform);

    GameObject* front = GameObject::Create("FrontEnd", &root->transform);
    front->transform.SetLocalPosition({0, 0.3f, COLLIDER_SIZE.z / 2});
    car->frontEnd = front;
    GroundShadow::Add(*root, COLLIDER_SIZE.x * 1.5f, COLLIDER_SIZE.z * 1.25f);
    // Front wheels first: they are the ones that steer.
    car->wheels = {AddCarWheel(*root, "WheelFrontLeft", {-WHEEL_TRACK, WHEEL_RADIUS, WHEEL_BASE}, WHEEL_RADIUS, 11),
                   AddCarWheel(*root, "WheelFrontRight", {WHEEL_TRACK, WHEEL_RADIUS, WHEEL_BASE}, WHEEL_RADIUS, 12),
                   AddCarWheel(*root, "WheelRearLeft", {-WHEEL_TRACK, WHEEL_RADIUS, -WHEEL_BASE}, WHEEL_RADIUS, 13),
                   AddCarWheel(*root, "WheelRearRight", {WHEEL_TRACK, WHEEL_RADIUS, -WHEEL_BASE}, WHEEL_RADIUS, 14)};
    auto* dust = root->AddComponent<TurnDust>();
    dust->car = car;
    dust->turningRate = DUST_TURNING;

    GameObject* mark = GameObject::Create("MiniMapMark", &root->transform);
    mark->SetLayer(Layers::MINI_MAP);
    mark->transform.SetLocalPosition({0, 4, 0});
    mark->transform.SetLocalScale({3.0f, 0.1f, 3.0f});
    mark->AddComponent<MeshRenderer>()->Set(MeshPrimitives::Cylinder(12), MarkMaterial());
    return root;
  });
}

}  // namespace mr
