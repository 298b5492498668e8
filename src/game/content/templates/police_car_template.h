// The police car template the level scenes spawn their chasers from: a PoliceCarController with
// its tuning, a physics body and a solid box (tag "PoliceCar"), the black-and-white body with its
// flashing light bar, four wheels (the rear ones trail dust), a front-end marker, the looping siren
// source, a crash sound source and a mark for the mini map.
#pragma once

#include "engine/core/prefab.h"

namespace mr {

/// The police car's tuning, chosen so the chase is exciting but fair.
struct PoliceCarTuning {
  /// Seconds between two forecast plans: about the time the player needs from one crossing to
  /// the next, so that a plan is never far behind the player's choices.
  static constexpr float CHASING_PATH_UPDATE_INTERVAL = 2.0f;
  /// Sideways offset of the start places: the cars of a pack stand staggered in the lane.
  static constexpr float POSITION_OFFSET = 0.3f;
  /// Seconds on one spot before a behind-chasing car turns away: long enough not to jerk away
  /// when it is only held up by another car, short enough that a blocked car is soon back.
  static constexpr float STUCK_DECISION_INTERVAL = 1.5f;
  static constexpr float SIREN_VOLUME = 0.45f;
};

/// "PoliceCar": see above.
Prefab PoliceCarTemplate();

}  // namespace mr
