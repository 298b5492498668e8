// The clock face of the level screen: its hand ticks one step a second, like a seconds hand,
// while the level is being played. The level scene resets, starts and stops it.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace mr {

class GameObject;

class Clock : public Behaviour {
 public:
  /// Degrees the hand turns about its own z axis at each tick.
  static constexpr float TICK_DEGREES = -6.0f;
  /// Game seconds between ticks.
  static constexpr float TICK_INTERVAL = 1.0f;

  Ref<GameObject> clockHands;
  RoutineHandle clockHandsRotater;

  /// A tick routine is running.
  bool IsStarted() const;
  /// Puts the hand back to twelve (world rotation with Euler angles 0, 0, 0).
  void ResetClock();
  /// Restarts the ticking: the hand turns at once, then once a second.
  void StartClock();
  void StopClock();

 private:
  Routine Tick();
};

}  // namespace mr
