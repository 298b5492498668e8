/*
 * Each window callback becomes an InputScriptEvent, which goes straight to the engine through
 * ApplyInputEvent or, when a pending list is given, to the end of that list. Closing the window
 * takes neither path and only clears the running flag. The handlers keep references to the engine
 * and both flags and a plain pointer to the list, so all of these must outlive the returned
 * WindowEvents.
 */
#include "engine/app/window_input.h"

#include "engine/app/input_replay.h"
#include "engine/core/engine.h"

namespace mr {

WindowEvents ConnectWindowEvents(Engine& engine, bool& running, bool& minimised,
                                 std::vector<InputScriptEvent>* pending) {
  using Kind = InputScriptEvent::Kind;
  auto give = [&engine, pending](InputScriptEvent e) {
    if (!pending) {
      ApplyInputEvent(engine, e);
      return;
    }
    // Only where the pointer ends up in a frame matters.
    if (e.kind == Kind::Move && !pending->empty() && pending->back().kind == Kind::Move) {
      // Looking only at the last entry keeps moves in order with presses: Move, Move, Press, Move
      // is stored as Move, Press, Move.
      pending->back() = e;
      return;
    }
    pending->push_back(e);
  };
  auto pointer = [](Kind kind, float x, float y) {
    InputScriptEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    return e;
  };
  auto flag = [](Kind kind, bool on) {
    InputScriptEvent e;
    e.kind = kind;
    e.value = on ? 1 : 0;
    return e;
  };
  WindowEvents events;
  events.quit = [&running] { running = false; };
  events.pointerDown = [=](int button, float x, float y) {
    if (button == 1) give(pointer(Kind::Press, x, y));
  };
  events.pointerUp = [=](int button, float x, float y) {
    if (button == 1) give(pointer(Kind::Release, x, y));
  };
  events.pointerMove = [=](float x, float y) { give(pointer(Kind::Move, x, y)); };
  events.key = [=](Key key, bool down, bool repeat) {
    if (key == Key::Unknown || repeat) return;
    InputScriptEvent e;
    e.kind = down ? Kind::KeyDown : Kind::KeyUp;
    e.key = key;
    give(e);
  };
  events.back = [=] {
    InputScriptEvent e;
    e.kind = Kind::Back;
    give(e);
  };
  events.focus = [=](bool focused) { give(flag(Kind::Focus, focused)); };
  // The flag is captured by reference because [=] alone would give the handler its own copy, and
  // the caller would not see the change.
  events.minimise = [=, &minimised](bool value) {
    minimised = value;
    give(flag(Kind::Pause, value));
  };
  events.resize = [=](int w, int h) { give(pointer(Kind::Screen, static_cast<float>(w), static_cast<float>(h))); };
  return events;
}

}  // namespace mr
