/*
 * Translates between keys, their printable names and browser key codes. Both functions are pure
 * lookups over constant data and lean on the declaration order of the enum: names are found by
 * position, while letters, digits and function keys are computed from the first key of their run.
 * Input that matches nothing yields "Unknown" or Key::Unknown rather than an error.
 */
#include "engine/input/key.h"

#include <cstddef>

namespace mr {

const char* KeyName(Key key) {
  // Indexed by the enum's value, so a key added to the enum needs its name at the same position
  // here; the assertion below checks the count, not the order.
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
  // A negative value turns into a huge unsigned one, so this single comparison covers both ends of
  // the range.
  return i < static_cast<size_t>(Key::Count) ? names[i] : "Unknown";
}

Key KeyFromBrowserCode(std::string_view code) {
  // Works only while A to Z, Digit0 to Digit9 and F1 to F12 stay contiguous in the enum: "KeyC"
  // gives index 2, which is Key::C.
  auto offset = [](Key first, int index) { return static_cast<Key>(static_cast<int>(first) + index); };
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
    return offset(Key::A, code[3] - 'A');
  }
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') {
    return offset(Key::Digit0, code[5] - '0');
  }
  if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
    int n = 0;
    for (char c : code.substr(1)) {
      if (c < '0' || c > '9') return Key::Unknown;
      n = n * 10 + (c - '0');
    }
    // "F12" builds 1, then 12, and lands 11 places after F1; "F0" and "F13" are rejected here.
    return n >= 1 && n <= 12 ? offset(Key::F1, n - 1) : Key::Unknown;
  }
  static const struct {
    const char* code;
    Key key;
  } named[] = {{"Escape", Key::Escape},
               {"Enter", Key::Return},
               {"NumpadEnter", Key::Return},
               {"Space", Key::Space},
               {"Tab", Key::Tab},
               {"Backspace", Key::Backspace},
               {"ArrowLeft", Key::Left},
               {"ArrowRight", Key::Right},
               {"ArrowUp", Key::Up},
               {"ArrowDown", Key::Down},
               {"ShiftLeft", Key::LeftShift},
               {"ShiftRight", Key::RightShift},
               {"ControlLeft", Key::LeftControl},
               {"ControlRight", Key::RightControl}};
  for (const auto& entry : named) {
    if (code == entry.code) return entry.key;
  }
  return Key::Unknown;
}

}  // namespace mr
