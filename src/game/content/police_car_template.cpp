#include "game/content/police_car_template.h"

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
#include "game/cars/wheel_controller.h"
#include "game/chase/police_car_controller.h"
#include "game/content/police_car_looks.h"

namespace mr {
namespace {

constexpr float WHEEL_DIAMETER = 0.38f;
constexpr float WHEEL_WIDTH = 0.16f;
constexpr float WHEEL_TRACK = 0.43f;  // half the distance between the left and right wheels
constexpr float WHEEL_BASE = 0.56f;   // half the distance between the front and rear axles
// The collider is a little smaller than the body that is drawn (as the player's is), so that a
// turn through a crossing walled in by buildings never grazes their corners.
constexpr Vec3 COLLIDER_SIZE{0.76f, 1.0f, 1.5f};

MaterialPtr TyreMaterial() {
  static MaterialPtr material = Material::Create("PoliceTyre", Color::FromHex(0x1b1b1d));
  return material;
}

MaterialPtr MarkMaterial() {
  static MaterialPtr material = [] {
    MaterialPtr m = Material::Create("PoliceMiniMapMark", Color::FromHex(0x1f4cff), Shader::Unlit);
    return m;
  }();
  return material;
}

WheelController* AddWheel(GameObject& car, const char* name, float x, float z, bool dusty) {
  GameObject* holder = GameObject::Create(name, &car.transform);
  holder->transform.SetLocalPosition({x, WHEEL_DIAMETER / 2, z});
  auto* wheel = holder->AddComponent<WheelController>();
  // The tyre spins about its own x axis (the axle): a cylinder laid on its side.
  GameObject* spin = GameObject::Create("Wheel", &holder->transform);
  GameObject* tyre = GameObject::Create("Tyre", &spin->transform);
  tyre->transform.SetLocalRotation(Quat::Euler(0, 0, 90));
  tyre->transform.SetLocalScale({WHEEL_DIAMETER, WHEEL_WIDTH, WHEEL_DIAMETER});
  tyre->AddComponent<MeshRenderer>()->Set(MeshPrimitives::Cylinder(10), TyreMaterial());
  wheel->wheelObject = spin;
  if (dusty) {
    GameObject* dust = GameObject::Create("Dust", &holder->transform);
    dust->transform.SetLocalPosition({0, -WHEEL_DIAMETER / 2 + 0.05f, -0.15f});
    // Up is back and a little up: the dust is thrown behind the wheel.
    dust->transform.SetLocalRotation(Quat::Euler(-60, 0, 0));
    auto* particles = dust->AddComponent<ParticleSystem>();
    particles->emissionRate = 14;
    particles->lifetime = 0.9f;
    particles->startSize = 0.25f;
    particles->endSize = 0.9f;
    particles->startSpeed = 0.8f;
    particles->coneAngle = 25;
    particles->maxParticles = 40;
    wheel->wheelDustParticleSystem = particles;
  }
  return wheel;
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
    GameObject* crash = GameObject::Create("CrashSound", &root->transform);
    crash->AddComponent<AudioSource>();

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
    // Front wheels first: they are the ones that steer.
    car->wheels = {AddWheel(*root, "WheelFrontLeft", -WHEEL_TRACK, WHEEL_BASE, false),
                   AddWheel(*root, "WheelFrontRight", WHEEL_TRACK, WHEEL_BASE, false),
                   AddWheel(*root, "WheelRearLeft", -WHEEL_TRACK, -WHEEL_BASE, true),
                   AddWheel(*root, "WheelRearRight", WHEEL_TRACK, -WHEEL_BASE, true)};

    GameObject* mark = GameObject::Create("MiniMapMark", &root->transform);
    mark->SetLayer(Layers::MINI_MAP);
    mark->transform.SetLocalPosition({0, 4, 0});
    mark->transform.SetLocalScale({1.4f, 0.1f, 1.4f});
    mark->AddComponent<MeshRenderer>()->Set(MeshPrimitives::Cylinder(12), MarkMaterial());
    return root;
  });
}

}  // namespace mr
