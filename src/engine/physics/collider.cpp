#include "engine/physics/collider.h"

#include "engine/core/game_object.h"

namespace mr {

void Collider::SetTrigger(bool value) {
  if (trigger == value) return;
  trigger = value;
  ShapeChanged();
}

void Collider::ShapeChanged() {}
void Collider::OnEnable() {}
void Collider::OnDisable() {}

void BoxCollider::SetCenter(const Vec3& value) {
  center = value;
  ShapeChanged();
}

void BoxCollider::SetSize(const Vec3& value) {
  size = value;
  ShapeChanged();
}

Vec3 BoxCollider::WorldCenter() const { return GetTransform().TransformPoint(center); }

Vec3 BoxCollider::WorldSize() const { return Vec3::Scale(size, GetTransform().LossyScale()); }

}  // namespace mr
