// The base of every game behaviour: the engine calls Start before its first frame, then Update,
// FixedUpdate (each physics step) and LateUpdate while it is active and enabled, and delivers
// contacts, taps and application notifications. A behaviour also owns its routines.
#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace mr {

class Collider;
struct Collision;

class Behaviour : public Component {
 public:
  Behaviour();

  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}

  /// Contacts reach every behaviour of an active object, enabled or not, after the physics step.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  /// A press and release on this object's collider, as seen through a camera that draws it.
  virtual void OnTap() {}

  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  /// Runs the routine at once up to its first wait; it then resumes once per frame after Update.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();
};

}  // namespace mr
