/*
 * Once a frame, copies the car's turning state and throttle into its wheels' dust emission rates;
 * a missing car, wheel or particle system is skipped.
 */
#include "game/content/art/turn_dust.h"

#include "engine/render/particle_system.h"
#include "game/cars/car_controller.h"
#include "game/cars/wheel_controller.h"

namespace mr {

void TurnDust::LateUpdate() {
  const CarController* c = car.Get();
  if (!c) return;
  bool turning = c->IsInAnimation() && c->throttle > 0;
  // A turn ignores how far the throttle is open; driving scales with it.
  float rate = turning ? turningRate : (c->throttle > 0 ? drivingRate * c->throttle : 0);
  for (size_t i = 0; i < c->wheels.size(); ++i) {
    const WheelController* wheel = c->wheels[i].Get();
    ParticleSystem* dust = wheel ? wheel->wheelDustParticleSystem.Get() : nullptr;
    // Front wheels come first in the list.
    if (dust) dust->emissionRate = i < 2 ? (turning ? rate * 0.5f : 0) : rate;
  }
}

}  // namespace mr
