/*
 * Runs a table of browser key code strings through KeyFromBrowserCode and compares each result
 * with the expected Key, so a lookup that turns lax about case, length or number range shows up as
 * a failed row.
 */
#include "engine/input/key.h"

#include <gtest/gtest.h>

namespace mr {
namespace {

TEST(KeyTest, BrowserCodesNameThePhysicalKeys) {
  struct Case {
    const char* code;
    Key key;
  } cases[] = {
      {"KeyA", Key::A},
      {"KeyZ", Key::Z},
      {"Digit0", Key::Digit0},
      {"Digit9", Key::Digit9},
      {"F1", Key::F1},
      {"F12", Key::F12},
      {"ArrowLeft", Key::Left},
      {"ArrowDown", Key::Down},
      {"Enter", Key::Return},
      {"NumpadEnter", Key::Return},
      {"Space", Key::Space},
      {"Escape", Key::Escape},
      {"ShiftRight", Key::RightShift},
      {"ControlLeft", Key::LeftControl},
      // Keys the game has no name for, and near misses.
      {"F13", Key::Unknown},
      {"F0", Key::Unknown},
      {"F1x", Key::Unknown},
      {"Keya", Key::Unknown},
      {"KeyAB", Key::Unknown},
      {"Numpad5", Key::Unknown},
      {"", Key::Unknown},
      {"arrowleft", Key::Unknown},
  };
  // A mismatch doesn't end the loop, and the quoted code in the message tells the failing row,
  // even the empty one.
  for (const Case& c : cases)
    EXPECT_EQ(KeyFromBrowserCode(c.code), c.key) << '"' << c.code << '"';
}

}  // namespace
}  // namespace mr
