// What the player does this frame, asked from anywhere in game code: the pointer (mouse or
// the first touch alike), keyboard keys and the back key (Escape, or the phone's back button).
// "Down" and "Up" are true only in the frame the change happened; a press and release within
// one frame makes both true. Pointer positions are screen pixels, origin at the bottom-left.
// Reads nothing (false, position 0) when no InputSystem is installed.
#pragma once

#include "engine/core/math.h"
#include "engine/input/key.h"

namespace mr {

class Input {
 public:
  /// The pointer went down this frame.
  static bool GetPointerDown();
  /// The pointer went up this frame.
  static bool GetPointerUp();
  /// The pointer is held down (at the end of this frame's input).
  static bool GetPointer();
  /// Where the pointer is (or was last), z = 0.
  static Vec3 PointerPosition();

  /// The key is held down.
  static bool GetKey(Key key);
  /// The key went down this frame.
  static bool GetKeyDown(Key key);
  /// The key went up this frame.
  static bool GetKeyUp(Key key);
  /// The back key (Escape or the phone's back) was pressed this frame.
  static bool BackPressed();
};

}  // namespace mr
