#include "engine/input/key.h"

#include <cstddef>

namespace mr {

const char* KeyName(Key key) {
  static const char* const names[] = {
      "Unknown", "Escape", "Return", "Space",     "Tab",        "Backspace",   "Left",
      "Right",   "Up",     "Down",   "LeftShift", "RightShift", "LeftControl", "RightControl",
      "A",       "B",      "C",      "D",         "E",          "F",           "G",
      "H",       "I",      "J",      "K",         "L",          "M",           "N",
      "O",       "P",      "Q",      "R",         "S",          "T",           "U",
      "V",       "W",      "X",      "Y",         "Z",          "Digit0",      "Digit1",
      "Digit2",  "Digit3", "Digit4", "Digit5",    "Digit6",     "Digit7",      "Digit8",
      "Digit9",  "F1",     "F2",     "F3",        "F4",         "F5",          "F6",
      "F7",      "F8",     "F9",     "F10",       "F11",        "F12"};
  static_assert(sizeof(names) / sizeof(names[0]) == static_cast<size_t>(Key::Count), "a name for every key");
  auto i = static_cast<size_t>(key);
  return i < static_cast<size_t>(Key::Count) ? names[i] : "Unknown";
}

}  // namespace mr
