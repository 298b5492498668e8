/*
 * Advances the yaw by speed times frame time, keeping the starting pitch and roll.
 */
#include "game/core/directional_light_rotater.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace mr {

void DirectionalLightRotater::Start() { startAngles = GetTransform().EulerAngles(); }

void DirectionalLightRotater::Update() {
  if (!isRotating) return;
  // At 10 degrees per second, a 0.02 second frame adds 0.2.
  float yaw = GetTransform().EulerAngles().y + rotationSpeed * Time::DeltaTime();
  GetTransform().SetEulerAngles({startAngles.x, yaw, startAngles.z});
}

}  // namespace mr
