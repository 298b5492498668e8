// The desktop window: an SDL2 window with an OpenGL 3.3 core (or OpenGL ES 3.0) context,
// its event pump and frame read-back. Only the windowed runtime uses it; no SDL or GL type
// appears here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/window_events.h"

namespace mr {

class SdlWindow {
 public:
  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  /// Opens the window; hidden windows render offscreen (screenshots without showing anything).
  /// With showLater a window that is to be shown appears only at Show(), so that the desktop
  /// never shows it empty while the game gets its first frame ready. Returns false with a
  /// message in error when no window or context can be had.
  bool Open(const std::string& title, int width, int height, bool gles, bool hidden, std::string* error,
            bool showLater = false);
  /// Shows a window opened with showLater.
  void Show();
  bool IsOpen() const { return window != nullptr; }
  /// Drawable size in pixels.
  int Width() const;
  int Height() const;
  /// True when the swap waits for the display's refresh (otherwise the runtime caps the rate).
  bool HasVsync() const { return vsync; }
  /// Asks for swaps that wait for the display (or not: benchmarks measure the frame alone).
  bool SetVsync(bool on);
  bool IsGles() const { return gles; }
  std::string RendererName() const;
  /// The desktop's id of the window (the X11 window id under X), 0 when it has none.
  uint64_t NativeId() const;

  void PumpEvents(const WindowEvents& events);
  /// Sleeps until an event arrives or the time runs out, then pumps (a minimised window).
  void WaitEvents(const WindowEvents& events, int timeoutMs);
  /// The display's refresh rate in Hz (60 when unknown).
  int RefreshRate() const;
  /// Maps an SDL key code to the game's keys.
  static Key KeyFromSdl(int keycode);
  void Swap();

  /// Queues a press and release of the primary button at a drawable pixel (origin bottom-left)
  /// as if the mouse did it: they go through the same pump as real events (tests).
  void PushClick(float x, float y);
  /// Queues a focus change of the window as the desktop would send it (tests).
  void PushFocus(bool focused);
  /// Asks the desktop for a new window size (in screen points); the resize arrives through the
  /// event pump as any user's resize does.
  void SetSize(int width, int height);

 private:
  void* window = nullptr;                                        // SDL_Window*
  void* context = nullptr;                                       // SDL_GLContext
  void Dispatch(const void* event, const WindowEvents& events);  // one SDL_Event
  bool vsync = false;
  bool gles = false;
};

/// Writes RGBA pixels (rows top to bottom) as a PNG file; false when it cannot be written.
bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);
/// Reads a PNG file as RGBA rows from the top; false when it is missing or not an image.
bool ReadPng(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height);

}  // namespace mr
