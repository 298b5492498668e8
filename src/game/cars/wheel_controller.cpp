/*
 * Turns a wheel's holder and mesh and switches its dust, doing nothing for a mesh or emitter that
 * is not set.
 */
#include "game/cars/wheel_controller.h"

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"

namespace mr {

// Replaces the whole local rotation, so a tilt about another axis would be lost.
void WheelController::Steer(float angle) { GetTransform().SetLocalRotation(Quat::AngleAxis(angle, Vec3::Up())); }

void WheelController::Rotate(float angle) {
  if (GameObject* wheel = wheelObject.Get()) wheel->transform.Rotate(Vec3::Right(), angle, Space::Self);
}

void WheelController::PauseDust() {
  if (ParticleSystem* dust = wheelDustParticleSystem.Get()) dust->Stop();
}

void WheelController::ResumeDust() {
  if (ParticleSystem* dust = wheelDustParticleSystem.Get()) dust->Play();
}

}  // namespace mr
