/*
 * Fits a scene's screens to the window. Awake subscribes to turns, size changes and inset changes;
 * Start makes the first pass through PrepareLayouts, and until that sets prepared, Relayout
 * ignores those events. A full pass captures the camera first, since that yields the setting and
 * orientation the screens are prepared with, then lays the screens out, runs the check and raises
 * LayoutApplied.
 */
#include "game/ui/screen_layout_host.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "game/ui/camera_setting.h"
#include "game/ui/screen_insets.h"
#include "game/ui/screen_layout.h"
#include "game/ui/screen_orientation_listener.h"

namespace mr::ui {

void ScreenLayoutHost::Awake() {
  auto* listener = GetGameObject()->GetComponent<ScreenOrientationListener>();
  if (!listener) listener = GetGameObject()->AddComponent<ScreenOrientationListener>();
  // The handlers hold a Ref instead of a bare this and test it on each call, so an event arriving
  // after the host is gone does nothing.
  Ref<ScreenLayoutHost> self(this);
  listener->ScreenOrientationChanged.Subscribe(this, [self](SCREEN_ORIENTATION) {
    if (ScreenLayoutHost* host = self.Get()) host->Relayout(true);
  });
  listener->ScreenSizeChanged.Subscribe(this, [self](SCREEN_ORIENTATION, Vec2i) {
    if (ScreenLayoutHost* host = self.Get()) host->Relayout(false);
  });
  ScreenInsets::Changed().Subscribe(this, [self] {
    if (ScreenLayoutHost* host = self.Get()) host->Relayout(false);
  });
}

void ScreenLayoutHost::Start() {
  if (!prepared) PrepareLayouts();
}

void ScreenLayoutHost::OnApplicationQuit() {
  // One last check at quit, so the reported figures match the layout as it stands at the end.
  if (prepared) RunLayoutCheck();
}

std::vector<ScreenLayout*> ScreenLayoutHost::Screens() const { return FindObjectsOfType<ScreenLayout>(true); }

void ScreenLayoutHost::CaptureCamera() {
  Camera* camera = uiCamera.Get();
  if (!camera) return;
  // The scene's view is stored on the first capture only; afterwards the camera carries values
  // fitted to the screen, and reading those back would build each fit on the one before.
  if (!haveDesignView) {
    wideFieldOfView = camera->FieldOfView();
    wideOrthographicSize = camera->OrthographicSize();
    haveDesignView = true;
  }
  // The setting is always captured from the wide view, then the camera is turned to the screen.
  camera->SetFieldOfView(wideFieldOfView);
  camera->SetOrthographicSize(wideOrthographicSize);
  // With the camera at z -10 and no distance set, the plane is 10 units away.
  float distance = cameraDistance > 0 ? cameraDistance : -camera->GetTransform().Position().z;
  setting = CameraSetting::Create(*camera, distance);
  orientation = ScreenOrientationOf(Device::ScreenWidth(), Device::ScreenHeight());
  if (camera->Orthographic()) {
    // Orthographic size is half the view's height: a frustum 10 high gives 5.
    camera->SetOrthographicSize(setting->frustum[Index(orientation)].height * 0.5f);
  } else {
    camera->SetFieldOfView(setting->FOV[Index(orientation)]);
  }
}

void ScreenLayoutHost::PrepareLayouts() {
  CaptureCamera();
  if (!setting) {
    Log::Error(Name() + " has no UI camera to lay its screens out for");
    return;
  }
  // Set even when no screen is found, so Relayout still picks up screens that appear later.
  prepared = true;
  // Every screen laid out, then one check of them all: each check looks for every screen.
  std::vector<ScreenLayout*> screens = Screens();
  for (ScreenLayout* screen : screens) {
    LayOut(*screen);
  }
  if (screens.empty()) return;
  RunLayoutCheck();
  LayoutApplied.Invoke();
}

void ScreenLayoutHost::PrepareLayout(ScreenLayout& screen) {
  // No setting exists before the first capture, so a call that early does nothing.
  if (!setting) return;
  LayOut(screen);
  RunLayoutCheck();
  LayoutApplied.Invoke();
}

void ScreenLayoutHost::LayOut(ScreenLayout& screen) {
  if (!screen.layoutCamera) screen.layoutCamera = uiCamera.Get();
  Engine* engine = Engine::CurrentOrNull();
  auto prepare = [&] {
    screen.PrepareLayout(orientation, setting);
    screen.UpdateLayout(orientation);
  };
  // One broken screen does not keep the others from being laid out.
  if (engine) {
    engine->Guarded("PrepareLayout", &screen, prepare);
  } else {
    prepare();
  }
}

void ScreenLayoutHost::Relayout(bool turned) {
  if (!prepared) return;
  CaptureCamera();
  Vec2i size{Device::ScreenWidth(), Device::ScreenHeight()};
  Engine* engine = Engine::CurrentOrNull();
  for (ScreenLayout* screen : Screens()) {
    auto relayout = [&] {
      if (!screen->layoutCamera) screen->layoutCamera = uiCamera.Get();
      // The roots were prepared for the old view, so they are prepared again before either hook
      // applies them.
      screen->PrepareLayout(orientation, setting);
      if (turned) {
        screen->ScreenOrientationChanged(orientation);
      } else {
        screen->ScreenSizeChanged(orientation, size);
      }
    };
    if (engine) {
      engine->Guarded("Relayout", screen, relayout);
    } else {
      relayout();
    }
  }
  RunLayoutCheck();
  LayoutApplied.Invoke();
}

const LayoutCheck& ScreenLayoutHost::RunLayoutCheck() {
  Camera* camera = uiCamera.Get();
  if (!camera) return lastCheck;
  lastCheck = CheckLayouts(Screens(), *camera, Device::ScreenWidth(), Device::ScreenHeight());
  if (reportLayoutCheck) {
    if (Engine* engine = Engine::CurrentOrNull()) {
      engine->SetSummaryValue("ui_overlaps", std::to_string(lastCheck.overlaps));
      engine->SetSummaryValue("ui_offscreen", std::to_string(lastCheck.offscreen));
    }
  }
  // Each new set of findings is told once, so a designer sees what to move.
  std::string problems;
  for (const std::string& p : lastCheck.problems) {
    problems += p + "; ";
  }
  // Findings are logged when they differ from the last run's; a check with none clears the memory,
  // so the runs A, A, none, A log A twice. The empty test also keeps size() - 2 from wrapping
  // below zero.
  if (problems != lastProblems && !problems.empty()) {
    Log::Warning("layout check at " + std::to_string(Device::ScreenWidth()) + "x" +
                 std::to_string(Device::ScreenHeight()) + ": " + problems.substr(0, problems.size() - 2));
  }
  lastProblems = problems;
  return lastCheck;
}

}  // namespace mr::ui
