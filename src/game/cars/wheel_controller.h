// One wheel of a car: its holder (this behaviour's object) turns about the up axis to steer, the
// wheel mesh (wheelObject) spins about its axle, and a dust emitter trails behind it. The car
// drives its wheels through UpdateSteer after each frame.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace mr {

class GameObject;
class ParticleSystem;

class WheelController : public Behaviour {
 public:
  /// The wheel's mesh, spun about its own x axis (the axle).
  Ref<GameObject> wheelObject;
  /// Dust behind the wheel; optional.
  Ref<ParticleSystem> wheelDustParticleSystem;

  /// Sets the holder's local rotation to angle degrees about the up axis.
  void Steer(float angle);
  /// Spins the wheel by angle degrees about its axle, on top of its current rotation.
  void Rotate(float angle);
  void PauseDust();
  void ResumeDust();
};

}  // namespace mr
