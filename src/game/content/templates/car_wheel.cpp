/*
 * Builds one wheel as a small tree under the car: the holder carries the controller, while the
 * tyre and the dust emitter are separate children of it, so the emitter does not go round with the
 * spinning tyre.
 */
#include "game/content/templates/car_wheel.h"

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "game/cars/wheel_controller.h"
#include "game/content/art/car_looks.h"

namespace mr {

WheelController* AddCarWheel(GameObject& car, const std::string& name, const Vec3& position, float wheelRadius,
                             uint32_t dustSeed) {
  GameObject* holder = GameObject::Create(name, &car.transform);
  holder->transform.SetLocalPosition(position);
  auto* wheel = holder->AddComponent<WheelController>();
  GameObject* spin = GameObject::Create("Wheel", &holder->transform);
  AddWheelLook(*spin);
  wheel->wheelObject = spin;
  GameObject* dustObject = GameObject::Create("Dust", &holder->transform);
  // With a radius of 0.17 this is 0.13 below the axle, 0.04 above the road.
  dustObject->transform.SetLocalPosition({0, -wheelRadius + 0.04f, -0.1f});
  auto* dust = dustObject->AddComponent<ParticleSystem>();
  SetUpWheelDust(*dust);
  dust->randomSeed = dustSeed;
  wheel->wheelDustParticleSystem = dust;
  return wheel;
}

}  // namespace mr
