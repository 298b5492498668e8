// How window events reach the game: pointer, keys and the back button go to the input system,
// focus and minimising to the application (and the sound), size changes to the device. The
// windowed runtime connects its window with it; windowed tests connect theirs the same way.
#pragma once

#include <vector>

#include "engine/app/window_events.h"
#include "engine/input/input_script.h"

namespace mr {

class Engine;

/// The handlers for one engine; `running` turns false when the window is closed and
/// `minimised` follows the window. With `pending`, what the player does is collected there (as
/// the events a recording writes, pointer moves merged per frame) for the runtime to apply
/// before the next frame; without, it reaches the engine at once.
WindowEvents ConnectWindowEvents(Engine& engine, bool& running, bool& minimised,
                                 std::vector<InputScriptEvent>* pending = nullptr);

}  // namespace mr
