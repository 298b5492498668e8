// A script of timed input for a run (--input FILE), and the file a run records (--record FILE).
// One event a line, "<game seconds> <event>"; '#' starts a comment, blank lines are skipped:
//
//   1.5 tap StartButton     the visible, tappable object of that name, as a finger would
//   2   press 640 360       pointer down / up at a screen pixel (origin bottom-left)
//   2.1 release 640 360
//   3   key Left            a key pressed and released (names as SDL spells them: Left, Space)
//   4   back                the phone's back button
//
// A recording adds what a faithful replay needs: "move X Y", "keydown NAME", "keyup NAME",
// "focus 0|1", "pause 0|1", "screen W H", and for a windowed run "frame DT" (the real seconds
// of each frame, which start the frame; the events after it belong to that frame) and
// "build N" (build steps the frame ran for a scene loaded in the background) and "hold" (the frame
// kept such a scene, built, from being switched on while the engine prepared for it).
#pragma once

#include <string>
#include <vector>

#include "engine/input/key.h"

namespace mr {

struct InputScriptEvent {
  enum class Kind { Tap, Press, Release, Move, Key, KeyDown, KeyUp, Back, Focus, Pause, Screen, Frame, Build, Hold };
  Kind kind = Kind::Tap;
  /// Game seconds at which the event takes effect.
  double time = 0;
  /// Line in the file (from 1).
  int line = 0;
  std::string objectName;  // Tap
  float x = 0, y = 0;      // Press, Release, Move; Screen: width, height
  Key key = Key::Unknown;  // Key, KeyDown, KeyUp
  int value = 0;           // Focus, Pause: 0 or 1; Build: steps
  float frameSeconds = 0;  // Frame
};

class InputScript {
 public:
  /// Largest width or height of a "screen" line, in pixels.
  static constexpr int MAX_SCREEN_SIDE = 16384;

  /// Reads a script; mr::Error "FILE:LINE: what is wrong" at the first malformed line.
  static InputScript Parse(const std::string& text, const std::string& fileName);
  /// Parse of a file on disk; mr::Error naming the file when it cannot be read.
  static InputScript Load(const std::string& path);

  const std::vector<InputScriptEvent>& Events() const { return events; }
  /// A recording of a windowed run: frames with their own times.
  bool HasFrames() const { return frames > 0; }
  size_t FrameCount() const { return frames; }

  /// The line for an event, as Parse reads it back (times with microseconds, frame times exact).
  static std::string Format(const InputScriptEvent& event);

 private:
  std::vector<InputScriptEvent> events;
  size_t frames = 0;
};

/// The key of an SDL key name ("Left", "Space", "Left Shift", "A", "0"; any case), also the
/// engine's own names ("LeftShift", "Digit0"); Key::Unknown when there is none.
Key KeyFromName(const std::string& name);
/// The SDL spelling of a key.
std::string SdlKeyName(Key key);

}  // namespace mr
