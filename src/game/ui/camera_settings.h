// Per-orientation views for a main camera and a UI camera: fields of view, pixel sizes, frustum
// rectangles and positions, indexed by SCREEN_ORIENTATION. InitializeFOVs moves both cameras and
// gives them the fields of view of an orientation; UpdateFOVs only sets the fields of view.
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/ui/rect.h"
#include "game/ui/screen_orientation.h"

namespace mr {
class Camera;
}

namespace mr::ui {

class CameraSettings {
 public:
  /// Stores the cameras and positions; every per-orientation entry starts at zero.
  CameraSettings(Camera* mainCamera, Camera* uiCamera, const Vec3& mainCameraPosition, const Vec3& uiCameraPosition);

  float screenAspect[2] = {0, 0};
  Ref<Camera> mainCamera;
  float mainCameraFOV[2] = {0, 0};
  float mainCameraPixelSize[2] = {0, 0};
  Rect mainCameraFrustum[2];
  Vec3 mainCameraPos[2];
  Ref<Camera> uiCamera;
  float uiCameraFOV[2] = {0, 0};
  float uiCameraPixelSize[2] = {0, 0};
  Rect uiCameraFrustum[2];
  Vec3 uiCameraPos[2];

  /// The positions given when it was built.
  Vec3 mainCameraPosition;
  Vec3 uiCameraPosition;

  void InitializeFOVs(SCREEN_ORIENTATION orientation, const Vec3& mainCameraPosition, const Vec3& uiCameraPosition);
  void UpdateFOVs(SCREEN_ORIENTATION orientation);
};

}  // namespace mr::ui
