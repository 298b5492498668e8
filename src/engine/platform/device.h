// Facts about the device the game runs on, and the platform's link opener.
#pragma once

#include <functional>
#include <string>

#include "engine/core/event.h"

namespace mr {

/// How far in from each edge of the screen the UI must stay, in pixels: the notch, rounded
/// corners and home bar of a phone. All zero on a plain window.
struct SafeAreaInsets {
  float left = 0, right = 0, top = 0, bottom = 0;
  /// From the four edges in the order CSS names them: top, right, bottom, left.
  static SafeAreaInsets FromEdges(const float (&topRightBottomLeft)[4]) {
    const float* e = topRightBottomLeft;
    return {e[3], e[1], e[0], e[2]};
  }
  bool operator==(const SafeAreaInsets& o) const {
    return left == o.left && right == o.right && top == o.top && bottom == o.bottom;
  }
};

class Device {
 public:
  /// Screen (window) size in pixels; set by the runtime and kept up to date on resizes.
  static int ScreenWidth();
  static int ScreenHeight();
  static void SetScreenSize(int width, int height);
  /// Raised by SetScreenSize with the new width and height whenever the size changes (a window
  /// resized, a phone turned), and by SetSafeArea when the safe area does (a phone turned the
  /// other way round has its notch on the other side), before the next frame runs.
  static Event<int, int>& ScreenSizeChanged();
  /// The part of the screen the UI may use: insets from the edges, in pixels. Set by the
  /// runtime (the browser's safe area on phones, --safe-area on the desktop) and kept up to
  /// date when the screen turns; layouts read it every time they measure.
  static SafeAreaInsets SafeArea();
  /// Negative insets count as zero. Runtimes set it before the screen size of the same change,
  /// so that layouts measuring on ScreenSizeChanged see both.
  static void SetSafeArea(const SafeAreaInsets& insets);
  /// Screen pixels per layout point (the browser's device pixel ratio; 1 on the desktop), for
  /// sizes that should look the same on every screen.
  static float PixelRatio();
  static void SetPixelRatio(float ratio);
  /// Whether the screen should stay on while the game runs (the default; the browser build
  /// holds a screen wake lock then). The game may turn it off outside play.
  static bool KeepScreenOn();
  static void SetKeepScreenOn(bool keepOn);

  /// The system language as an English name ("English", "German", "Japanese", ...), read from
  /// LC_ALL, LC_MESSAGES or LANG; "English" when unknown.
  static std::string SystemLanguage();
  /// Maps a locale string such as "de_DE.UTF-8" to the language name above.
  static std::string LanguageFromLocale(const std::string& locale);

  /// Opens an http or https link with the desktop's opener, without a shell. Any other link
  /// is refused (false, and a log line).
  static bool OpenLink(const std::string& url);
  /// Replaces the opener (tests, headless runs); an empty function restores the default.
  static void SetLinkOpener(std::function<bool(const std::string&)> opener);
  static bool IsOpenableLink(const std::string& url);
};

}  // namespace mr
