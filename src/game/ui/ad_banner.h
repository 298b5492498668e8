// The face of the ad banner: a strip at the bottom edge of the screen. While it shows, the
// screen's bottom inset is its height, so every layout keeps that strip free.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace mr {
class Camera;
class GameObject;
}  // namespace mr

namespace mr::ui {

class ScreenLayoutHost;

class AdBanner : public Behaviour {
 public:
  /// What shows (a child of this object, which stays active).
  Ref<GameObject> banner;
  /// The camera that draws it, for its height in pixels.
  Ref<Camera> uiCamera;
  /// Lays the screens out; the banner measures itself after every layout.
  Ref<ScreenLayoutHost> host;
  /// Pixels kept free above the banner too.
  float gap = 4;

  void Awake() override;
  void OnDestroy() override;
  void Show();
  void Hide();
  bool IsShown() const { return shown; }

 private:
  void ReserveEdge();
  bool shown = false;
};

}  // namespace mr::ui
