// The look of a police car: a black-and-white low-poly body (one mesh, one draw for every car)
// with a push bar, a badge and a flashing light bar on the roof. The police car template calls
// it once for its visible body.
#pragma once

namespace mr {

class GameObject;
class Transform;

/// Builds "CarBody" under car (the object the body roll turns): the body mesh and the
/// "LightBar" with its red and blue lamps and the PoliceLightBar that flashes them.
GameObject* AddPoliceCarBody(Transform& car);

}  // namespace mr
