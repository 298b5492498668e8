// The developer scene "TurnTest": the turn test car alone on the sand, seen from three quarters
// behind, so that its drift turn — heading swing with overshoot, steering and body roll — can
// be watched. The Left and Right arrow keys start a turn; --autoturn on turns every 1.5 s.
#pragma once

namespace mr {

class Engine;

void RegisterTurnTestScene(Engine& engine);

}  // namespace mr
