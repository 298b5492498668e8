// Watches the screen (the rectangle every UI fills) and reports when it turns between portrait
// and landscape, or changes size without turning. The engine reports each new screen size
// before the frame that draws it, so what a listener does shows in that same frame.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "game/map/vec2i.h"
#include "game/ui/screen_orientation.h"

namespace mr::ui {

class ScreenOrientationListener : public Behaviour {
 public:
  /// The screen turned (raised once per turn; screenSize is left as it was).
  Event<SCREEN_ORIENTATION> ScreenOrientationChanged;
  /// The screen changed size without turning.
  Event<SCREEN_ORIENTATION, Vec2i> ScreenSizeChanged;
  SCREEN_ORIENTATION screenOrientation = SCREEN_ORIENTATION::Landscape;
  /// Pixels.
  Vec2i screenSize;

  void Awake() override;
  /// From here on, size changes are reported.
  void Start() override;
  /// What the engine's report of a new size leads to (also called by tests).
  void OnRectTransformDimensionsChange(int width, int height);

 private:
  bool watching = false;
};

}  // namespace mr::ui
