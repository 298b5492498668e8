/*
 * Maps a turn type to its name through a table indexed by the enum's number.
 */
#include "game/level/turn_type.h"

namespace mr {

const char* TurnTypeName(TurnType type) {
  // The order must match the enum values 0 to 19, so that index 7, for example, gives
  // TA_LEFT_0_60.
  static constexpr const char* NAMES[] = {
      "SideCollision",        "TPDistance",      "TooLate",          "TooEarly",        "StuckEscape",
      "SideCollisionRecover", "TA_180",          "TA_LEFT_0_60",     "TA_LEFT_60_120",  "TA_LEFT_120_150",
      "TA_RIGHT_0_60",        "TA_RIGHT_60_120", "TA_RIGHT_120_150", "RA_180",          "RA_LEFT_0_60",
      "RA_LEFT_60_120",       "RA_LEFT_120_150", "RA_RIGHT_0_60",    "RA_RIGHT_60_120", "RA_RIGHT_120_150"};
  auto index = static_cast<int32_t>(type);
  if (index < 0 || index >= static_cast<int32_t>(sizeof(NAMES) / sizeof(NAMES[0]))) return "Unknown";
  return NAMES[index];
}

}  // namespace mr
