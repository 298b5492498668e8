// Facts about the device the game runs on, and the platform's link opener.
#pragma once

#include <functional>
#include <string>

#include "engine/core/event.h"

namespace mr {

class Device {
 public:
  /// Screen (window) size in pixels; set by the runtime and kept up to date on resizes.
  static int ScreenWidth();
  static int ScreenHeight();
  static void SetScreenSize(int width, int height);
  /// Raised by SetScreenSize with the new width and height whenever the size changes (a window
  /// resized, a phone turned), before the next frame runs.
  static Event<int, int>& ScreenSizeChanged();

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
