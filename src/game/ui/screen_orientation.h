// Which way the screen is held. Per-orientation arrays of the screen UI are indexed by it.
#pragma once

namespace mr::ui {

enum class SCREEN_ORIENTATION { Portrait = 0, Landscape = 1 };

/// Landscape whenever the screen is wider than high.
inline SCREEN_ORIENTATION ScreenOrientationOf(int width, int height) {
  return height < width ? SCREEN_ORIENTATION::Landscape : SCREEN_ORIENTATION::Portrait;
}

inline int Index(SCREEN_ORIENTATION orientation) { return static_cast<int>(orientation); }

inline const char* ToString(SCREEN_ORIENTATION orientation) {
  return orientation == SCREEN_ORIENTATION::Landscape ? "Landscape" : "Portrait";
}

}  // namespace mr::ui
