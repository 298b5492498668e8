/*
 * Lets the switcher read a marker's place the same way whether it is placed or offset from a
 * target; ask HasPosition first, because position() throws once an offset target is gone.
 */
#include "game/level_play/camera_position.h"

#include "engine/core/error.h"
#include "engine/core/game_object.h"

namespace mr {

void CameraPosition::Awake() {
  // Made once here, so a later change to initialRotation does not reach rotation().
  if (offsetMode) initialQuaternion = Quat::Euler(initialRotation);
}

Vec3 CameraPosition::offsetPosition() const {
  if (!offsetMode) throw Error("not offset mode.");
  const GameObject* target = offsetTarget.Get();
  if (!target) throw Error("the offset target of camera position '" + Name() + "' is gone.");
  return target->transform.Position() + offset;
}

Vec3 CameraPosition::position() const { return offsetMode ? offsetPosition() : GetTransform().Position(); }

Quat CameraPosition::rotation() const { return offsetMode ? initialQuaternion : GetTransform().Rotation(); }

bool CameraPosition::HasPosition() const { return !offsetMode || offsetTarget; }

}  // namespace mr
