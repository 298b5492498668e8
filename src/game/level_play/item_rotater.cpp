/*
 * Spins the object by frame time, so its speed does not depend on the frame rate.
 */
#include "game/level_play/item_rotater.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace mr {

void ItemRotater::Update() {
  if (stopped) return;
  GetTransform().Rotate(rotationAxis * (ROTATE_SPEED * Time::DeltaTime()), Space::Self);
}

}  // namespace mr
