// The base of every scripted car animation: a turn, one of its components (direction sweep,
// steering, body roll, throttle) or a lane recovery. An animation runs for a fixed time in game
// seconds; its owner calls UpdateAnimation once per frame while it runs. Pausing records the
// moment, resuming shifts the start by the paused span, so the animation goes on where it stopped.
// Each car creates its animations when it is first activated and reuses them for every turn.
#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/cars/car_animation_type.h"
#include "game/cars/interpolator.h"

namespace mr {

class CarController;

class CarAnimation {
 public:
  explicit CarAnimation(CarController& car);
  virtual ~CarAnimation();
  CarAnimation(const CarAnimation&) = delete;
  CarAnimation& operator=(const CarAnimation&) = delete;

  /// Called once per frame by the owner while the animation runs.
  virtual void UpdateAnimation() = 0;
  virtual CarAnimationType GetAnimationType() const = 0;
  /// Stops it where it is.
  virtual void AbortAnimation() { inAnimation = false; }
  /// Jumps to the end state.
  virtual void CompleteAnimation() = 0;
  /// Only the first of several pauses counts.
  virtual void PauseAnimation();
  virtual void ResumeAnimation();
  bool IsInAnimation() const { return inAnimation; }

  /// The animated car; it owns the animation.
  Ref<CarController> carController;
  bool inAnimation = false;
  /// Seconds.
  float animDuration = 0;
  /// Game time of the start, moved on by pauses.
  float startTime = 0;
  float pausedTime = 0;
  /// The car's heading in degrees (0 to 360) at the start.
  float startAngle = 0;
  /// The heading offset applied in the last frame.
  float prevAngle = 0;
  bool isAborted = false;
  bool isPaused = false;
  Vec3 startPosition;
  std::unique_ptr<Interpolator> interpolator;

 protected:
  CarController& Car() const;
  static float Now();
  /// (now - startTime) / duration; a duration of 0 or less counts as already over.
  static float Progress(float start, float duration);
  float NormalizedTime() const { return Progress(startTime, animDuration); }
};

}  // namespace mr
