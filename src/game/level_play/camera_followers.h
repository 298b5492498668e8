// Small behaviours that keep an object with a target: CameraController and TargetFollower put
// it at the target's world position plus an offset each frame; OrbitScript turns it round the
// target about the world's up axis.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace mr {

class GameObject;

class TargetFollower : public Behaviour {
 public:
  Ref<GameObject> targetObject;
  Vec3 offset;
  void LateUpdate() override;
};

class CameraController : public TargetFollower {
 public:
  /// Kept for scene data; the camera does not turn to the target.
  bool lookAtTarget = false;
};

class OrbitScript : public Behaviour {
 public:
  Ref<GameObject> targetObject;
  /// Degrees per second.
  float speed = 10;
  void Update() override;
};

}  // namespace mr
