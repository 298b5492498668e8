// Keyboard keys the game can ask about. The windowed runtime maps its key events to these.
#pragma once

#include <string_view>

namespace mr {

enum class Key {
  Unknown,
  Escape,
  Return,
  Space,
  Tab,
  Backspace,
  Left,
  Right,
  Up,
  Down,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Digit0,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count
};

/// "Escape", "Left", "A", ... ("Unknown" for values out of range).
const char* KeyName(Key key);

/// The key of a browser keyboard event's `code` ("KeyA", "ArrowLeft", "NumpadEnter", ...): the
/// physical key, whatever the keyboard layout; Key::Unknown for keys the game has no name for.
Key KeyFromBrowserCode(std::string_view code);

}  // namespace mr
