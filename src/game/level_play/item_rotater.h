// The constant spin of an item's model on the road; stopped when the item is taken.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace mr {

class ItemRotater : public Behaviour {
 public:
  /// Degrees per second.
  float ROTATE_SPEED = 180;
  /// Euler-angle weights of the spin about the object's own axes, set in the template.
  Vec3 rotationAxis{0, 1, 0};

  void Update() override;
  void StopRotation() { stopped = true; }
  bool IsStopped() const { return stopped; }

 private:
  bool stopped = false;
};

}  // namespace mr
