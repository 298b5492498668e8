// Hosts a scene's screen layouts: when the scene starts it captures the UI camera's view,
// prepares every screen layout for the screen's orientation and applies it; whenever the screen
// turns or changes size it does so again for the new shape before that frame is drawn (the UI
// camera's field of view follows the orientation), so a resized window or a turned phone shows
// the new layout at once, with the screens' states and bound objects as they were. After every
// application it runs the layout self-check and puts `ui_overlaps` and `ui_offscreen` into the
// run's summary.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/ui/layout_self_check.h"
#include "game/ui/screen_orientation.h"

namespace mr {
class Camera;
}

namespace mr::ui {

class CameraSetting;
class ScreenLayout;

class ScreenLayoutHost : public Behaviour {
 public:
  /// The UI camera; its field of view (or orthographic size) as set in the scene is the one it
  /// has with the screen held wide.
  Ref<Camera> uiCamera;
  /// Distance of the UI plane from the camera; 0 takes -(camera's world z).
  float cameraDistance = 0;
  /// Whether the self-check's figures go into the run's summary.
  bool reportLayoutCheck = true;
  /// Raised after every application of the layouts (scene pieces that follow the UI listen).
  Event<> LayoutApplied;

  /// Adds (or finds) the screen listener on the own object and follows it.
  void Awake() override;
  void Start() override;
  void OnApplicationQuit() override;

  /// Captures the camera for the current screen, then prepares and applies every screen layout
  /// of the loaded scenes.
  void PrepareLayouts();
  /// Prepares and applies one screen layout made after the scene started.
  void PrepareLayout(ScreenLayout& screen);
  SCREEN_ORIENTATION Orientation() const { return orientation; }
  const std::shared_ptr<CameraSetting>& Setting() const { return setting; }
  /// The last self-check.
  const LayoutCheck& LastCheck() const { return lastCheck; }
  /// Checks the applied layouts now (and reports the result).
  const LayoutCheck& RunLayoutCheck();

 private:
  /// Lays one screen out for the current orientation (no check, no event).
  void LayOut(ScreenLayout& screen);
  void Relayout(bool turned);
  void CaptureCamera();
  std::vector<ScreenLayout*> Screens() const;

  std::shared_ptr<CameraSetting> setting;
  SCREEN_ORIENTATION orientation = SCREEN_ORIENTATION::Landscape;
  bool prepared = false;
  bool haveDesignView = false;
  float wideFieldOfView = 0;
  float wideOrthographicSize = 0;
  LayoutCheck lastCheck;
  std::string lastProblems;
};

}  // namespace mr::ui
