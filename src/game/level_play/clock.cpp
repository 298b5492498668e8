/*
 * Turns the hand from a routine that ticks until it is stopped.
 */
#include "game/level_play/clock.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace mr {

bool Clock::IsStarted() const { return clockHandsRotater && Engine::Current().Routines().IsRunning(clockHandsRotater); }

void Clock::ResetClock() {
  if (GameObject* hands = clockHands.Get()) hands->transform.SetRotation(Quat::Identity());
}

void Clock::StartClock() {
  // Any old routine is stopped first, or two would tick and the hand would go twice as fast.
  StopClock();
  clockHandsRotater = StartRoutine(Tick());
}

void Clock::StopClock() {
  if (clockHandsRotater) StopRoutine(clockHandsRotater);
  clockHandsRotater = {};
}

Routine Clock::Tick() {
  while (true) {
    // Sixty ticks of -6 degrees make one full turn.
    if (GameObject* hands = clockHands.Get()) hands->transform.Rotate(Vec3(0, 0, TICK_DEGREES), Space::Self);
    co_await WaitSeconds{TICK_INTERVAL};
  }
}

}  // namespace mr
