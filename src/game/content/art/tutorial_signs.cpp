/*
 * Makes three road signs out of ShapeKit primitives. Each creator asks the mesh cache for its look
 * by key, so the drawing lambda runs on the first request and later signs reuse that mesh.
 * SignObject then wraps the mesh in a new object placed and turned in the world. Shapes are laid
 * out round the origin with y = 0 as the ground, so position is the point where a sign stands.
 */
#include "game/content/art/tutorial_signs.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/render/color.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/art/art_materials.h"
#include "game/content/art/shape_kit.h"

namespace mr {
namespace {

constexpr Color SIGN_RED = Color::FromHex(0xD8343A);
constexpr Color SIGN_WHITE = Color::FromHex(0xF4F1E8);
constexpr Color SIGN_YELLOW = Color::FromHex(0xFFC83D);
constexpr Color SIGN_INK = Color::FromHex(0x2A3147);
constexpr Color POST_GREY = Color::FromHex(0x8A8F98);

// The returned root carries the position and yaw, while the renderer sits on a child object.
GameObject* SignObject(const std::string& name, const Vec3& position, float yaw, const MeshPtr& mesh) {
  GameObject* sign = GameObject::Create(name);
  sign->transform.SetPosition(position);
  sign->transform.SetEulerAngles({0, yaw, 0});
  GameObject* look = GameObject::Create(name + "Look", &sign->transform);
  look->AddComponent<MeshRenderer>()->Set(mesh, ArtMaterials::Painted());
  return sign;
}

}  // namespace

GameObject* CreatePerfectTurnLine(const Vec3& position, float yaw, float width) {
  // The width is part of the key in whole hundredths: 3.5 gives "PerfectTurnLine350". Widths that
  // truncate to the same number share the mesh made first.
  MeshPtr mesh = ShapeKit::Cached("PerfectTurnLine" + std::to_string(static_cast<int>(width * 100)), [width] {
    ShapeKit kit;
    // Chequers along the line, so it reads at any camera height.
    const int pieces = 8;
    float piece = width / static_cast<float>(pieces);
    for (int i = 0; i < pieces; ++i) {
      // The half step centres each piece in its share: a width of 4 gives pieces of 0.5 centred
      // from -1.75 to 1.75.
      float x = -width / 2 + piece * (static_cast<float>(i) + 0.5f);
      kit.Flat({x, 0.03f, 0}, piece, 0.16f, i % 2 == 0 ? SIGN_RED : SIGN_WHITE);
    }
    return kit.Build("PerfectTurnLine");
  });
  return SignObject("PerfectTurnLine", position, yaw, mesh);
}

GameObject* CreateTurnArrowSign(const Vec3& position, float yaw) {
  MeshPtr mesh = ShapeKit::Cached("TurnArrowSign", [] {
    ShapeKit kit;
    kit.Block({0, 0.6f, 0}, {0.08f, 1.2f, 0.08f}, POST_GREY);
    kit.Box({0, 1.45f, 0}, {0.9f, 0.55f, 0.06f}, SIGN_YELLOW);
    // Larger but thinner than the yellow board, so it shows as a 0.03 border while the yellow
    // stands 0.01 proud on both faces.
    kit.Box({0, 1.45f, 0}, {0.96f, 0.61f, 0.04f}, SIGN_INK);
    // The arrow: a shaft and a head pointing to -x, on both faces.
    for (float side : {-1.0f, 1.0f}) {
      // Pieces 0.02 thick centred at 0.04 start at 0.03, right on the yellow board's surface.
      float z = side * 0.04f;
      kit.Box({0.08f, 1.45f, z}, {0.42f, 0.1f, 0.02f}, SIGN_INK);
      kit.Box({-0.16f, 1.52f, z}, {0.22f, 0.08f, 0.02f}, SIGN_INK, {0, 0, -40});
      kit.Box({-0.16f, 1.38f, z}, {0.22f, 0.08f, 0.02f}, SIGN_INK, {0, 0, 40});
    }
    return kit.Build("TurnArrowSign");
  });
  return SignObject("TurnArrowSign", position, yaw, mesh);
}

GameObject* CreateFinishFlagSign(const Vec3& position, float yaw) {
  MeshPtr mesh = ShapeKit::Cached("FinishFlagSign", [] {
    ShapeKit kit;
    kit.Segment(MeshPrimitives::Cylinder(8), {0, 0, 0}, {0, 3.2f, 0}, 0.1f, POST_GREY);
    const int columns = 5, rows = 3;
    const float cell = 0.22f;
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        // Cells run right from x = 0.06, beside the pole, to 1.16, and down from y = 3.1 to 2.44.
        Vec3 centre{0.06f + cell * (static_cast<float>(c) + 0.5f), 3.1f - cell * (static_cast<float>(r) + 0.5f), 0};
        kit.Box(centre, {cell, cell, 0.04f}, (r + c) % 2 == 0 ? SIGN_INK : SIGN_WHITE);
      }
    }
    return kit.Build("FinishFlagSign");
  });
  return SignObject("FinishFlagSign", position, yaw, mesh);
}

}  // namespace mr
