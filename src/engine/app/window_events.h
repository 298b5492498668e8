// What a window reports to the runtime: pointer, keys, the back button, focus, minimising,
// size changes and closing. The desktop window and the browser canvas both deliver through it;
// window_input.h connects it to the engine.
#pragma once

#include <functional>

#include "engine/input/key.h"

namespace mr {

/// What the event pump reports. Pointer positions are in drawable pixels with the origin at the
/// bottom-left, as the engine's screen points; a touch arrives as the primary pointer (button 1).
struct WindowEvents {
  std::function<void(int button, float x, float y)> pointerDown;
  std::function<void(int button, float x, float y)> pointerUp;
  std::function<void(float x, float y)> pointerMove;
  /// Keys the game knows (others arrive as Key::Unknown and are best ignored).
  std::function<void(Key key, bool down, bool repeat)> key;
  /// The phone's back button.
  std::function<void()> back;
  std::function<void(bool focused)> focus;
  std::function<void(bool minimised)> minimise;
  std::function<void(int width, int height)> resize;
  std::function<void()> quit;
};

}  // namespace mr
