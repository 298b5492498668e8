// One wheel of a car template: a holder that steers (its WheelController), the spinning tyre and
// rim under it, and the dust it throws. The player's, the police's and the turn test car's
// templates put four on their roots, front wheels first.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/math.h"

namespace mr {

class GameObject;
class WheelController;

/// The wheel at position (local to car, its axle's height = the wheel's radius) named name; its
/// dust particles are drawn from dustSeed.
WheelController* AddCarWheel(GameObject& car, const std::string& name, const Vec3& position, float wheelRadius,
                             uint32_t dustSeed);

}  // namespace mr
