/*
 * Turns an object once by a hash of its place; the applied flag keeps Start from turning it again
 * after ApplyIn.
 */
#include "game/content/art/look_variation.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/content/art/shape_kit.h"

namespace mr {

float LookVariation::TurnAt(const Vec3& position) const {
  float h = ArtHash(position.x, position.z, salt);
  if (step <= 0) return h * 360.0f;
  // Whole steps in a circle: with step 90 there are 4, so a hash of 0.6 gives floor(2.4) = 2 and a
  // turn of 180 degrees.
  float steps = std::floor(360.0f / step);
  return std::floor(h * steps) * step;
}

void LookVariation::Start() { Apply(); }

void LookVariation::Apply() {
  if (applied) return;
  applied = true;
  Transform& t = GetTransform();
  t.SetLocalRotation(Quat::Euler(0, TurnAt(t.Position()), 0) * t.LocalRotation());
  SetEnabled(false);
}

void LookVariation::ApplyIn(const Scene& scene) {
  for (GameObject* o : scene.Objects()) {
    for (LookVariation* v : o->GetComponents<LookVariation>())
      v->Apply();
  }
}

}  // namespace mr
