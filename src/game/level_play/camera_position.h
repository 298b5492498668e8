// A place for the camera to be: a marker object around the map, or an offset from a moving
// target (the player's car) with a fixed rotation. The camera position switcher holds a list of
// them and moves the camera from one to the next; each marker says how the camera leaves it.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace mr {

class GameObject;

enum class CameraSwitchMethod { Jump = 0, Lerp = 1, Slerp = 2 };

class CameraPosition : public Behaviour {
 public:
  /// Index in the switcher's list, set when added.
  int camIndex = 0;
  /// Seconds the automatic tour holds this marker.
  float stayingTime = 1;
  /// While current, the camera follows the marker's position / rotation every frame (the
  /// rotation not in offset mode).
  bool keepTrackPosition = true;
  bool keepTrackRotation = true;
  /// How the camera leaves this marker for the next, and in how many seconds (0: a jump).
  CameraSwitchMethod switchMethodToNext = CameraSwitchMethod::Jump;
  float switchDuration = 0;
  /// The camera's near clipping distance while here.
  float nearClipPlane = 0.3f;
  /// The automatic tour ends after holding this marker.
  bool stopAutomaticMode = false;
  /// A fixed offset from offsetTarget with the rotation initialRotation, instead of a placed object.
  bool offsetMode = false;
  Vec3 initialRotation;
  /// initialRotation as a quaternion, computed on creation in offset mode.
  Quat initialQuaternion;
  Ref<GameObject> offsetTarget;
  Vec3 offset;

  void Awake() override;

  /// The target's world position + offset; mr::Error "not offset mode." when not in offset mode.
  Vec3 offsetPosition() const;
  /// offsetPosition in offset mode, else the marker's own world position.
  Vec3 position() const;
  /// initialQuaternion in offset mode, else the marker's own world rotation.
  Quat rotation() const;
  /// In offset mode with a live target, or a placed marker: position() can be read.
  bool HasPosition() const;
};

}  // namespace mr
