// Scripted input and recordings for the runtime. A ScriptedInput feeds a script (--input) into
// a run frame by frame; a recording of a windowed run also gives each frame's real seconds and
// the build steps of background loads, so the run comes out the same. An InputRecorder writes
// what reached the game (--record) in the same format. ApplyInputEvent is the one place where
// an event, from the window or from a script, reaches the engine.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "engine/input/input_script.h"

namespace mr {

class Engine;

/// Gives one event to the engine: injects it into the input system (it takes effect in the
/// next frame), or tells the application and the device. A tap on a name that no visible,
/// tappable object has is logged as an error; returns false then.
bool ApplyInputEvent(Engine& engine, const InputScriptEvent& event);

class ScriptedInput {
 public:
  explicit ScriptedInput(InputScript script);

  /// The script is a windowed recording: it gives the frames to run and their times.
  bool DrivesFrames() const { return script.HasFrames(); }
  /// Every frame of a recording has run (always false for a plain script).
  bool FramesDone() const;
  /// The screen size a recording starts with (its first frame's "screen"), else false.
  bool InitialScreen(int& width, int& height) const;
  /// Before RunFrame: the seconds the coming frame lasts (the recorded ones, or dt for a plain
  /// script); the events that belong to it are applied, and a recorded slice of background
  /// build steps is handed to the engine. `applied` gets each applied event with its time.
  float BeginFrame(Engine& engine, float dt, std::vector<InputScriptEvent>* applied = nullptr);

 private:
  InputScript script;
  size_t next = 0;
};

class InputRecorder {
 public:
  /// Starts the file with a header; false with a message when it cannot be written.
  bool Open(const std::string& path, const std::string& header, bool withFrames, std::string* error);
  bool IsOpen() const { return out.is_open(); }
  /// Writes the frame's line (with frames), then the events it got, all at the frame's time.
  void BeginFrame(Engine& engine, float dt, const std::vector<InputScriptEvent>& events);
  /// Writes the frame's build steps (with frames, when there were any).
  void EndFrame(Engine& engine);
  void Close();

 private:
  std::ofstream out;
  std::string path;
  bool withFrames = false;
  double frameTime = 0;
  bool failed = false;
};

}  // namespace mr
