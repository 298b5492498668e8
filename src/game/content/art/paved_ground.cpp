/*
 * Collects the ground rectangles of all paved looks by carrying their corners into world space,
 * skipping those that an axis-aligned rectangle cannot describe.
 */
#include "game/content/art/paved_ground.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"

namespace mr {

std::vector<PavedGround::Area> PavedGround::In(const Scene& scene) {
  std::vector<Area> areas;
  for (GameObject* o : scene.Objects()) {
    for (PavedGround* paved : o->GetComponents<PavedGround>()) {
      const Mat4& world = paved->GetTransform().LocalToWorld();
      Vec3 across = world.MultiplyVector({1, 0, 0}), along = world.MultiplyVector({0, 0, 1});
      // Accepts an axis that is level and runs along world x or z, with tolerances relative to its
      // length so that scale does not matter.
      auto square = [](const Vec3& axis) {
        float length = axis.Magnitude();
        return length > 1e-6f && std::fabs(axis.y) < 1e-4f * length &&
               std::min(std::fabs(axis.x), std::fabs(axis.z)) < 1e-4f * length;
      };
      if (!square(across) || !square(along)) continue;
      Vec3 a = world.MultiplyPoint({-paved->width / 2, 0, -paved->depth / 2});
      Vec3 b = world.MultiplyPoint({paved->width / 2, 0, paved->depth / 2});
      // Turning can swap the corners, so they are sorted: 2 by 4 at the origin, turned by 90
      // degrees, gives x from -2 to 2 and z from -1 to 1.
      areas.push_back({std::min(a.x, b.x), std::min(a.z, b.z), std::max(a.x, b.x), std::max(a.z, b.z)});
    }
  }
  return areas;
}

}  // namespace mr
