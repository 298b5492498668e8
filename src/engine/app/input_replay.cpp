/*
 * Plays scripted input into the engine and records input as a script of the same form.
 * ScriptedInput moves one cursor forward through the events in one of two modes: with Frame lines
 * the script dictates each frame's length and build work, without them events fall due by game
 * time. The recorder works in two halves around a frame: BeginFrame writes its length and input,
 * EndFrame what the engine built or held back during it.
 */
#include "engine/app/input_replay.h"

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/platform/application.h"
#include "engine/platform/device.h"

namespace mr {

bool ApplyInputEvent(Engine& engine, const InputScriptEvent& e) {
  // May be null. Pointer, key and back events are then dropped but still count as applied, while a
  // Tap fails.
  InputSystem* input = engine.GetSystem<InputSystem>();
  using Kind = InputScriptEvent::Kind;
  switch (e.kind) {
    case Kind::Tap: {
      // The first object of that name that a finger could reach (a name may be used twice).
      bool tapped = false;
      ForEachLoadedObject(
          [&](GameObject& o) {
            // A refused tap leaves tapped false, so the next object of the same name gets its
            // turn; after the first success the rest are passed over.
            if (!tapped && input && o.Name() == e.objectName) tapped = input->InjectTapOn(&o);
          },
          false);
      // BeginFrame ignores the result, so a missed tap is logged and the script carries on.
      if (!tapped) {
        Log::Error("input line " + std::to_string(e.line) + ": at " + Format::F(static_cast<float>(e.time), 2) +
                   " s there is no visible, tappable object \"" + e.objectName + "\" to tap");
        return false;
      }
      return true;
    }
    case Kind::Press:
      if (input) input->InjectPointerDown(e.x, e.y);
      return true;
    case Kind::Release:
      if (input) input->InjectPointerUp(e.x, e.y);
      return true;
    case Kind::Move:
      if (input) input->InjectPointerMove(e.x, e.y);
      return true;
    case Kind::Key:
      if (input) input->InjectKeyPress(e.key);
      return true;
    case Kind::KeyDown:
      if (input) input->InjectKeyDown(e.key);
      return true;
    case Kind::KeyUp:
      if (input) input->InjectKeyUp(e.key);
      return true;
    case Kind::Back:
      if (input) input->InjectBack();
      return true;
    case Kind::Focus:
      Application::SetFocused(e.value != 0);
      return true;
    case Kind::Pause:
      Application::SetPaused(e.value != 0);
      if (AudioSystem* audio = engine.GetSystem<AudioSystem>()) audio->SetPaused(e.value != 0);
      return true;
    case Kind::Screen:
      Device::SetScreenSize(static_cast<int>(e.x), static_cast<int>(e.y));
      return true;
    // Nothing to apply: ScriptedInput::BeginFrame reads the frame's length from this event itself.
    case Kind::Frame:
      return true;
    case Kind::Build:
      engine.SetNextBuildSlice(e.value);
      return true;
    case Kind::Hold:
      engine.SetNextPreparation(true);
      return true;
  }
  return true;
}

// Scripted input ------------------------------------------------------------------------------

ScriptedInput::ScriptedInput(InputScript s) : script(std::move(s)) {}

// Looks only from the cursor onward, so it turns true once the last Frame line has been used. A
// plain script never reports done here.
bool ScriptedInput::FramesDone() const {
  if (!DrivesFrames()) return false;
  for (size_t i = next; i < script.Events().size(); ++i) {
    if (script.Events()[i].kind == InputScriptEvent::Kind::Frame) return false;
  }
  return true;
}

// Finds a screen size set before any other event, allowing one Frame line ahead of it: frame,
// screen gives a size, but frame, tap, screen does not. The cursor stays put, so BeginFrame still
// applies the event, and width and height are untouched when this returns false.
bool ScriptedInput::InitialScreen(int& width, int& height) const {
  int framesSeen = 0;
  for (const InputScriptEvent& e : script.Events()) {
    if (e.kind == InputScriptEvent::Kind::Frame) {
      if (++framesSeen > 1) return false;
      continue;
    }
    if (e.kind != InputScriptEvent::Kind::Screen) return false;
    width = static_cast<int>(e.x);
    height = static_cast<int>(e.y);
    return true;
  }
  return false;
}

float ScriptedInput::BeginFrame(Engine& engine, float dt, std::vector<InputScriptEvent>* applied) {
  const std::vector<InputScriptEvent>& events = script.Events();
  // Takes a copy so that the time can be replaced. Build, Hold and Frame are kept out of the
  // applied list because the recorder writes those lines itself, from what the engine really did;
  // passing them on would record them twice.
  auto apply = [&](InputScriptEvent e, double time) {
    e.time = time;
    ApplyInputEvent(engine, e);
    if (applied && e.kind != InputScriptEvent::Kind::Build && e.kind != InputScriptEvent::Kind::Hold &&
        e.kind != InputScriptEvent::Kind::Frame) {
      applied->push_back(e);
    }
  };
  // Events ahead of the first Frame line are skipped without being applied. After each call the
  // cursor rests on the next Frame line or at the end, and once the frames run out the caller's dt
  // is returned unchanged.
  if (DrivesFrames()) {
    // Up to and including this frame's line, then what follows it until the next frame.
    while (next < events.size() && events[next].kind != InputScriptEvent::Kind::Frame)
      ++next;
    if (next >= events.size()) return dt;
    // The recorded length replaces the caller's dt before the time is computed, so the events
    // carry the time of the replayed frame. The two resets must come before the events, since a
    // Build or Hold line among them overrides the reset.
    dt = events[next++].frameSeconds;
    const double time = engine.GameTimeAfter(dt);
    engine.SetNextBuildSlice(0);       // the recorded run built nothing in this frame unless it says so
    engine.SetNextPreparation(false);  // nor held a built scene back
    while (next < events.size() && events[next].kind != InputScriptEvent::Kind::Frame)
      apply(events[next++], time);
    return dt;
  }
  // A plain script: what is due by the time this frame shows.
  const double time = engine.GameTimeAfter(dt);
  // The small allowance stops rounding from delaying an event by a frame: one at 0.5 s still runs
  // in a frame timed 0.499995. The loop stops at the first event not yet due, so events need to be
  // in time order.
  while (next < events.size() && events[next].time <= time + 1e-5) {
    const InputScriptEvent& e = events[next++];
    apply(e, e.time);
  }
  return dt;
}

// Recording ---------------------------------------------------------------------------------

bool InputRecorder::Open(const std::string& file, const std::string& header, bool frames, std::string* error) {
  // An existing file is emptied. Frame, Build and Hold lines are written only when frames is true;
  // otherwise the recording holds just timed input.
  path = file;
  withFrames = frames;
  out.open(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    if (error) *error = "cannot write the recording " + file;
    return false;
  }
  out << header;
  // Ends an unfinished header line so that the first event starts on its own line.
  if (!header.empty() && header.back() != '\n') out << "\n";
  return true;
}

void InputRecorder::BeginFrame(Engine& engine, float dt, const std::vector<InputScriptEvent>& events) {
  if (!out.is_open()) return;
  // Kept for EndFrame, so all lines of a frame carry the same time. dt has to be the length the
  // frame really runs with, after any script has replaced it.
  frameTime = engine.GameTimeAfter(dt);
  if (withFrames) {
    InputScriptEvent frame;
    frame.kind = InputScriptEvent::Kind::Frame;
    frame.time = frameTime;
    frame.frameSeconds = dt;
    out << InputScript::Format(frame) << "\n";
  }
  for (InputScriptEvent e : events) {
    e.time = frameTime;
    out << InputScript::Format(e) << "\n";
  }
}

// Call after the engine has run the frame, before the next BeginFrame: a replay applies these
// lines to the Frame line above them. A frame that built nothing gets no Build line, matching the
// zero that replay assumes.
void InputRecorder::EndFrame(Engine& engine) {
  if (!out.is_open() || !withFrames) return;
  if (int steps = engine.LastBuildSliceSteps(); steps > 0) {
    InputScriptEvent build;
    build.kind = InputScriptEvent::Kind::Build;
    build.time = frameTime;
    build.value = steps;
    out << InputScript::Format(build) << "\n";
  }
  if (engine.LastFrameHeldForPreparation()) {
    InputScriptEvent hold;
    hold.kind = InputScriptEvent::Kind::Hold;
    hold.time = frameTime;
    out << InputScript::Format(hold) << "\n";
  }
}

void InputRecorder::Close() {
  if (!out.is_open()) return;
  // Flushing first brings out write errors still hidden in the buffer, such as a full disk, so
  // that the check below can see them.
  out.flush();
  if (!out && !failed) {
    failed = true;
    Log::Error("the recording " + path + " could not be written completely");
  }
  out.close();
}

}  // namespace mr
