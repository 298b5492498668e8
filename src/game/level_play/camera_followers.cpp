/*
 * Moves an object with its target each frame; when the target is gone, the object stays where it
 * is.
 */
#include "game/level_play/camera_followers.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace mr {

void TargetFollower::LateUpdate() {
  if (const GameObject* target = targetObject.Get()) GetTransform().SetPosition(target->transform.Position() + offset);
}

void OrbitScript::Update() {
  const GameObject* target = targetObject.Get();
  if (!target) return;
  Quat turn = Quat::AngleAxis(speed * Time::DeltaTime(), Vec3::Up());
  Vec3 centre = target->transform.Position();
  // Only the arm from the centre is turned, which keeps its length.
  GetTransform().SetPosition(centre + turn * (GetTransform().Position() - centre));
  GetTransform().SetRotation(turn * GetTransform().Rotation());
}

}  // namespace mr
