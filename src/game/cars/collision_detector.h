// A diagnostic aid for car templates: logs every collision (both tags and the first contact
// normal) and every trigger contact (both tags and, for a road, the block) it receives. It
// changes nothing; the lines appear with debug logging on.
#pragma once

#include "engine/core/behaviour.h"

namespace mr {

class CollisionDetector : public Behaviour {
 public:
  void OnCollisionEnter(const Collision& collision) override;
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace mr
