// Parts of the screen's edges that belong to something other than the layouts, such as the ad
// banner at the bottom: every screen layout that respects the insets lays its trees out in what
// is left, and the layout hosts lay everything out again when the insets change.
#pragma once

#include "engine/core/event.h"

namespace mr::ui {

class ScreenInsets {
 public:
  /// Pixels at the bottom edge kept free.
  static float Bottom() { return bottom; }
  /// Changes the bottom inset (negative values count as 0); raises Changed when it moved.
  static void SetBottom(float pixels);
  static Event<>& Changed();

 private:
  static inline float bottom = 0;
};

}  // namespace mr::ui
