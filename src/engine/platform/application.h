// The application as the game sees it: quitting, running in the background, and whether the
// window has focus. Focus and pause changes reach every behaviour through the engine.
#pragma once

namespace mr {

class Application {
 public:
  /// Ends the run after the current frame.
  static void Quit();
  static bool IsQuitting();
  static void SetRunInBackground(bool value);
  static bool RunInBackground();
  static bool IsFocused();
  /// Called by the runtime when the window gains or loses focus, is minimised or restored.
  static void SetFocused(bool focused);
  static void SetPaused(bool paused);
  static bool IsHeadless();
  static void SetHeadless(bool headless);
};

}  // namespace mr
