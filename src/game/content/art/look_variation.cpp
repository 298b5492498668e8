#include "game/content/art/look_variation.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "game/content/art/shape_kit.h"

namespace mr {

float LookVariation::TurnAt(const Vec3& position) const {
  float h = ArtHash(position.x, position.z, salt);
  if (step <= 0) return h * 360.0f;
  float steps = std::floor(360.0f / step);
  return std::floor(h * steps) * step;
}

void LookVariation::Start() {
  Transform& t = GetTransform();
  t.SetLocalRotation(Quat::Euler(0, TurnAt(t.Position()), 0) * t.LocalRotation());
  SetEnabled(false);
}

}  // namespace mr
