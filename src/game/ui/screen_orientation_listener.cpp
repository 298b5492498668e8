/*
 * Turns the device's size reports into two events, one for a turn and one for a new size within
 * the same orientation. Awake records the starting state, Start subscribes, and each report is
 * compared with that state before anything is raised.
 */
#include "game/ui/screen_orientation_listener.h"

#include "engine/core/engine.h"
#include "engine/platform/device.h"

namespace mr::ui {

void ScreenOrientationListener::Awake() {
  screenOrientation = ScreenOrientationOf(Device::ScreenWidth(), Device::ScreenHeight());
  screenSize = {Device::ScreenWidth(), Device::ScreenHeight()};
}

void ScreenOrientationListener::Start() {
  // A second subscription would run the handler twice for each report.
  if (watching) return;
  watching = true;
  Ref<ScreenOrientationListener> self(this);
  Device::ScreenSizeChanged().Subscribe(this, [self](int width, int height) {
    ScreenOrientationListener* listener = self.Get();
    if (!listener) return;
    // The report arrives between frames: an error in a handler is logged like any callback's.
    if (Engine* engine = Engine::CurrentOrNull()) {
      engine->Guarded("ScreenSizeChanged", listener, [&] { listener->OnRectTransformDimensionsChange(width, height); });
    } else {
      listener->OnRectTransformDimensionsChange(width, height);
    }
  });
}

void ScreenOrientationListener::OnRectTransformDimensionsChange(int width, int height) {
  if (!watching) return;
  SCREEN_ORIENTATION orientation = width > height ? SCREEN_ORIENTATION::Landscape : SCREEN_ORIENTATION::Portrait;
  // A turn takes precedence: 800x600 to 600x800 raises only ScreenOrientationChanged, 800x600 to
  // 1024x768 only ScreenSizeChanged. Each field is stored before its event, so handlers read the
  // new value.
  if (orientation != screenOrientation) {
    screenOrientation = orientation;
    ScreenOrientationChanged.Invoke(orientation);
  } else if (width != screenSize.x || height != screenSize.y) {
    screenSize = {width, height};
    ScreenSizeChanged.Invoke(orientation, screenSize);
  }
}

}  // namespace mr::ui
