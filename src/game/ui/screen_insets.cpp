/*
 * Keeps one shared inset and raises Changed only when it moves by at least half a pixel.
 */
#include "game/ui/screen_insets.h"

#include <cmath>

namespace mr::ui {

void ScreenInsets::SetBottom(float pixels) {
  if (pixels < 0) pixels = 0;
  if (std::fabs(pixels - bottom) < 0.5f) return;
  bottom = pixels;
  Changed().Invoke();
}

Event<>& ScreenInsets::Changed() {
  static Event<> changed;
  return changed;
}

}  // namespace mr::ui
