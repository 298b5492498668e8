// The desktop window: an SDL2 window with an OpenGL 3.3 core (or OpenGL ES 3.0) context,
// its event pump and frame read-back. Only the windowed runtime uses it; no SDL or GL type
// appears here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mr {

/// What the event pump reports, in window pixels (origin top left).
struct WindowEvents {
  std::function<void(int button, float x, float y)> pointerDown;
  std::function<void(int button, float x, float y)> pointerUp;
  std::function<void(float x, float y)> pointerMove;
  /// SDL key names ("Left", "Right", "Escape", "Space", "A", ...).
  std::function<void(const std::string& key, bool down, bool repeat)> key;
  std::function<void(bool focused)> focus;
  std::function<void(bool minimised)> minimise;
  std::function<void(int width, int height)> resize;
  std::function<void()> quit;
};

class SdlWindow {
 public:
  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  /// Opens the window; hidden windows render offscreen (screenshots without showing anything).
  /// Returns false with a message in error when no window or context can be had.
  bool Open(const std::string& title, int width, int height, bool gles, bool hidden, std::string* error);
  bool IsOpen() const { return window != nullptr; }
  /// Drawable size in pixels.
  int Width() const;
  int Height() const;
  /// True when the swap waits for the display's refresh (otherwise the runtime caps the rate).
  bool HasVsync() const { return vsync; }
  bool IsGles() const { return gles; }
  std::string RendererName() const;

  void PumpEvents(const WindowEvents& events);
  void Swap();
  /// The current back buffer as RGBA rows from top to bottom.
  std::vector<uint8_t> ReadPixels(int* width, int* height) const;

 private:
  void* window = nullptr;   // SDL_Window*
  void* context = nullptr;  // SDL_GLContext
  bool vsync = false;
  bool gles = false;
};

/// Writes RGBA pixels (rows top to bottom) as a PNG file; false when it cannot be written.
bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);

}  // namespace mr
