/*
 * Assembles flat instrument meshes out of simple shapes and shares them between callers. The wheel
 * is kept in a function-local static, so its builder runs only on the first call, while the clock
 * parts go through a cache keyed by name. The wheel's vertices are all white and split over two
 * submeshes, whereas the clock parts carry their colours in the vertices.
 */
#include "game/content/art/hud_meshes.h"

#include <cmath>

#include "engine/core/math.h"
#include "engine/render/color.h"
#include "engine/render/mesh_primitives.h"
#include "game/content/art/ui_shapes.h"
#include "game/content/art/ui_style.h"

namespace mr {

MeshPtr HudMeshes::SteeringWheel() {
  static const MeshPtr mesh = [] {
    const Mesh& box = *MeshPrimitives::Box();
    MeshBuilder b;
    constexpr int SEGMENTS = 20;
    for (int i = 0; i < SEGMENTS; ++i) {
      float angle = 360.0f * static_cast<float>(i) / SEGMENTS;
      Quat q = Quat::Euler(0, 0, angle);
      // The same rotation places and tilts each box, so its long side follows the rim. Centres 18
      // degrees apart at radius 0.9 lie about 0.28 apart, so boxes 0.3 wide close the ring.
      b.Add(box, Mat4::TRS(q * Vec3(0, 0.9f, 0), q, {0.3f, 0.14f, 0.05f}), Color::White(), 0);
    }
    for (float angle : {90.0f, 270.0f, 180.0f}) {
      Quat q = Quat::Euler(0, 0, angle);
      b.Add(box, Mat4::TRS(q * Vec3(0, 0.45f, 0), q, {0.12f, 0.9f, 0.04f}), Color::White(), 0);
    }
    b.Add(*MeshPrimitives::Disc(16), Mat4::TRS({0, 0, -0.01f}, Quat::Identity(), {0.45f, 0.45f, 1}), Color::White(), 1);
    // A mark at the top, so that the wheel's turn reads at a glance.
    b.Add(box, Mat4::TRS({0, 0.9f, -0.01f}, Quat::Identity(), {0.16f, 0.16f, 0.06f}), Color::White(), 1);
    return b.Build("SteeringWheel");
  }();
  return mesh;
}

MeshPtr HudMeshes::ClockFace() {
  return UiShapes::Cached("ClockFace", [] {
    UiShapes s;
    s.Disc({}, 0.5f, UiStyle::SAND_DEEP, 36);
    s.Disc({}, 0.42f, UiStyle::SAND, 36);
    for (int i = 0; i < 12; ++i) {
      // Sine for x and cosine for y start the ticks at the top: i = 3 gives 90 degrees and the
      // direction (1, 0).
      float a = static_cast<float>(i) * 30.0f * 3.14159265f / 180.0f;
      Vec3 dir{std::sin(a), std::cos(a), 0};
      float inner = i % 3 == 0 ? 0.27f : 0.32f;
      s.Segment(dir * inner, dir * 0.38f, i % 3 == 0 ? 0.06f : 0.035f, UiStyle::TEXT_SOFT);
    }
    return s.Build("ClockFace");
  });
}

MeshPtr HudMeshes::ClockHand() {
  return UiShapes::Cached("ClockHand", [] {
    UiShapes s;
    s.Segment({0, -0.06f, 0}, {0, 0.36f, 0}, 0.05f, UiStyle::ACCENT);
    s.Disc({}, 0.06f, UiStyle::TEXT_DARK, 16);
    return s.Build("ClockHand");
  });
}

}  // namespace mr
