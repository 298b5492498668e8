// How window events reach the game: pointer, keys and the back button go to the input system,
// focus and minimising to the application (and the sound), size changes to the device. The
// windowed runtime connects its window with it; windowed tests connect theirs the same way.
#pragma once

#include "engine/app/window_events.h"

namespace mr {

class Engine;

/// The handlers for one engine; `running` turns false when the window is closed and
/// `minimised` follows the window.
WindowEvents ConnectWindowEvents(Engine& engine, bool& running, bool& minimised);

}  // namespace mr
