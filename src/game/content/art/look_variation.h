// Gives repeated scenery a turn of its own so that a row of identical pieces does not look
// stamped: in its first frame it turns its object about the up axis by an angle read from the
// object's world position (the same place always gets the same turn), then switches itself off.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace mr {

class Scene;

class LookVariation : public Behaviour {
 public:
  /// Turns come in steps of this many degrees (90 keeps a square footprint); 0 allows any angle.
  float step = 0;
  /// Mixed into the position, so that two kinds on one spot turn differently.
  unsigned salt = 0;

  void Start() override;
  /// Turns the object now and switches off (once).
  void Apply();
  /// Applies every variation of the scene, for scenery built behind the loading screen: it is
  /// then in place (and drawn merged) before the scene is switched on, not turned in its first
  /// frame.
  static void ApplyIn(const Scene& scene);
  /// The turn in degrees an object at this world position gets.
  float TurnAt(const Vec3& position) const;

 private:
  bool applied = false;
};

}  // namespace mr
