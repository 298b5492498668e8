// The car templates: the player's car for easy and for hard handling (tag "Player", each with
// its own paint) and the car of the "TurnTest" scene. All share one build: a root with the
// physics body, the collider and the controller, a rolling "Body", a "FrontEnd" marker, and four
// steering, spinning wheels with dust. The template values (height, steering and roll limits,
// stuck interval) are set here.
#pragma once

#include "engine/core/prefab.h"
#include "game/content/art/car_looks.h"

namespace mr {

/// The car's collider, world units. It is a little smaller than the body that is drawn, so that
/// a turn through a crossing walled in by buildings never grazes their corners; the front end
/// marker sits on the collider's front face, where a wall stops the car.
constexpr float CAR_WIDTH = 0.62f;
constexpr float CAR_LENGTH = 1.4f;
constexpr float CAR_HEIGHT = 0.6f;

Prefab PlayerCarEasyTemplate();
Prefab PlayerCarHardTemplate();
/// Dressed as the player's car of the handling it shows.
Prefab TurnTestCarTemplate(PlayerCarLook look = PlayerCarLook::Easy);

}  // namespace mr
