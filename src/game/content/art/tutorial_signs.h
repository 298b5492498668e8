// The tutorial's explanatory signs, placed on the fixed map: the perfect-turn line painted across
// the approach lane with an arrow board at the road side pointing the way to turn, and the tall
// chequered flag over the end point. Each is one shared mesh on a plain object.
#pragma once

#include "engine/core/math.h"

namespace mr {

class GameObject;

/// A red-and-white stripe across a lane `width` wide, lying at the object's origin across its
/// local x axis (the car drives along +z into it).
GameObject* CreatePerfectTurnLine(const Vec3& position, float yaw, float width);
/// A post with a yellow board and a black arrow pointing to the object's local -x (left).
GameObject* CreateTurnArrowSign(const Vec3& position, float yaw);
/// A tall post with a chequered flag, for the end point.
GameObject* CreateFinishFlagSign(const Vec3& position, float yaw);

}  // namespace mr
