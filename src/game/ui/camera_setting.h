// The UI camera's view in both screen orientations, captured once: aspect, field of view and
// the visible rectangle of the UI plane per orientation, and the world size of one screen pixel.
// The landscape entries describe the screen held wide with the camera's own field of view; the
// portrait entries are that view turned a quarter turn, so a pixel has the same world size
// both ways. Shared by reference between a scene's screen layouts and their roots.
#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/ui/rect.h"
#include "game/ui/screen_orientation.h"

namespace mr {
class Camera;
}

namespace mr::ui {

class CameraSetting : public std::enable_shared_from_this<CameraSetting> {
 public:
  /// At the distance to the plane z = 0, -(camera's world z), for the current screen.
  static std::shared_ptr<CameraSetting> Create(Camera& camera);
  static std::shared_ptr<CameraSetting> Create(Camera& camera, float distance);
  /// For a screen of the given size in pixels.
  static std::shared_ptr<CameraSetting> Create(Camera& camera, float distance, int screenWidth, int screenHeight);

  Ref<Camera> camera;
  /// The camera's world position at construction.
  Vec3 position;
  /// (position.x, position.y, 0): added to every position the layout computes.
  Vec3 offset;
  float cameraDistance = 0;
  /// Width / height of the view, per orientation.
  float aspect[2] = {0, 0};
  /// Vertical field of view in degrees, per orientation (0 for an orthographic camera).
  float FOV[2] = {0, 0};
  float pixelSize = 0;
  /// The UI plane's visible rectangle, per orientation.
  Rect frustum[2];
  /// The screen size it was built for, in pixels.
  int screenWidth = 0;
  int screenHeight = 0;

  float distance() const { return cameraDistance; }
  Vec3 positionOffset() const { return offset; }
  bool isOrthographic() const;
  float orthographicSize() const;

  /// Itself at an equal distance; otherwise a new setting of the same camera at that distance.
  std::shared_ptr<CameraSetting> GetCameraSetting(float cameraDistance);

 private:
  CameraSetting() = default;
};

}  // namespace mr::ui
