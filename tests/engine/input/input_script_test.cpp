/*
 * Checks the text form of input scripts in both directions. Parse turns lines of a time, an event
 * word and its arguments into InputScriptEvents, or throws an Error that names file and line;
 * Format writes one event as such a line. The round trip tests feed Format's output to Parse
 * again, so a change to one of them has to be matched in the other. Key names are resolved by
 * KeyFromName, tested at the end.
 */
#include "engine/input/input_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/error.h"

namespace mr {
namespace {

using Kind = InputScriptEvent::Kind;

TEST(InputScriptTest, ReadsEveryEventOfAScriptWithCommentsAndBlankLines) {
  InputScript script = InputScript::Parse(
      "# the first turn\n"
      "\n"
      "1.5 tap Start Button   # a name with a space\n"
      "2 press 640 360\n"
      "2.1 release 640.5 360\n"
      "3 key Left\n"
      "3 key left shift\n"
      "4 back\n",
      "run.txt");
  const std::vector<InputScriptEvent>& e = script.Events();
  ASSERT_EQ(e.size(), 6u);
  EXPECT_EQ(e[0].kind, Kind::Tap);
  EXPECT_EQ(e[0].objectName, "Start Button");
  EXPECT_DOUBLE_EQ(e[0].time, 1.5);
  EXPECT_EQ(e[0].line, 3);
  EXPECT_EQ(e[1].kind, Kind::Press);
  EXPECT_FLOAT_EQ(e[2].x, 640.5f);
  EXPECT_EQ(e[3].key, Key::Left);
  EXPECT_EQ(e[4].key, Key::LeftShift);
  EXPECT_EQ(e[5].kind, Kind::Back);
  EXPECT_FALSE(script.HasFrames());
}

TEST(InputScriptTest, AMalformedLineIsAnErrorNamingTheFileAndTheLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Each message is looked for as a part of the error's text, so wording that follows it may
  // change freely. The "hold" cases differ: without a frame line before it the event itself is
  // refused, after one only its extra argument is.
  const Case cases[] = {
      {"1 tap A\nsoon tap B\n", "run.txt:2: expected the game seconds"},
      {"-1 back\n", "run.txt:1: expected the game seconds"},
      {"1\n", "run.txt:1: expected an event after the time"},
      {"1 tapp A\n", "run.txt:1: unknown event \"tapp\""},
      {"1 tap\n", "run.txt:1: expected \"tap OBJECT_NAME\""},
      {"1 press 10\n", "run.txt:1: expected \"press X Y\""},
      {"1 release 10 ten\n", "run.txt:1: expected \"release X Y\""},
      {"1 key Hyper\n", "run.txt:1: unknown key \"Hyper\""},
      {"1 back now\n", "run.txt:1: expected \"back\""},
      {"2 back\n1 back\n", "run.txt:2: the time goes back"},
      {"1 build 3\n", "run.txt:1: \"build\" belongs to a frame"},
      {"1 hold\n", "run.txt:1: \"hold\" belongs to a frame"},
      {"0 frame 0.016\n0 hold 2\n", "run.txt:2: expected \"hold\""},
      {"1 focus yes\n", "run.txt:1: expected \"focus 0|1\""},
      // Found by the fuzzer: a screen this size made no whole number of pixels.
      {"0 screen 1280 1e38\n", "run.txt:1: a screen is at most 16384 pixels a side"},
  };
  for (const Case& c : cases) {
    try {
      InputScript::Parse(c.text, "run.txt");
      // Reached only if Parse did not throw. It records the failure without leaving the loop, so
      // the other cases still run.
      ADD_FAILURE() << "no error for: " << c.text;
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(InputScriptTest, RecordedLinesReadBackToTheSameEventsAndExactFrameTimes) {
  std::vector<InputScriptEvent> events(8);
  // The frame comes first because "build" and "hold" lines are refused outside a frame.
  events[0].kind = Kind::Frame;
  events[0].frameSeconds = 0.0166667234f;
  events[1].kind = Kind::Screen;
  events[1].x = 720;
  events[1].y = 1280;
  events[2].kind = Kind::KeyDown;
  events[2].key = Key::RightControl;
  events[3].kind = Kind::Move;
  events[3].x = 12.25f;
  events[3].y = 7.5f;
  events[4].kind = Kind::Focus;
  events[4].value = 0;
  events[5].kind = Kind::Build;
  events[5].value = 3;
  events[6].kind = Kind::Tap;
  events[6].objectName = "LeftTurnButton";
  events[7].kind = Kind::Hold;
  std::string text;
  for (InputScriptEvent& e : events) {
    // One time serves all the events, since equal times are in order. It has six decimals, as many
    // as are written.
    e.time = 0.016667;
    text += InputScript::Format(e) + "\n";
  }
  InputScript back = InputScript::Parse(text, "rec.txt");
  ASSERT_EQ(back.Events().size(), events.size()) << text;
  EXPECT_TRUE(back.HasFrames());
  // Compared exactly, not within a tolerance: a replay that ran frames of slightly different
  // length would drift from the recorded run.
  EXPECT_EQ(back.Events()[0].frameSeconds, events[0].frameSeconds);  // bit for bit
  EXPECT_EQ(back.Events()[1].y, 1280.0f);
  EXPECT_EQ(back.Events()[2].key, Key::RightControl);
  EXPECT_FLOAT_EQ(back.Events()[3].x, 12.25f);
  EXPECT_EQ(back.Events()[4].value, 0);
  EXPECT_EQ(back.Events()[5].value, 3);
  EXPECT_EQ(back.Events()[6].objectName, "LeftTurnButton");
  EXPECT_EQ(back.Events()[7].kind, Kind::Hold);
}

TEST(InputScriptTest, TimesAHairApartInTheWrongOrderReadBackInOrder) {
  // Found by the fuzzer: accepted within the tolerance, written with six decimals, and refused
  // when read again.
  InputScript script = InputScript::Parse("0.0166674 back\n0.0166665 key Left\n", "run.txt");
  std::string written;
  for (const InputScriptEvent& e : script.Events())
    written += InputScript::Format(e) + "\n";
  InputScript back = InputScript::Parse(written, "written.txt");
  ASSERT_EQ(back.Events().size(), 2u);
  // After the round trip the two times have to be equal, which is what lets the written text pass
  // the order check.
  EXPECT_EQ(back.Events()[0].time, back.Events()[1].time);
}

TEST(InputScriptTest, KeysGoBySdlNamesInAnyCaseAndByTheEnginesOwn) {
  EXPECT_EQ(KeyFromName("Left"), Key::Left);
  EXPECT_EQ(KeyFromName("SPACE"), Key::Space);
  EXPECT_EQ(KeyFromName("Escape"), Key::Escape);
  EXPECT_EQ(KeyFromName("a"), Key::A);
  // A digit key answers both to SDL's name, "7", and to the engine's own, "Digit7".
  EXPECT_EQ(KeyFromName("7"), Key::Digit7);
  EXPECT_EQ(KeyFromName("Digit7"), Key::Digit7);
  EXPECT_EQ(KeyFromName("Right Ctrl"), Key::RightControl);
  // SDL has a key of this name, but here it maps to no engine key and gives Unknown instead of an
  // error.
  EXPECT_EQ(KeyFromName("Left Super"), Key::Unknown);
  // Goes through the key values from 1 up to Count, so a newly added key is covered by itself. It
  // fails here if its SDL name does not lead back to it, for example because two keys share a
  // name.
  for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
    EXPECT_EQ(KeyFromName(SdlKeyName(static_cast<Key>(k))), static_cast<Key>(k)) << SdlKeyName(static_cast<Key>(k));
  }
}

}  // namespace
}  // namespace mr
