/*
 * Creates the chase camera and its markers, and reframes them when the screen turns between wide
 * and upright. The markers come from ChaseView and must be put into the framing's two references;
 * until then only the field of view is set.
 */
#include "game/content/scenes/chase_camera.h"

#include "engine/core/game_object.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "game/content/art/desert_environment.h"
#include "game/level_play/camera_position.h"
#include "game/level_play/camera_position_switcher.h"

namespace mr {
namespace {

void Frame(CameraPosition* marker, const ChaseFraming& f, bool lookingBack) {
  if (!marker) return;
  // Looking back mirrors z, so -5.8 becomes 5.8, and turns the yaw by 180 degrees; the camera
  // still stands behind its own line of sight.
  marker->offset = lookingBack ? Vec3(f.offset.x, f.offset.y, -f.offset.z) : f.offset;
  marker->initialRotation = {f.pitch, lookingBack ? 180.0f : 0.0f, 0};
  marker->initialQuaternion = Quat::Euler(marker->initialRotation.x, marker->initialRotation.y, 0);
}

}  // namespace

void ChaseCameraFraming::Apply(bool always) {
  bool upright = Device::ScreenHeight() > Device::ScreenWidth();
  // wasUpright starts false, so on a wide screen the first framing happens only because Start
  // passes true. A square screen counts as wide.
  if (!always && upright == wasUpright) return;
  wasUpright = upright;
  const ChaseFraming& f = upright ? UPRIGHT_FRAMING : WIDE_FRAMING;
  if (Camera* camera = GetGameObject()->GetComponent<Camera>()) camera->SetFieldOfView(f.fieldOfView);
  Frame(forward.Get(), f, false);
  Frame(backward.Get(), f, true);
}

CameraPosition* ChaseView(const std::string& name) {
  GameObject* object = GameObject::Create(name);
  auto* marker = object->AddComponent<CameraPosition>();
  marker->offsetMode = true;
  marker->keepTrackPosition = true;
  marker->keepTrackRotation = false;
  marker->nearClipPlane = 0.5f;
  marker->stopAutomaticMode = true;
  return marker;
}

ChaseCamera CreateChaseCamera() {
  ChaseCamera made;
  made.object = GameObject::Create("Main Camera");
  made.object->SetTag("MainCamera");
  made.camera = made.object->AddComponent<Camera>();
  // A starting value; the framing's Start replaces it if the screen is upright.
  made.camera->SetFieldOfView(WIDE_FRAMING.fieldOfView);
  DesertEnvironment::SetUpWorldCamera(*made.camera);
  made.framing = made.object->AddComponent<ChaseCameraFraming>();
  made.rig = made.object->AddComponent<CameraPositionSwitcher>();
  made.rig->switchType = CameraPositionSwitcher::SwitchType::Automatic;
  made.rig->circulation = CameraPositionSwitcher::Circulation::Off;
  return made;
}

}  // namespace mr
