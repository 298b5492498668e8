// Turns a light (the menu's sun) slowly about the vertical axis, so that the shading of the
// backdrop moves while the player looks at the menu. Its tilt stays as it was placed.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace mr {

class DirectionalLightRotater : public Behaviour {
 public:
  /// Degrees per second about the vertical axis.
  float rotationSpeed = 0;
  bool isRotating = false;

  /// Records the light's world rotation as Euler angles.
  void Start() override;
  void Update() override;

  void StartRotate() { isRotating = true; }
  void StopRotate() { isRotating = false; }

 private:
  Vec3 startAngles;
};

}  // namespace mr
