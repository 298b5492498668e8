/*
 * Looks up an animation type's name by its number, so NAMES has to keep the order of the enum.
 */
#include "game/cars/car_animation_type.h"

namespace mr {

const char* CarAnimationTypeName(CarAnimationType type) {
  static constexpr const char* NAMES[] = {"DriftTurn", "DriftTurn2", "UTurn",    "FollowPath", "FishTail",
                                          "Steer",     "BodyRoll",   "Throttle", "Direction",  "PathRecover"};
  auto index = static_cast<int32_t>(type);
  // Guards the table against numbers cast to the type from outside 0 to 9.
  if (index < 0 || index >= static_cast<int32_t>(sizeof(NAMES) / sizeof(NAMES[0]))) return "Unknown";
  return NAMES[index];
}

}  // namespace mr
