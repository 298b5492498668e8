#include "game/content/art/road_meshes.h"

#include <string>
#include <vector>

#include "engine/render/mesh_primitives.h"
#include "game/content/art/map_looks.h"
#include "game/content/art/shape_kit.h"

namespace mr {
namespace {

constexpr float U = MAP_CELL_UNIT;
constexpr float H = U / 2;
constexpr float LANE_EDGE = H - RoadMeshes::KERB_WIDTH - 0.1f;  // the white edge line's offset
constexpr float LINE_WIDTH = 0.05f;

const Color ASPHALT = Color::FromHex(0x4B4A50);
const Color KERB = Color::FromHex(0xCFC6B6);
const Color KERB_EDGE = Color::FromHex(0x3E3D42);
const Color WHITE_PAINT = Color::FromHex(0xF2EEE6);
const Color YELLOW_PAINT = Color::FromHex(0xF2C230);

// Sides in the order Forward (+z), Back (-z), Left (-x), Right (+x), as the road pieces' exits.
constexpr unsigned F = 1, B = 2, L = 4, R = 8;

unsigned ExitsOf(RoadShape shape) {
  switch (shape) {
    case RoadShape::DeadEnd:
      return F;
    case RoadShape::Straight:
      return F | B;
    case RoadShape::Corner:
      return F | R;
    case RoadShape::TJunction:
      return B | L | R;
    case RoadShape::Crossing:
      return F | B | L | R;
    default:
      return 0;
  }
}

// The unit vector out of the cell through a side, and the one along that side (to its right).
Vec3 Outward(unsigned side) {
  switch (side) {
    case F:
      return Vec3::Forward();
    case B:
      return Vec3::Back();
    case L:
      return Vec3::Left();
    default:
      return Vec3::Right();
  }
}

float YawOf(unsigned side) {
  switch (side) {
    case F:
      return 0;
    case R:
      return 90;
    case B:
      return 180;
    default:
      return 270;
  }
}

// A point given in the frame of a side: `along` across the side, `in` inwards from the edge.
Vec3 OnSide(unsigned side, float along, float in, float y) {
  Vec3 out = Outward(side);
  Vec3 across{out.z, 0, -out.x};
  return out * (H - in) + across * along + Vec3(0, y, 0);
}

// A rectangle at the asphalt's height, centred at (x, z): where the asphalt shows, or a stone
// that hides it.
std::vector<Vec3> AsphaltOutline(float x, float z, float sizeX, float sizeZ) {
  return ShapeKit::Rectangle(x - sizeX / 2, z - sizeZ / 2, x + sizeX / 2, z + sizeZ / 2, RoadMeshes::ASPHALT_Y);
}

void Kerb(ShapeKit& kit, unsigned side) {
  const float w = RoadMeshes::KERB_WIDTH, h = RoadMeshes::KERB_HEIGHT;
  Vec3 c = OnSide(side, 0, w / 2, h / 2);
  bool alongX = side == F || side == B;
  kit.Block(c, alongX ? Vec3(U, h, w) : Vec3(w, h, U), KERB);
  // The gutter along the kerb, a shade darker than the road.
  Vec3 gutter = OnSide(side, 0, w + 0.04f, RoadMeshes::WEAR_Y);
  kit.Flat(gutter, alongX ? U : 0.08f, alongX ? 0.08f : U, KERB_EDGE);
}

// A corner stone where two open sides meet, so that the junction keeps its kerb lines.
// Returns its outline, which the asphalt goes round.
std::vector<Vec3> Nub(ShapeKit& kit, float sx, float sz) {
  const float w = RoadMeshes::KERB_WIDTH, h = RoadMeshes::KERB_HEIGHT;
  Vec3 c{sx * (H - w / 2), h / 2, sz * (H - w / 2)};
  kit.Block(c, {w, h, w}, KERB);
  return AsphaltOutline(c.x, c.z, w, w);
}

// A line painted along the travel axis of a side's lane, from the edge `from` to `to` inwards.
void LaneLine(ShapeKit& kit, unsigned side, float across, float from, float to, const Color& c, float width) {
  Vec3 a = OnSide(side, across, from, RoadMeshes::MARKING_Y), b = OnSide(side, across, to, RoadMeshes::MARKING_Y);
  Vec3 mid = (a + b) * 0.5f;
  float length = Vec3::Distance(a, b);
  kit.Flat(mid, width, length, c, YawOf(side));
}

void CentreDash(ShapeKit& kit, unsigned side, float from, float to) {
  LaneLine(kit, side, 0, from, to, YELLOW_PAINT, 0.07f);
}

void Zebra(ShapeKit& kit, unsigned side) {
  const float inner = LANE_EDGE - 0.05f;
  for (int i = 0; i < 4; ++i) {
    float across = -inner + 0.14f + static_cast<float>(i) * (2 * inner - 0.28f) / 3.0f;
    LaneLine(kit, side, across, 0.06f, 0.36f, WHITE_PAINT, 0.13f);
  }
}

MeshPtr BuildShape(RoadShape shape) {
  ShapeKit kit;
  unsigned exits = ExitsOf(shape);
  for (unsigned s : {F, B, L, R}) {
    if (!(exits & s)) Kerb(kit, s);
  }
  // Corner stones between two open sides.
  const struct {
    unsigned a, b;
    float sx, sz;
  } corners[4] = {{F, L, -1, 1}, {F, R, 1, 1}, {B, L, -1, -1}, {B, R, 1, -1}};
  std::vector<std::vector<Vec3>> nubs;
  for (const auto& c : corners) {
    if ((exits & c.a) && (exits & c.b)) nubs.push_back(Nub(kit, c.sx, c.sz));
  }
  // The asphalt between the kerbs (each runs along a whole closed side), round the corner stones.
  const float w = RoadMeshes::KERB_WIDTH;
  float x0 = (exits & L) ? -H : -H + w, x1 = (exits & R) ? H : H - w;
  float z0 = (exits & B) ? -H : -H + w, z1 = (exits & F) ? H : H - w;
  kit.Ledge(AsphaltOutline((x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0), nubs, ASPHALT);

  const float edgeIn = RoadMeshes::KERB_WIDTH;  // where a lane meets a closed side's kerb
  switch (shape) {
    case RoadShape::Straight:
      for (float x : {-LANE_EDGE, LANE_EDGE}) {
        LaneLine(kit, F, x, 0, U, WHITE_PAINT, LINE_WIDTH);
      }
      CentreDash(kit, F, 0.2f, 0.75f);
      CentreDash(kit, F, 1.25f, 1.8f);
      break;
    case RoadShape::DeadEnd:
      for (float x : {-LANE_EDGE, LANE_EDGE}) {
        LaneLine(kit, F, x, 0, U - edgeIn - 0.1f, WHITE_PAINT, LINE_WIDTH);
      }
      LaneLine(kit, B, 0, edgeIn + 0.1f, edgeIn + 0.15f, WHITE_PAINT, 2 * LANE_EDGE + LINE_WIDTH);
      CentreDash(kit, F, 0.2f, 0.75f);
      break;
    case RoadShape::Corner: {
      // Outer edge along the two closed sides, inner edge round the corner stone.
      LaneLine(kit, F, -LANE_EDGE, 0, U - edgeIn - 0.1f, WHITE_PAINT, LINE_WIDTH);
      LaneLine(kit, R, LANE_EDGE, 0, U - edgeIn - 0.1f, WHITE_PAINT, LINE_WIDTH);
      LaneLine(kit, F, LANE_EDGE, 0, 0.32f, WHITE_PAINT, LINE_WIDTH);
      LaneLine(kit, R, -LANE_EDGE, 0, 0.32f, WHITE_PAINT, LINE_WIDTH);
      CentreDash(kit, F, 0.2f, 0.7f);
      CentreDash(kit, R, 0.2f, 0.7f);
      kit.Flat({0.12f, RoadMeshes::MARKING_Y, 0.12f}, 0.07f, 0.3f, YELLOW_PAINT, 45);
      break;
    }
    case RoadShape::TJunction:
      LaneLine(kit, L, LANE_EDGE, 0, U, WHITE_PAINT, LINE_WIDTH);  // along the closed side
      Zebra(kit, B);
      for (unsigned s : {L, R}) {
        CentreDash(kit, s, 0.15f, 0.45f);
      }
      break;
    case RoadShape::Crossing:
      for (unsigned s : {F, B, L, R}) {
        Zebra(kit, s);
      }
      break;
    default:
      break;
  }
  return kit.Build("Road_" + std::to_string(static_cast<int>(shape)));
}

}  // namespace

MeshPtr RoadMeshes::Shape(RoadShape shape) {
  if (shape == RoadShape::Unknown) shape = RoadShape::Isolated;
  return ShapeKit::Cached("Road/" + std::to_string(static_cast<int>(shape)), [shape] { return BuildShape(shape); });
}

MeshPtr RoadMeshes::WornOverlay() {
  return ShapeKit::Cached("Road/Worn", [] {
    ShapeKit kit;
    const Color patch = Color::FromHex(0x3C3B40), faded = Color::FromHex(0x5B5A5E), crack = Color::FromHex(0x2C2B2F);
    kit.Flat({-0.3f, WEAR_Y, 0.25f}, 0.55f, 0.4f, patch, 8);
    kit.Flat({0.35f, WEAR_Y, -0.35f}, 0.35f, 0.5f, faded, -12);
    kit.Flat({0.1f, WEAR_Y + 0.002f, 0.45f}, 0.04f, 0.5f, crack, 35);
    kit.Flat({0.25f, WEAR_Y + 0.002f, 0.1f}, 0.035f, 0.45f, crack, -20);
    kit.Flat({-0.35f, WEAR_Y + 0.002f, -0.3f}, 0.035f, 0.6f, crack, 70);
    return kit.Build("Road_Worn");
  });
}

MeshPtr RoadMeshes::DustOverlay() {
  return ShapeKit::Cached("Road/Dust", [] {
    // Soft drifts of sand along one kerb and a thin film across the lane.
    ShapeKit kit;
    const Color drift = Color::FromHex(0x9A8A6C), light = Color::FromHex(0xB09E7C);
    const MeshPtr disc = MeshPrimitives::Disc(8);
    kit.Add(disc, {-0.6f, WEAR_Y, 0.1f}, {0.32f, 1.4f, 1}, drift, {90, 6, 0});
    kit.Add(disc, {-0.62f, WEAR_Y + 0.002f, 0.0f}, {0.16f, 0.8f, 1}, light, {90, 4, 0});
    kit.Add(disc, {0.6f, WEAR_Y, -0.5f}, {0.22f, 0.6f, 1}, drift, {90, -12, 0});
    kit.Add(disc, {0.1f, WEAR_Y, 0.55f}, {0.3f, 0.14f, 1}, drift, {90, 20, 0});
    return kit.Build("Road_Dusty");
  });
}

MeshPtr RoadMeshes::TurnZoneArea(float width, float depth) {
  return ShapeKit::Cached("Road/Zone/" + std::to_string(width) + "x" + std::to_string(depth), [width, depth] {
    ShapeKit kit;
    const Color fill = Color::White().WithAlpha(0.9f), rim = Color::White();
    const float t = 0.08f;
    kit.Flat({0, ZONE_Y, 0}, width - 2 * t, depth - 2 * t, fill);
    kit.Flat({0, ZONE_Y, depth / 2 - t / 2}, width, t, rim);
    kit.Flat({0, ZONE_Y, -depth / 2 + t / 2}, width, t, rim);
    kit.Flat({-width / 2 + t / 2, ZONE_Y, 0}, t, depth - 2 * t, rim);
    kit.Flat({width / 2 - t / 2, ZONE_Y, 0}, t, depth - 2 * t, rim);
    // Chevrons pointing the way the car drives (+z in the zone's own frame).
    for (float z : {-0.35f * depth, -0.05f * depth}) {
      kit.Flat({-0.16f, ZONE_Y + 0.001f, z}, 0.09f, 0.45f, rim, 40);
      kit.Flat({0.16f, ZONE_Y + 0.001f, z}, 0.09f, 0.45f, rim, -40);
    }
    return kit.Build("TurnZoneArea");
  });
}

MeshPtr RoadMeshes::NotTurnMark(float size) {
  return ShapeKit::Cached("Road/NotTurn/" + std::to_string(size), [size] {
    ShapeKit kit;
    kit.Flat({0, ZONE_Y + 0.002f, 0}, size * 0.25f, size * 1.2f, Color::White(), 45);
    kit.Flat({0, ZONE_Y + 0.002f, 0}, size * 0.25f, size * 1.2f, Color::White(), -45);
    return kit.Build("NotTurnMark");
  });
}

MeshPtr RoadMeshes::MiniMapTile() {
  return ShapeKit::Cached("Road/MiniMap", [] {
    ShapeKit kit;
    kit.Flat({0, 0, 0}, U, U, Color::FromHex(0xF4E9D2));
    return kit.Build("MiniMapRoad");
  });
}

}  // namespace mr
