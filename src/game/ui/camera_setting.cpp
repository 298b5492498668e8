/*
 * Reduces a camera and a screen size to per-orientation numbers for layout. The shorter Create
 * overloads fill in the missing distance or screen size and end in the four-argument one, which
 * works out the landscape entries first and derives the portrait ones from them. GetCameraSetting
 * makes variants for other distances from those stored numbers. Only isOrthographic and
 * orthographicSize still ask the live camera.
 */
#include "game/ui/camera_setting.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "game/ui/utility.h"

namespace mr::ui {

std::shared_ptr<CameraSetting> CameraSetting::Create(Camera& camera) {
  // A camera at z = -10 gets distance 10, so the camera is expected on the negative side of the
  // plane z = 0.
  return Create(camera, -camera.GetTransform().Position().z);
}

std::shared_ptr<CameraSetting> CameraSetting::Create(Camera& camera, float distance) {
  return Create(camera, distance, Device::ScreenWidth(), Device::ScreenHeight());
}

std::shared_ptr<CameraSetting> CameraSetting::Create(Camera& camera, float distance, int screenWidth,
                                                     int screenHeight) {
  std::shared_ptr<CameraSetting> s(new CameraSetting());
  s->camera = &camera;
  s->position = camera.GetTransform().Position();
  s->offset = {s->position.x, s->position.y, 0};
  s->cameraDistance = distance;
  s->screenWidth = screenWidth;
  s->screenHeight = screenHeight;
  // The screen held wide, whichever way it is held now: a scene that starts upright gets the
  // same landscape view (and pixel size) as one that starts wide.
  float wide = static_cast<float>(std::max(1, std::max(screenWidth, screenHeight)));
  // The lower bound of 1 keeps a zero-sized screen from dividing by zero below. A 1080 x 1920
  // screen gives wide 1920 and high 1080, hence aspects 0.5625 upright and about 1.78 wide.
  float high = static_cast<float>(std::max(1, std::min(screenWidth, screenHeight)));
  const int portrait = Index(SCREEN_ORIENTATION::Portrait), landscape = Index(SCREEN_ORIENTATION::Landscape);
  s->aspect[portrait] = high / wide;
  s->aspect[landscape] = wide / high;
  if (!camera.Orthographic()) {
    s->FOV[landscape] = camera.FieldOfView();
    s->frustum[landscape] = Utility::GetCameraFrustumRect(s->FOV[landscape], s->aspect[landscape], distance);
    s->pixelSize = s->frustum[landscape].width / wide;
    // The upright view has to be as tall as the landscape view is wide, so its field of view comes
    // from that width and needs the landscape rectangle first.
    s->FOV[portrait] = Utility::GetFieldOfView(s->frustum[landscape].width, distance);
    s->frustum[portrait] = Utility::GetCameraFrustumRect(s->FOV[portrait], s->aspect[portrait], distance);
  } else {
    // The orthographic size is half the view's height: size 5 on 1920 x 1080 gives h = 10, w =
    // 17.78 and a pixel of about 0.0093 units.
    float h = 2 * camera.OrthographicSize(), w = h * s->aspect[landscape];
    s->frustum[landscape] = Rect(-w / 2, h / 2, w, h);
    s->pixelSize = w / wide;
    // Turned a quarter turn, as for a perspective camera (the camera's size follows the turn).
    s->frustum[portrait] = Rect(-h / 2, w / 2, h, w);
  }
  return s;
}

bool CameraSetting::isOrthographic() const {
  const Camera* c = camera.Get();
  return c && c->Orthographic();
}

float CameraSetting::orthographicSize() const {
  const Camera* c = camera.Get();
  return c ? c->OrthographicSize() : 0;
}

std::shared_ptr<CameraSetting> CameraSetting::GetCameraSetting(float distance) {
  // Within the tolerance the caller shares this very object, so a change to it shows everywhere.
  // shared_from_this needs a shared_ptr owner, which Create provides.
  if (std::fabs(distance - cameraDistance) < 1e-6f) return shared_from_this();
  std::shared_ptr<CameraSetting> s(new CameraSetting(*this));
  // The same camera as it was captured, at the other distance.
  s->cameraDistance = distance;
  const int portrait = Index(SCREEN_ORIENTATION::Portrait), landscape = Index(SCREEN_ORIENTATION::Landscape);
  // Only a perspective view grows with distance; field of view and aspect stay as copied. An
  // orthographic setting keeps its copied rectangles and pixel size.
  if (!isOrthographic()) {
    float wide = static_cast<float>(std::max(1, std::max(screenWidth, screenHeight)));
    s->frustum[landscape] = Utility::GetCameraFrustumRect(FOV[landscape], aspect[landscape], distance);
    s->pixelSize = s->frustum[landscape].width / wide;
    s->frustum[portrait] = Utility::GetCameraFrustumRect(FOV[portrait], aspect[portrait], distance);
  }
  return s;
}

}  // namespace mr::ui
