/*
 * Holds the application's state in process-wide flags and passes quit, focus and pause requests on
 * to the current engine, while the background and headless settings are plain stores.
 */
#include "engine/platform/application.h"

#include "engine/core/engine.h"

namespace mr {
namespace {
bool runInBackground = false;
bool focused = true;
bool paused = false;
bool headless = true;
}  // namespace

void Application::Quit() { Engine::Current().RequestQuit(); }
bool Application::IsQuitting() { return Engine::Current().QuitRequested(); }
void Application::SetRunInBackground(bool value) { runInBackground = value; }
bool Application::RunInBackground() { return runInBackground; }
bool Application::IsFocused() { return focused; }
bool Application::IsHeadless() { return headless; }
void Application::SetHeadless(bool value) { headless = value; }

// Setting the current value again returns early, so the engine is notified once per change.
void Application::SetFocused(bool value) {
  if (focused == value) return;
  focused = value;
  Engine::Current().NotifyFocus(value);
}

void Application::SetPaused(bool value) {
  if (paused == value) return;
  paused = value;
  Engine::Current().NotifyPause(value);
}

}  // namespace mr
