/*
 * Builds the item models, glints, map marks, gate and beacon by adding coloured primitives to a
 * ShapeKit and turning the result into one mesh. Callers reach the local builders through Model,
 * which passes them to a cache under a name for each kind. Those names must stay distinct, since
 * two shapes under one name would be taken for the same mesh. Parts overlap or differ slightly in
 * size on purpose, so that joints are covered and no two colours share a surface.
 */
#include "game/content/art/item_meshes.h"

#include <cmath>
#include <string>

#include "engine/render/mesh_primitives.h"
#include "game/content/art/shape_kit.h"

namespace mr {
namespace {

const Color GOLD = Color::FromHex(0xF6C23E);
const Color GOLD_DARK = Color::FromHex(0xD69A22);
const Color GOLD_LIGHT = Color::FromHex(0xFFE07A);
const Color BRASS = Color::FromHex(0xF0B83A);
const Color RIBBON = Color::FromHex(0xD83A3A);
const Color GEM = Color::FromHex(0x3FCFEE);
const Color GEM_LIGHT = Color::FromHex(0x9AEBFF);
const Color GEM_DARK = Color::FromHex(0x2FA8D0);
const Color BANANA = Color::FromHex(0xF4D33F);
const Color BANANA_TIP = Color::FromHex(0x6B4A1E);
const Color GREEN_GLOW = Color::FromHex(0x48F07A);

MeshPtr Coin() {
  ShapeKit kit;
  // The coin faces along z so that its spin about y flashes its face.
  kit.Add(MeshPrimitives::Cylinder(16), {0, 0, 0}, {0.56f, 0.08f, 0.56f}, GOLD_DARK, {90, 0, 0});
  // The layers grow thicker towards the middle, 0.08 for the rim, 0.1 for the inner disc and 0.115
  // for the bars, so each stands out on both faces of the coin.
  kit.Add(MeshPrimitives::Cylinder(16), {0, 0, 0}, {0.44f, 0.1f, 0.44f}, GOLD, {90, 0, 0});
  kit.Box({0, 0, 0}, {0.07f, 0.22f, 0.115f}, GOLD_LIGHT);  // the stamped bar of the coin's mark
  kit.Box({0, 0.06f, 0}, {0.16f, 0.05f, 0.115f}, GOLD_LIGHT);
  kit.Box({0, -0.06f, 0}, {0.16f, 0.05f, 0.115f}, GOLD_LIGHT);
  return kit.Build("CoinModel");
}

// A trapezoid bar: a square frustum turned so its faces line up with x and z.
void Ingot(ShapeKit& kit, const Vec3& centre, float yaw) {
  kit.RectFrustum(centre, {0.5f, 0.15f, 0.24f}, 0.72f, GOLD, yaw);
}

MeshPtr GoldBars() {
  ShapeKit kit;
  Ingot(kit, {0, -0.12f, 0.14f}, 0);
  Ingot(kit, {0, -0.12f, -0.14f}, 0);
  // The lower bars span y from -0.195 to -0.045, and this one, 0.15 high about 0.03, starts at
  // -0.045, so it rests on them crosswise. Changing the bar height means moving these centres too.
  Ingot(kit, {0, 0.03f, 0}, 90);
  kit.Box({0, 0.11f, 0}, {0.14f, 0.01f, 0.24f}, GOLD_LIGHT);
  return kit.Build("GoldModel");
}

MeshPtr Key() {
  ShapeKit kit;
  // The bow: a ring of bars round a hole, in the x-y plane, so that the spin shows its face.
  const float r = 0.15f, cy = 0.2f;
  const MeshPtr bar = MeshPrimitives::Cylinder(6);
  for (int i = 0; i < 10; ++i) {
    float a0 = static_cast<float>(i) * 36.0f * DEG_TO_RAD, a1 = static_cast<float>(i + 1) * 36.0f * DEG_TO_RAD;
    // Neighbouring bars share an end point, and the tenth ends at 360 degrees, where the first
    // began, so the ring closes.
    kit.Segment(bar, {r * std::sin(a0), cy + r * std::cos(a0), 0}, {r * std::sin(a1), cy + r * std::cos(a1), 0}, 0.075f,
                BRASS);
  }
  kit.Box({0, -0.12f, 0}, {0.075f, 0.46f, 0.075f}, BRASS);   // shaft
  kit.Box({0.075f, -0.3f, 0}, {0.1f, 0.07f, 0.06f}, BRASS);  // bit
  kit.Box({0.065f, -0.19f, 0}, {0.08f, 0.06f, 0.06f}, BRASS);
  kit.Box({0, 0.03f, 0}, {0.13f, 0.05f, 0.09f}, GOLD_DARK);  // collar
  kit.Box({0, 0.375f, 0}, {0.09f, 0.08f, 0.09f}, RIBBON);    // ribbon bow at the top
  kit.Box({-0.075f, 0.41f, 0}, {0.11f, 0.07f, 0.05f}, RIBBON, {0, 0, 30});
  kit.Box({0.075f, 0.41f, 0}, {0.11f, 0.07f, 0.05f}, RIBBON, {0, 0, -30});
  return kit.Build("KeyModel");
}

MeshPtr Diamond() {
  ShapeKit kit;
  kit.Add(MeshPrimitives::Frustum(8, 0.55f), {0, 0.06f, 0}, {0.5f, 0.14f, 0.5f}, GEM_LIGHT);
  // Turned over to bring the point down. It spans y from -0.27 to -0.01, exactly where the crown
  // above begins, and the slightly wider girdle hides that seam.
  kit.Add(MeshPrimitives::Frustum(8, 0), {0, -0.14f, 0}, {0.5f, 0.26f, 0.5f}, GEM, {180, 0, 0});
  kit.Add(MeshPrimitives::Cylinder(8), {0, -0.005f, 0}, {0.51f, 0.03f, 0.51f}, GEM_DARK);  // girdle
  return kit.Build("DiamondModel");
}

MeshPtr Bananas() {
  ShapeKit kit;
  // Two fruits, each a crescent of pieces with both ends up, fat in the middle, brown at the tips.
  const MeshPtr piece = MeshPrimitives::Cylinder(6);
  const float r = 0.34f;
  for (int b = 0; b < 2; ++b) {
    Quat turn = Quat::Euler(0, b ? 25.0f : -10.0f, b ? 12.0f : 0);
    Vec3 centre{0, r - 0.18f + 0.06f * static_cast<float>(b), b ? -0.09f : 0.05f};
    const int steps = 7;
    auto at = [&](int i) {
      // The arc runs from 205 to 335 degrees, evenly about 270, so the middle of the fruit is its
      // lowest point and both ends rise.
      float a = (205.0f + 130.0f * static_cast<float>(i) / steps) * DEG_TO_RAD;
      return centre + turn * Vec3(r * std::cos(a), r * std::sin(a), 0);
    };
    for (int i = 0; i < steps; ++i) {
      // Goes from near 0 at the ends to 1 in the middle: piece 0 gives 1 - 3 / 3.5 = 0.14 and a
      // thickness of 0.07, piece 3 gives 1 and 0.13.
      float mid = 1 - std::fabs(static_cast<float>(i) + 0.5f - steps / 2.0f) / (steps / 2.0f);
      bool tip = i == 0 || i == steps - 1;
      kit.Segment(piece, at(i), at(i + 1), 0.06f + 0.07f * mid, tip ? BANANA_TIP : BANANA);
    }
  }
  return kit.Build("BananaModel");
}

}  // namespace

MeshPtr ItemMeshes::Model(ItemType type) {
  switch (type) {
    case ItemType::Coin:
      return ShapeKit::Cached("Item/Coin", Coin);
    case ItemType::Gold:
      return ShapeKit::Cached("Item/Gold", GoldBars);
    case ItemType::Key:
      return ShapeKit::Cached("Item/Key", Key);
    case ItemType::Diamond:
      return ShapeKit::Cached("Item/Diamond", Diamond);
    case ItemType::Banana:
      return ShapeKit::Cached("Item/Banana", Bananas);
    default:
      // The end point lands here as well, since its look comes from Gate and Beacon. Callers must
      // be ready for null, as AddItemLook is.
      return nullptr;
  }
}

MeshPtr ItemMeshes::Sparkle() {
  return ShapeKit::Cached("Item/Sparkle", [] {
    ShapeKit kit;
    const Vec3 points[4] = {{0.42f, 0.25f, 0}, {-0.3f, -0.1f, 0.3f}, {0.05f, 0.4f, -0.38f}, {-0.25f, 0.3f, -0.2f}};
    const float sizes[4] = {0.11f, 0.08f, 0.09f, 0.06f};
    for (int i = 0; i < 4; ++i) {
      // Stretching each sphere to 1.6 times its size in y and 0.6 times across makes a tall, thin
      // glint.
      kit.Add(MeshPrimitives::Sphere(4), points[i], {sizes[i] * 0.6f, sizes[i] * 1.6f, sizes[i] * 0.6f},
              Color::FromHex(0xFFF6C8), {0, static_cast<float>(i) * 30.0f, 0});
    }
    return kit.Build("Sparkle");
  });
}

MeshPtr ItemMeshes::MiniMapMark(ItemType type) {
  // One builder serves every kind, so the kind's number has to be in the key; otherwise all kinds
  // would get the mark that was built first.
  std::string key = "Item/Mark/" + std::to_string(static_cast<int>(type));
  return ShapeKit::Cached(key, [type] {
    ShapeKit kit;
    switch (type) {
      case ItemType::Coin:
        kit.Flat({0, 0, 0}, 1.8f, 1.8f, GOLD, 45);
        break;
      case ItemType::Gold:
        kit.Flat({0, 0, 0}, 2.8f, 2.8f, Color::FromHex(0x8A5A00));
        // The upper square is lifted by 0.01 so that it does not fight with the rim for the same
        // depth. Being 0.6 smaller, it leaves 0.3 of the dark one showing on each side.
        kit.Flat({0, 0.01f, 0}, 2.2f, 2.2f, Color::FromHex(0xFFB020));
        break;
      case ItemType::Diamond:
        kit.Flat({0, 0, 0}, 2.6f, 2.6f, GEM_DARK, 45);
        kit.Flat({0, 0.01f, 0}, 1.8f, 1.8f, GEM_LIGHT, 45);
        break;
      case ItemType::Banana:
        kit.Flat({-0.5f, 0, 0}, 0.7f, 2.6f, BANANA, 20);
        kit.Flat({0.5f, 0, 0}, 0.7f, 2.6f, BANANA, -20);
        break;
      case ItemType::Key:
        // A bright star with a dark rim: the thing to find first.
        kit.Flat({0, 0, 0}, 4.4f, 4.4f, Color::FromHex(0x5A1A60));
        kit.Flat({0, 0, 0}, 4.4f, 4.4f, Color::FromHex(0x5A1A60), 45);
        // A square and its copy turned by 45 degrees make an eight-pointed star. Both bright
        // squares lie above both dark ones, so the rim shows only round the outside.
        kit.Flat({0, 0.01f, 0}, 3.4f, 3.4f, Color::FromHex(0xFF5AF0));
        kit.Flat({0, 0.01f, 0}, 3.4f, 3.4f, Color::FromHex(0xFF5AF0), 45);
        break;
      case ItemType::EndPoint:
        kit.Flat({0, 0, 0}, 5.2f, 5.2f, Color::White());
        kit.Flat({0, 0.01f, 0}, 4.2f, 4.2f, Color::FromHex(0x18B548));
        kit.Flat({0, 0.02f, 0}, 1.6f, 1.6f, Color::White(), 45);
        break;
      default:
        kit.Flat({0, 0, 0}, 1, 1, Color::White());
        break;
    }
    return kit.Build("MiniMapMark");
  });
}

MeshPtr ItemMeshes::Gate() {
  return ShapeKit::Cached("Item/Gate", [] {
    ShapeKit kit;
    const Color white = Color::FromHex(0xF4F1EA), black = Color::FromHex(0x23232A), red = Color::FromHex(0xD43D32);
    const float x = 0.93f, top = 1.9f;
    for (float sx : {-x, x}) {
      for (int i = 0; i < 5; ++i) {
        // Five sections of 0.36 fill the post from 0.1 to 1.9. For i = 1 the section starts at
        // 0.46 and its box is centred at 0.64; even sections are red, so both ends of the post
        // are.
        float y0 = 0.1f + static_cast<float>(i) * (top - 0.1f) / 5;
        kit.Box({sx, y0 + (top - 0.1f) / 10, 0}, {0.16f, (top - 0.1f) / 5, 0.16f}, i % 2 ? white : red);
      }
      kit.Add(MeshPrimitives::Sphere(8), {sx, top + 0.1f, 0}, {0.22f, 0.22f, 0.22f}, GREEN_GLOW);
      kit.Box({sx, 0.06f, 0}, {0.28f, 0.12f, 0.28f}, black);
    }
    // The chequered banner and the finish line on the road.
    const int columns = 10;
    float cell = 2 * x / columns;
    for (int row = 0; row < 2; ++row) {
      for (int c = 0; c < columns; ++c) {
        // The parity of row plus column alternates the colours both ways, and the banner and the
        // road line use the same value, so their patterns match.
        Color color = (row + c) % 2 ? black : white;
        kit.Box({-x + cell * (static_cast<float>(c) + 0.5f), top - 0.12f - 0.16f * static_cast<float>(row), 0},
                {cell, 0.16f, 0.06f}, color);
        // The two rows are centred at z = -0.1 and 0.1 and are 0.2 deep, so they meet at z = 0,
        // right under the banner.
        kit.Flat({-x + cell * (static_cast<float>(c) + 0.5f), 0.045f, -0.1f + 0.2f * static_cast<float>(row)}, cell,
                 0.2f, color);
      }
    }
    return kit.Build("EndGate");
  });
}

MeshPtr ItemMeshes::Beacon() {
  return ShapeKit::Cached("Item/Beacon", [] {
    ShapeKit kit;
    // A four-sided point turned upside down, with its tip at y = -0.4, so the arrow points down at
    // the gate. The shaft starts at 0.075, just inside the head's top at 0.1, which leaves no gap.
    kit.Add(MeshPrimitives::Frustum(4, 0), {0, -0.15f, 0}, {0.55f, 0.5f, 0.55f}, GREEN_GLOW, {180, 0, 0});
    kit.Box({0, 0.25f, 0}, {0.22f, 0.35f, 0.22f}, GREEN_GLOW);
    return kit.Build("Beacon");
  });
}

}  // namespace mr
