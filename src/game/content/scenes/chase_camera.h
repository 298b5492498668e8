// The chase camera of the playable scenes: the two markers that ride with the player car (looking
// up the map and down it) and the behaviour that frames them for the way the screen is held.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace mr {

class Camera;
class CameraPosition;
class CameraPositionSwitcher;
class GameObject;

/// How the chase camera frames the car for the way the screen is held. Wide, the car sits below
/// the middle with the road ahead above it; upright, where the mini map takes the bottom of the
/// screen, the camera opens wider and rides further back, so the car sits above the middle
/// with the roads across the screen and a stretch of the road ahead in view.
struct ChaseFraming {
  float fieldOfView;
  Vec3 offset;
  float pitch;
};
constexpr ChaseFraming WIDE_FRAMING{55.0f, {0, 8.6f, -5.8f}, 47.0f};
constexpr ChaseFraming UPRIGHT_FRAMING{70.0f, {0, 9.2f, -9.0f}, 53.0f};

/// On the camera: its field of view and the two markers follow the screen's shape.
class ChaseCameraFraming : public Behaviour {
 public:
  Ref<CameraPosition> forward;
  Ref<CameraPosition> backward;
  void Start() override { Apply(true); }
  void LateUpdate() override { Apply(false); }

 private:
  void Apply(bool always);
  bool wasUpright = false;
};

/// A marker that rides with the player car, above and behind it, looking up the map (or down
/// it, heading "Back"); ChaseCameraFraming sets where for the screen's shape. The opening tour
/// ends at whichever of the two comes first.
CameraPosition* ChaseView(const std::string& name);

/// The level's world camera ("Main Camera", tagged "MainCamera"), framed for the screen's shape,
/// with the rig that tours it once and then follows the chase views.
struct ChaseCamera {
  GameObject* object = nullptr;
  Camera* camera = nullptr;
  ChaseCameraFraming* framing = nullptr;
  CameraPositionSwitcher* rig = nullptr;
};
ChaseCamera CreateChaseCamera();

}  // namespace mr
