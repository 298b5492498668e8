#include "engine/app/window_input.h"

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/platform/application.h"
#include "engine/platform/device.h"

namespace mr {

WindowEvents ConnectWindowEvents(Engine& engine, bool& running, bool& minimised) {
  WindowEvents events;
  events.quit = [&running] { running = false; };
  events.pointerDown = [&engine](int button, float x, float y) {
    if (InputSystem* input = engine.GetSystem<InputSystem>(); input && button == 1) input->InjectPointerDown(x, y);
  };
  events.pointerUp = [&engine](int button, float x, float y) {
    if (InputSystem* input = engine.GetSystem<InputSystem>(); input && button == 1) input->InjectPointerUp(x, y);
  };
  events.pointerMove = [&engine](float x, float y) {
    if (InputSystem* input = engine.GetSystem<InputSystem>()) input->InjectPointerMove(x, y);
  };
  events.key = [&engine](Key key, bool down, bool repeat) {
    InputSystem* input = engine.GetSystem<InputSystem>();
    if (!input || key == Key::Unknown || repeat) return;
    if (down) {
      input->InjectKeyDown(key);
    } else {
      input->InjectKeyUp(key);
    }
  };
  events.back = [&engine] {
    if (InputSystem* input = engine.GetSystem<InputSystem>()) input->InjectBack();
  };
  events.focus = [](bool focused) { Application::SetFocused(focused); };
  events.minimise = [&engine, &minimised](bool value) {
    minimised = value;
    Application::SetPaused(value);
    if (AudioSystem* audio = engine.GetSystem<AudioSystem>()) audio->SetPaused(value);
  };
  events.resize = [](int w, int h) { Device::SetScreenSize(w, h); };
  return events;
}

}  // namespace mr
