#include "game/content/art/building_meshes.h"

#include <functional>
#include <map>

#include "engine/render/mesh_primitives.h"
#include "game/content/art/shape_kit.h"

namespace mr {
namespace {

// The sidewalk pad every lot stands on; as high as the road's kerbs so the pavement runs on.
constexpr float PAD = 0.1f;
constexpr float INSET = 0.25f;

const Color PAVEMENT = Color::FromHex(0xCFC6B6);
const Color PAVEMENT_DARK = Color::FromHex(0xB9AE9C);
const Color GLASS = Color::FromHex(0x34414F);
const Color GLASS_LIGHT = Color::FromHex(0x55707F);
const Color SILL = Color::FromHex(0xE8DFCF);
const Color DOOR_WOOD = Color::FromHex(0x6B4226);
const Color BEAM = Color::FromHex(0x5A3A22);
const Color ROOF_TAR = Color::FromHex(0x8C8176);
const Color METAL = Color::FromHex(0x9AA3A6);
const Color METAL_DARK = Color::FromHex(0x6D7579);
const Color ADOBE = Color::FromHex(0xD9A066);
const Color ADOBE_DARK = Color::FromHex(0xC48A52);
const Color TERRACOTTA = Color::FromHex(0xC8734A);
const Color STUCCO = Color::FromHex(0xEFE6D6);
const Color TURQUOISE = Color::FromHex(0x3AA6A0);
const Color RUST_ROOF = Color::FromHex(0xA5522E);
const Color SKY_BLUE = Color::FromHex(0x8FBFCB);
const Color SIGN_YELLOW = Color::FromHex(0xF2C230);
const Color SIGN_RED = Color::FromHex(0xC0392B);
const Color PINK_SAND = Color::FromHex(0xE7B48F);
const Color WOOD = Color::FromHex(0xB07A4A);
const Color WOOD_DARK = Color::FromHex(0x80532F);
const Color SALOON_RED = Color::FromHex(0x9E3B2B);
const Color OCHRE = Color::FromHex(0xD6A74A);
const Color DEEP_GREEN = Color::FromHex(0x4E6B4A);
const Color SLATE = Color::FromHex(0x6B7478);
const Color ROCK_A = Color::FromHex(0xB5653A);
const Color ROCK_B = Color::FromHex(0xC97C4A);
const Color ROCK_C = Color::FromHex(0xA4532F);
const Color ROCK_TOP = Color::FromHex(0xD69A62);

/// A box of the building with its faces: where windows, doors and signs go.
struct Mass {
  float x, z, w, d;  // centre and size on the ground plane
  float y0, y1;      // bottom and top
  float HalfWidth(int face) const { return face < 2 ? w / 2 : d / 2; }
};

class Builder {
 public:
  ShapeKit kit;

  /// The lot's pavement; laid last, so that what stands on it hides it before it is shaded.
  void Pad(float w, float d, const Color& c = PAVEMENT) {
    padSize = {w, PAD, d};
    padColor = c;
  }

  void Body(const Mass& m, const Color& c) {
    kit.Block({m.x, (m.y0 + m.y1) / 2, m.z}, {m.w, m.y1 - m.y0, m.d}, c);
    StandsOnPad(m);
  }
  /// A body under a FlatRoof or GableRoof of the same mass: its walls only, since the roof hides
  /// its top (a software rasteriser pays for every hidden layer it draws).
  void RoofedBody(const Mass& m, const Color& c) {
    kit.Add(Walls(), {m.x, (m.y0 + m.y1) / 2, m.z}, {m.w, m.y1 - m.y0, m.d}, c);
    StandsOnPad(m);
  }

  /// A flat roof: the parapet of the wall colour round a tar surface, seen from above. The
  /// parapet's top is a ring: under the tar there is nothing to draw.
  /// `above`: masses standing on the roof (from inside its parapet), round which the tar is laid.
  void FlatRoof(const Mass& m, const Color& rim, float rimHeight = 0.12f, const Color& roof = ROOF_TAR,
                const std::vector<Mass>& above = {}) {
    const float t = 0.07f;
    const float top = m.y1 + rimHeight;
    if (above.empty()) {
      kit.Flat({m.x, top + 0.004f, m.z}, m.w - 2 * t, m.d - 2 * t, roof);
    } else {
      std::vector<std::vector<Vec3>> feet;
      for (const Mass& a : above)
        feet.push_back(Outline(a.x, a.z, a.w, a.d, top + 0.004f));
      kit.Ledge(Outline(m.x, m.z, m.w - 2 * t, m.d - 2 * t, top + 0.004f), feet, roof);
    }
    Band({m.x, m.y1 + rimHeight / 2, m.z}, {m.w, rimHeight, m.d}, m.w - 2 * t, m.d - 2 * t, rim);
  }

  /// A thin band round the top of a mass or under a canopy, of size outer: only the lip of its top
  /// that shows round the thing above it (inner, centred) is drawn.
  void Band(const Vec3& centre, const Vec3& outer, float innerW, float innerD, const Color& c) {
    kit.Add(Walls(), centre, outer, c);
    const float top = centre.y + outer.y / 2;
    // Each strip reaches a little under the inner part, so that no gap opens along its edge.
    const float lipZ = (outer.z - innerD) / 2 + 0.03f, lipX = (outer.x - innerW) / 2 + 0.03f;
    kit.Flat({centre.x, top, centre.z + (outer.z - lipZ) / 2}, outer.x, lipZ, c);
    kit.Flat({centre.x, top, centre.z - (outer.z - lipZ) / 2}, outer.x, lipZ, c);
    kit.Flat({centre.x - (outer.x - lipX) / 2, top, centre.z}, lipX, innerD, c);
    kit.Flat({centre.x + (outer.x - lipX) / 2, top, centre.z}, lipX, innerD, c);
  }

  /// A gable roof over the mass with its ridge along x, overhanging by `over`.
  void GableRoof(const Mass& m, float rise, const Color& c, float over = 0.08f) {
    float w = m.w + 2 * over, half = m.d / 2 + over;
    kit.Add(MeshPrimitives::Wedge(), {m.x, m.y1 + rise / 2, m.z + half / 2}, {w, rise, half}, c);
    kit.Add(MeshPrimitives::Wedge(), {m.x, m.y1 + rise / 2, m.z - half / 2}, {w, rise, half}, c, {0, 180, 0});
  }

  /// Places later parts on one face of the mass: x along the face, z out of it, y up.
  void Face(const Mass& m, int face) {
    static const float YAW[4] = {0, 180, -90, 90};
    Vec3 centre{m.x, 0, m.z};
    if (face == 0) centre.z += m.d / 2;
    if (face == 1) centre.z -= m.d / 2;
    if (face == 2) centre.x -= m.w / 2;
    if (face == 3) centre.x += m.w / 2;
    kit.SetFrame(Mat4::TRS(centre, Quat::Euler(0, YAW[face], 0), Vec3::One()));
  }
  void EndFace() { kit.ResetFrame(); }

  /// Sills under the windows; tall buildings with many windows leave them out.
  bool sills = true;

  // Windows and doors are painted on the wall, a hair in front of it.
  void Window(float u, float y, float w, float h, const Color& glass = GLASS, const Color& sill = SILL) {
    kit.Decal({u, y + h / 2, 0.012f}, w, h, glass);
    if (sills) kit.Decal({u, y - 0.025f, 0.014f}, w + 0.08f, 0.05f, sill);
  }
  void Door(float u, float y, float w, float h, const Color& c = DOOR_WOOD) {
    kit.Decal({u, y + h / 2, 0.013f}, w, h, c);
  }
  /// count windows spread evenly over a face, `skip` leaves one slot (by index) for a door.
  void WindowRow(const Mass& m, int face, int count, float y, float w, float h, int skip = -1,
                 const Color& glass = GLASS, const Color& sill = SILL) {
    Face(m, face);
    float hw = m.HalfWidth(face);
    for (int i = 0; i < count; ++i) {
      if (i == skip) continue;
      float u = -hw + (static_cast<float>(i) + 0.5f) * 2 * hw / static_cast<float>(count);
      Window(u, y, w, h, glass, sill);
    }
    EndFace();
  }
  /// Roof beams sticking out of a face below the roof line (adobe vigas).
  void Vigas(const Mass& m, int face, int count, float y) {
    Face(m, face);
    float hw = m.HalfWidth(face);
    for (int i = 0; i < count; ++i) {
      float u = -hw + (static_cast<float>(i) + 0.5f) * 2 * hw / static_cast<float>(count);
      kit.Plate({u, y, 0.08f}, {0.07f, 0.07f, 0.18f}, BEAM);
    }
    EndFace();
  }
  void Post(float x, float z, float y0, float y1, const Color& c, float t = 0.07f) {
    kit.Block({x, (y0 + y1) / 2, z}, {t, y1 - y0, t}, c);
  }
  /// A roof-top air conditioner.
  void Cooler(float x, float y, float z) {
    kit.Block({x, y + 0.1f, z}, {0.3f, 0.2f, 0.24f}, METAL);
    kit.Flat({x, y + 0.205f, z}, 0.2f, 0.16f, METAL_DARK);
  }
  MeshPtr Build(const std::string& name) {
    if (padSize.x > 0) {
      // The pad's top shows round the bodies standing on it, which hide the rest of it.
      kit.Add(Walls(), {0, PAD / 2, 0}, padSize, padColor);
      kit.Ledge(Outline(0, 0, padSize.x, padSize.z, PAD), feet, padColor);
    }
    return kit.Build(name);
  }

 private:
  static std::vector<Vec3> Outline(float x, float z, float w, float d, float y) {
    return ShapeKit::Rectangle(x - w / 2, z - d / 2, x + w / 2, z + d / 2, y);
  }
  void StandsOnPad(const Mass& m) {
    if (std::fabs(m.y0 - PAD) < 1e-4f) feet.push_back(Outline(m.x, m.z, m.w, m.d, PAD));
  }
  std::vector<std::vector<Vec3>> feet;  // of the bodies on the pad
  static MeshPtr Walls() {
    static const MeshPtr walls = ShapeKit::BoxWithout({Vec3::Down(), Vec3::Up()});
    return walls;
  }
  Vec3 padSize;
  Color padColor;
};

// Every style draws in the frame of its footprint: w along x, d along z, the front facing +z.

MeshPtr AdobeHouse(float w, float d, float h) {
  Builder b;
  b.Pad(w, d);
  Mass body{-0.05f, 0.05f, w - 2 * INSET - 0.1f, d - 2 * INSET - 0.1f, PAD, h};
  b.RoofedBody(body, ADOBE);
  b.FlatRoof(body, ADOBE, 0.14f);
  // A lower annex at the back corner: the stepped pueblo outline.
  Mass annex{body.x + body.w / 2 + 0.05f, body.z - body.d / 4, 0.35f, body.d / 2, PAD, h * 0.62f};
  b.RoofedBody(annex, ADOBE_DARK);
  b.FlatRoof(annex, ADOBE_DARK, 0.08f);
  b.Vigas(body, 0, 4, h - 0.12f);
  b.Face(body, 0);
  b.Door(-0.22f, PAD, 0.3f, 0.62f, TURQUOISE);
  b.Window(0.3f, PAD + 0.38f, 0.3f, 0.28f);
  b.kit.Add(MeshPrimitives::Cylinder(6), {0.02f, PAD + 0.58f, 0.05f}, {0.06f, 0.3f, 0.06f}, SIGN_RED);  // ristra
  b.EndFace();
  b.WindowRow(body, 1, 2, PAD + 0.4f, 0.26f, 0.26f);
  b.WindowRow(body, 2, 2, PAD + 0.4f, 0.24f, 0.26f);
  b.WindowRow(body, 3, 1, PAD + 0.4f, 0.24f, 0.26f);
  b.kit.Block({body.x - 0.35f, h + 0.16f, body.z - 0.3f}, {0.18f, 0.3f, 0.18f}, ADOBE_DARK);  // chimney
  return b.Build("AdobeHouse");
}

MeshPtr Cottage(float w, float d, float h) {
  Builder b;
  b.Pad(w, d);
  Mass body{0, -0.1f, w - 2 * INSET - 0.05f, d - 2 * INSET - 0.35f, PAD, h};
  b.RoofedBody(body, STUCCO);
  b.GableRoof(body, 0.45f, RUST_ROOF);
  b.Face(body, 0);
  b.Door(0, PAD, 0.3f, 0.6f, TURQUOISE);
  b.Window(-0.45f, PAD + 0.35f, 0.3f, 0.3f, GLASS, TURQUOISE);
  b.Window(0.45f, PAD + 0.35f, 0.3f, 0.3f, GLASS, TURQUOISE);
  b.EndFace();
  b.WindowRow(body, 1, 2, PAD + 0.35f, 0.3f, 0.3f, -1, GLASS, TURQUOISE);
  b.WindowRow(body, 2, 1, PAD + 0.35f, 0.3f, 0.3f, -1, GLASS, TURQUOISE);
  b.WindowRow(body, 3, 1, PAD + 0.35f, 0.3f, 0.3f, -1, GLASS, TURQUOISE);
  // A porch roof over the door on two posts.
  float front = body.z + body.d / 2;
  b.kit.Block({0, h - 0.2f, front + 0.2f}, {0.9f, 0.05f, 0.42f}, RUST_ROOF, {-8, 0, 0});
  b.Post(-0.4f, front + 0.38f, PAD, h - 0.22f, STUCCO, 0.05f);
  b.Post(0.4f, front + 0.38f, PAD, h - 0.22f, STUCCO, 0.05f);
  // A low picket of a garden bed by the side.
  b.kit.Block({-w / 2 + 0.35f, PAD + 0.06f, d / 2 - 0.3f}, {0.35f, 0.12f, 0.22f}, WOOD);
  b.kit.Add(MeshPrimitives::Sphere(6), {-w / 2 + 0.35f, PAD + 0.16f, d / 2 - 0.3f}, {0.28f, 0.16f, 0.18f},
            Color::FromHex(0x6E8B3D));
  return b.Build("Cottage");
}

MeshPtr WaterTower(float w, float d, float h) {
  Builder b;
  b.Pad(w, d, PAVEMENT_DARK);
  const float legTop = h * 0.62f, tankH = h * 0.26f, r = 0.62f;
  const Color tankColor = Color::FromHex(0xB8C4C8), legColor = Color::FromHex(0x7A5A40);
  for (float sx : {-1.0f, 1.0f}) {
    for (float sz : {-1.0f, 1.0f}) {
      // Legs lean in a little towards the tank.
      b.kit.Block({sx * 0.5f, (PAD + legTop) / 2, sz * 0.5f}, {0.08f, legTop - PAD, 0.08f}, legColor,
                  {-sz * 4.0f, 0, sx * 4.0f});
    }
  }
  for (float y : {legTop * 0.4f, legTop * 0.75f}) {
    b.kit.Block({0, y, 0.5f}, {1.0f, 0.05f, 0.05f}, legColor);
    b.kit.Block({0, y, -0.5f}, {1.0f, 0.05f, 0.05f}, legColor);
    b.kit.Block({0.5f, y, 0}, {0.05f, 0.05f, 1.0f}, legColor);
    b.kit.Block({-0.5f, y, 0}, {0.05f, 0.05f, 1.0f}, legColor);
  }
  b.kit.Add(MeshPrimitives::Cylinder(12), {0, legTop + 0.03f, 0}, {1.3f, 0.06f, 1.3f}, legColor);
  b.kit.Add(MeshPrimitives::Cylinder(12), {0, legTop + 0.06f + tankH / 2, 0}, {2 * r, tankH, 2 * r}, tankColor);
  b.kit.Add(MeshPrimitives::Cylinder(12), {0, legTop + 0.06f + tankH * 0.55f, 0}, {2 * r + 0.03f, 0.07f, 2 * r + 0.03f},
            SIGN_RED);
  b.kit.Add(MeshPrimitives::Frustum(12, 0), {0, legTop + 0.06f + tankH + 0.18f, 0}, {2 * r + 0.1f, 0.36f, 2 * r + 0.1f},
            RUST_ROOF);
  b.kit.Block({0.0f, (PAD + legTop) / 2, 0.66f}, {0.12f, legTop - PAD, 0.03f}, METAL_DARK);  // ladder
  // The pump house at its foot.
  Mass pump{-0.45f, -0.45f, 0.55f, 0.5f, PAD, 0.62f};
  b.RoofedBody(pump, STUCCO);
  b.FlatRoof(pump, STUCCO, 0.05f);
  b.Face(pump, 0);
  b.Door(0, PAD, 0.22f, 0.4f, METAL_DARK);
  b.EndFace();
  return b.Build("WaterTower");
}

MeshPtr Shop(float w, float d, float h) {
  Builder b;
  b.Pad(w, d);
  Mass body{0, -0.1f, w - 2 * INSET, d - 2 * INSET - 0.2f, PAD, h};
  b.RoofedBody(body, SKY_BLUE);
  b.FlatRoof(body, SKY_BLUE, 0.12f);
  // The false front rises above the roof at the street side.
  float front = body.z + body.d / 2;
  b.kit.Block({0, h + 0.25f, front - 0.04f}, {body.w, 0.5f, 0.08f}, SKY_BLUE);
  b.kit.Block({0, h + 0.22f, front + 0.01f}, {body.w * 0.6f, 0.3f, 0.04f}, SIGN_YELLOW);
  b.kit.Block({0, h + 0.22f, front + 0.025f}, {body.w * 0.5f, 0.12f, 0.02f}, SIGN_RED);
  b.Face(body, 0);
  b.Window(-body.w / 4 - 0.1f, PAD + 0.15f, body.w * 0.32f, 0.62f, GLASS_LIGHT, STUCCO);
  b.Window(body.w / 4 + 0.1f, PAD + 0.15f, body.w * 0.32f, 0.62f, GLASS_LIGHT, STUCCO);
  b.Door(0, PAD, 0.38f, 0.8f, DOOR_WOOD);
  b.EndFace();
  // A striped awning over the shop windows.
  const int stripes = 8;
  float aw = body.w + 0.1f, sw = aw / stripes;
  for (int i = 0; i < stripes; ++i) {
    float x = -aw / 2 + sw * (static_cast<float>(i) + 0.5f);
    b.kit.Block({x, PAD + 1.02f, front + 0.2f}, {sw, 0.04f, 0.44f}, i % 2 ? STUCCO : SIGN_RED, {22, 0, 0});
  }
  b.kit.Block({0, PAD + 0.92f, front + 0.4f}, {aw, 0.1f, 0.03f}, SIGN_RED);
  b.WindowRow(body, 1, 3, PAD + 0.55f, 0.3f, 0.3f);
  b.WindowRow(body, 2, 1, PAD + 0.55f, 0.3f, 0.3f);
  b.WindowRow(body, 3, 1, PAD + 0.55f, 0.3f, 0.3f);
  b.Cooler(-0.6f, h, body.z - 0.2f);
  b.Cooler(0.7f, h, body.z - 0.1f);
  return b.Build("Shop");
}

MeshPtr GasStation(float w, float d, float h) {
  Builder b;
  b.Pad(w, d, PAVEMENT_DARK);
  // The kiosk at the back, the canopy over two pumps in front of it.
  Mass kiosk{-w / 2 + INSET + 0.7f, -d / 2 + INSET + 0.4f, 1.4f, 0.8f, PAD, h * 0.75f};
  b.RoofedBody(kiosk, STUCCO);
  b.FlatRoof(kiosk, SIGN_RED, 0.1f);
  b.Face(kiosk, 0);
  b.Window(-0.3f, PAD + 0.2f, 0.55f, 0.5f, GLASS_LIGHT, SIGN_RED);
  b.Door(0.35f, PAD, 0.3f, 0.7f, GLASS);
  b.EndFace();
  b.Band({kiosk.x, kiosk.y1 - 0.12f, kiosk.z}, {kiosk.w + 0.01f, 0.08f, kiosk.d + 0.01f}, kiosk.w, kiosk.d, SIGN_RED);
  float cx = 0.55f, cz = 0.25f;
  b.kit.Block({cx, h, cz}, {2.1f, 0.14f, 1.2f}, STUCCO);
  b.Band({cx, h - 0.02f, cz}, {2.14f, 0.08f, 1.24f}, 2.1f, 1.2f, SIGN_RED);
  for (float px : {cx - 0.7f, cx + 0.7f}) {
    b.Post(px, cz, PAD, h - 0.07f, STUCCO, 0.09f);
    b.kit.Block({px, PAD + 0.28f, cz + 0.28f}, {0.22f, 0.56f, 0.16f}, SIGN_RED);
    b.kit.Block({px, PAD + 0.42f, cz + 0.365f}, {0.14f, 0.12f, 0.01f}, GLASS);
  }
  b.kit.Block({cx, PAD + 0.04f, cz}, {1.7f, 0.08f, 0.3f}, PAVEMENT);  // pump island
  // The price sign on its pole at the corner of the lot.
  float sx = w / 2 - 0.3f, sz = d / 2 - 0.2f;
  b.Post(sx, sz, PAD, h + 0.6f, METAL_DARK, 0.07f);
  b.kit.Block({sx, h + 0.75f, sz}, {0.5f, 0.45f, 0.08f}, SIGN_YELLOW);
  b.kit.Block({sx, h + 0.75f, sz}, {0.42f, 0.14f, 0.1f}, SIGN_RED);
  return b.Build("GasStation");
}

// Drawn for a 1 x 1 footprint: the look object is stretched to the lot, heights stay as built.
MeshPtr Warehouse() {
  Builder b;
  const float h = 1.15f;
  b.Pad(1, 1);
  Mass body{0, 0, 0.84f, 0.8f, PAD, h};
  const Color wall = Color::FromHex(0xC99B6B), rib = Color::FromHex(0xAE8258);
  b.RoofedBody(body, wall);
  b.GableRoof(body, 0.35f, Color::FromHex(0x8E9EA6), 0.02f);
  for (int i = 0; i < 4; ++i) {
    float x = -body.w / 2 + body.w * (static_cast<float>(i) + 0.5f) / 4;
    b.kit.Block({x, (PAD + h) / 2, -body.d / 2 - 0.005f}, {0.012f, h - PAD, 0.02f}, rib);
  }
  for (float x : {-0.22f, 0.22f}) {
    b.kit.Block({x, PAD + 0.36f, body.d / 2 + 0.015f}, {0.3f, 0.72f, 0.03f}, METAL);
    b.kit.Block({x, PAD + 0.75f, body.d / 2 + 0.02f}, {0.32f, 0.06f, 0.04f}, SIGN_YELLOW);
  }
  b.kit.Block({0, h - 0.22f, -body.d / 2 - 0.015f}, {0.5f, 0.16f, 0.03f}, GLASS);
  return b.Build("Warehouse");
}

MeshPtr Motel(float w, float d, float h) {
  Builder b;
  b.Pad(w, d);
  Mass body{0.25f, -0.15f, w - 2 * INSET - 0.5f, d - 2 * INSET - 0.45f, PAD, h};
  b.RoofedBody(body, PINK_SAND);
  b.FlatRoof(body, PINK_SAND, 0.1f);
  b.Band({body.x, h - 0.04f, body.z}, {body.w + 0.02f, 0.08f, body.d + 0.02f}, body.w, body.d, TURQUOISE);
  // A row of rooms: door, window, door, window ...
  b.Face(body, 0);
  const int rooms = 6;
  for (int i = 0; i < rooms; ++i) {
    float u = -body.w / 2 + body.w * (static_cast<float>(i) + 0.5f) / rooms;
    b.Door(u - 0.18f, PAD, 0.26f, 0.62f, i % 2 ? TURQUOISE : SIGN_YELLOW);
    b.Window(u + 0.2f, PAD + 0.32f, 0.32f, 0.26f);
  }
  b.EndFace();
  // The walkway roof along the rooms.
  float front = body.z + body.d / 2;
  b.kit.Block({body.x, h - 0.18f, front + 0.27f}, {body.w, 0.05f, 0.55f}, TURQUOISE, {-4, 0, 0});
  for (int i = 0; i <= 4; ++i) {
    b.Post(body.x - body.w / 2 + 0.1f + (body.w - 0.2f) * static_cast<float>(i) / 4, front + 0.5f, PAD, h - 0.2f,
           STUCCO, 0.05f);
  }
  b.WindowRow(body, 1, 6, PAD + 0.5f, 0.22f, 0.18f);
  // The tall sign at the end of the lot.
  float sx = -w / 2 + 0.3f, sz = 0.2f;
  b.Post(sx, sz, PAD, h + 1.0f, METAL_DARK, 0.09f);
  b.kit.Block({sx, h + 0.95f, sz}, {0.12f, 0.75f, 0.55f}, SIGN_RED);
  b.kit.Block({sx, h + 0.95f, sz}, {0.14f, 0.2f, 0.45f}, SIGN_YELLOW);
  b.kit.Block({sx, h + 0.45f, sz + 0.1f}, {0.1f, 0.22f, 0.4f}, TURQUOISE);
  // An ice machine and a pair of cars' worth of parking lines.
  b.kit.Block({body.x + body.w / 2 - 0.15f, PAD + 0.25f, front + 0.12f}, {0.2f, 0.5f, 0.2f}, STUCCO);
  return b.Build("Motel");
}

// Three adobe houses wall to wall, each of its own colour and height.
MeshPtr RowHouses(float w, float d, float h) {
  Builder b;
  b.Pad(w, d);
  const Color tones[3] = {TERRACOTTA, ADOBE, PINK_SAND};
  const Color doors[3] = {TURQUOISE, DOOR_WOOD, SKY_BLUE};
  const float heights[3] = {h * 0.9f, h, h * 0.8f};
  float unit = (w - 2 * INSET) / 3;
  for (int i = 0; i < 3; ++i) {
    float x = -w / 2 + INSET + unit * (static_cast<float>(i) + 0.5f);
    float depth = d - 2 * INSET - (i == 1 ? 0.1f : 0.3f);
    Mass house{x, (i == 1 ? 0.05f : -0.05f), unit, depth, PAD, heights[i]};
    b.RoofedBody(house, tones[i]);
    b.FlatRoof(house, tones[i], 0.1f);
    b.Vigas(house, 0, 3, house.y1 - 0.1f);
    b.Face(house, 0);
    b.Door(-unit * 0.22f, PAD, 0.28f, 0.6f, doors[i]);
    b.Window(unit * 0.22f, PAD + 0.35f, 0.3f, 0.28f);
    b.EndFace();
    b.WindowRow(house, 1, 2, PAD + 0.4f, 0.24f, 0.24f);
  }
  b.WindowRow(Mass{-w / 2 + INSET + unit / 2, -0.05f, unit, d - 2 * INSET - 0.3f, PAD, h}, 2, 1, PAD + 0.4f, 0.26f,
              0.26f);
  // A bench and a potted plant by the middle door.
  b.kit.Block({0.45f, PAD + 0.1f, d / 2 - INSET + 0.12f}, {0.4f, 0.06f, 0.14f}, WOOD_DARK);
  b.kit.Block({-0.5f, PAD + 0.09f, d / 2 - INSET + 0.1f}, {0.16f, 0.18f, 0.16f}, TERRACOTTA);
  b.kit.Add(MeshPrimitives::Sphere(6), {-0.5f, PAD + 0.26f, d / 2 - INSET + 0.1f}, {0.24f, 0.2f, 0.24f},
            Color::FromHex(0x6E8B3D));
  return b.Build("RowHouses");
}

MeshPtr GeneralStore(float w, float d, float h) {
  Builder b;
  b.Pad(w, d);
  Mass body{0, -0.25f, w - 2 * INSET - 0.2f, d - 2 * INSET - 0.7f, PAD, h - 0.4f};
  b.RoofedBody(body, WOOD);
  b.FlatRoof(body, WOOD_DARK, 0.08f);
  float front = body.z + body.d / 2;
  // A stepped false front, taller than the store behind it.
  b.kit.Block({0, (PAD + h) / 2, front - 0.05f}, {body.w, h - PAD, 0.1f}, WOOD);
  b.kit.Block({0, h + 0.15f, front - 0.05f}, {body.w * 0.55f, 0.3f, 0.1f}, WOOD);
  b.kit.Block({0, h + 0.02f, front + 0.01f}, {body.w * 0.7f, 0.34f, 0.04f}, STUCCO);
  b.kit.Block({0, h + 0.02f, front + 0.03f}, {body.w * 0.6f, 0.12f, 0.02f}, DEEP_GREEN);
  b.Face(body, 0);
  b.Door(0, PAD, 0.45f, 0.8f, DOOR_WOOD);
  b.Window(-0.95f, PAD + 0.25f, 0.6f, 0.55f, GLASS_LIGHT, WOOD_DARK);
  b.Window(0.95f, PAD + 0.25f, 0.6f, 0.55f, GLASS_LIGHT, WOOD_DARK);
  for (float u : {-1.0f, -0.35f, 0.35f, 1.0f}) {
    b.Window(u, PAD + 1.3f, 0.3f, 0.35f, GLASS, WOOD_DARK);
  }
  b.EndFace();
  // The porch: a roof on posts and a plank floor, two barrels by the door.
  b.kit.Block({0, PAD + 0.03f, front + 0.3f}, {body.w, 0.06f, 0.6f}, WOOD_DARK);
  b.kit.Block({0, PAD + 1.1f, front + 0.32f}, {body.w + 0.1f, 0.05f, 0.66f}, RUST_ROOF, {-10, 0, 0});
  for (float x : {-body.w / 2 + 0.06f, -0.5f, 0.5f, body.w / 2 - 0.06f}) {
    b.Post(x, front + 0.6f, PAD, PAD + 1.06f, WOOD_DARK, 0.06f);
  }
  for (float x : {0.45f, 0.68f}) {
    b.kit.Add(MeshPrimitives::Cylinder(8), {x, PAD + 0.2f, front + 0.2f}, {0.2f, 0.3f, 0.2f}, BEAM);
  }
  b.WindowRow(body, 1, 3, PAD + 0.6f, 0.3f, 0.35f);
  b.WindowRow(body, 2, 2, PAD + 0.6f, 0.3f, 0.35f);
  b.WindowRow(body, 3, 2, PAD + 0.6f, 0.3f, 0.35f);
  b.Cooler(0.8f, body.y1, body.z - 0.6f);
  return b.Build("GeneralStore");
}

MeshPtr Mission(float w, float d, float h) {
  Builder b;
  b.Pad(w, d, Color::FromHex(0xD9C7A8));
  const Color white = Color::FromHex(0xF2EADB), trim = Color::FromHex(0xD8CCB4);
  Mass nave{0.3f, -0.2f, 1.6f, 2.8f, PAD, h * 0.55f};
  b.Body(nave, white);
  b.kit.Block({nave.x, nave.y1 + 0.06f, nave.z}, {nave.w + 0.1f, 0.12f, nave.d + 0.1f}, RUST_ROOF);
  // The bell gable over the entrance: a tall front wall with a stepped top and the bell.
  float front = nave.z + nave.d / 2;
  b.kit.Block({nave.x, (PAD + h * 0.8f) / 2, front}, {nave.w + 0.1f, h * 0.8f - PAD, 0.16f}, white);
  b.kit.Block({nave.x, h * 0.8f + 0.2f, front}, {0.7f, 0.4f, 0.16f}, white);
  b.kit.Block({nave.x, h * 0.8f + 0.12f, front + 0.02f}, {0.3f, 0.25f, 0.14f}, GLASS);
  b.kit.Add(MeshPrimitives::Frustum(8, 0.5f), {nave.x, h * 0.8f + 0.1f, front + 0.03f}, {0.18f, 0.18f, 0.18f},
            Color::FromHex(0x8C6A2E));
  b.kit.Block({nave.x, h * 0.8f + 0.55f, front}, {0.05f, 0.3f, 0.05f}, BEAM);  // cross
  b.kit.Block({nave.x, h * 0.8f + 0.6f, front}, {0.18f, 0.05f, 0.05f}, BEAM);
  b.kit.SetFrame(Mat4::TRS({nave.x, 0, front + 0.08f}, Quat::Identity(), Vec3::One()));
  b.Door(0, PAD, 0.45f, 0.85f, DOOR_WOOD);
  b.kit.Block({0, PAD + 1.15f, 0.01f}, {0.22f, 0.22f, 0.04f}, GLASS);  // round window, squared
  b.kit.ResetFrame();
  b.WindowRow(nave, 2, 3, PAD + 0.7f, 0.16f, 0.4f, -1, GLASS, trim);
  b.WindowRow(nave, 3, 3, PAD + 0.7f, 0.16f, 0.4f, -1, GLASS, trim);
  // A low courtyard wall round the side garden, with a small tree.
  const float gx = -w / 2 + INSET + 0.45f;
  b.kit.Block({gx, PAD + 0.18f, -0.2f}, {0.08f, 0.36f, 2.6f}, white);
  b.kit.Block({gx + 0.4f, PAD + 0.18f, -1.46f}, {0.8f, 0.36f, 0.08f}, white);
  b.kit.Add(MeshPrimitives::Frustum(6, 0.6f), {gx + 0.4f, PAD + 0.35f, -0.6f}, {0.1f, 0.7f, 0.1f}, BEAM);
  b.kit.Add(MeshPrimitives::Sphere(8), {gx + 0.4f, PAD + 0.85f, -0.6f}, {0.6f, 0.45f, 0.6f}, Color::FromHex(0x7E9A4A));
  return b.Build("Mission");
}

MeshPtr Saloon(float w, float d, float h) {
  Builder b;
  b.Pad(w, d);
  Mass body{0, -0.3f, w - 2 * INSET - 0.4f, d - 2 * INSET - 0.9f, PAD, h - 0.3f};
  b.RoofedBody(body, SALOON_RED);
  b.FlatRoof(body, WOOD_DARK, 0.1f);
  float front = body.z + body.d / 2;
  b.kit.Block({0, (PAD + h) / 2, front - 0.05f}, {body.w, h - PAD, 0.1f}, SALOON_RED);
  b.kit.Block({0, h + 0.12f, front - 0.05f}, {body.w * 0.5f, 0.24f, 0.1f}, SALOON_RED);
  b.kit.Block({0, h - 0.05f, front + 0.01f}, {body.w * 0.55f, 0.3f, 0.04f}, Color::FromHex(0xEBD9B0));
  b.kit.Block({0, h - 0.05f, front + 0.03f}, {body.w * 0.45f, 0.1f, 0.02f}, WOOD_DARK);
  b.Face(body, 0);
  b.Door(0, PAD, 0.5f, 0.5f, SIGN_YELLOW);  // swinging doors
  b.Door(0, PAD + 0.5f, 0.5f, 0.35f, GLASS);
  for (float u : {-1.6f, -0.9f, 0.9f, 1.6f}) {
    b.Window(u, PAD + 0.3f, 0.4f, 0.5f, GLASS_LIGHT, WOOD_DARK);
  }
  for (float u : {-1.6f, -0.8f, 0.0f, 0.8f, 1.6f}) {
    b.Window(u, PAD + 1.35f, 0.3f, 0.45f, GLASS, WOOD_DARK);
  }
  b.EndFace();
  // The balcony on posts, with its railing.
  float by = PAD + 1.15f;
  b.kit.Block({0, by, front + 0.35f}, {body.w, 0.07f, 0.7f}, WOOD_DARK);
  b.kit.Block({0, by + 0.25f, front + 0.68f}, {body.w, 0.05f, 0.04f}, WOOD);
  for (int i = 0; i <= 6; ++i) {
    float x = -body.w / 2 + 0.05f + (body.w - 0.1f) * static_cast<float>(i) / 6;
    b.Post(x, front + 0.68f, PAD, by + 0.27f, WOOD, 0.06f);
  }
  b.kit.Block({0, PAD + 0.03f, front + 0.35f}, {body.w, 0.06f, 0.7f}, WOOD);
  // The hitching rail and the water trough at the kerb.
  b.kit.Block({-1.6f, PAD + 0.35f, d / 2 - 0.2f}, {1.0f, 0.05f, 0.05f}, WOOD_DARK);
  b.Post(-2.05f, d / 2 - 0.2f, PAD, PAD + 0.37f, WOOD_DARK, 0.05f);
  b.Post(-1.15f, d / 2 - 0.2f, PAD, PAD + 0.37f, WOOD_DARK, 0.05f);
  b.kit.Block({1.5f, PAD + 0.12f, d / 2 - 0.22f}, {0.8f, 0.24f, 0.25f}, WOOD_DARK);
  b.kit.Flat({1.5f, PAD + 0.245f, d / 2 - 0.22f}, 0.7f, 0.15f, Color::FromHex(0x4C7F95));
  b.WindowRow(body, 1, 5, PAD + 1.3f, 0.3f, 0.4f);
  b.WindowRow(body, 2, 2, PAD + 1.3f, 0.3f, 0.4f);
  b.WindowRow(body, 3, 2, PAD + 1.3f, 0.3f, 0.4f);
  return b.Build("Saloon");
}

MeshPtr Depot(float w, float d, float h) {
  Builder b;
  b.sills = false;
  b.Pad(w, d);
  Mass body{0, -0.35f, w - 2 * INSET - 1.0f, d - 2 * INSET - 1.4f, PAD, h - 0.6f};
  b.Body(body, OCHRE);
  // A wide hipped roof: a broad eave with a raised middle.
  b.kit.Block({0, body.y1 + 0.05f, body.z + 0.1f}, {body.w + 0.9f, 0.1f, body.d + 1.0f}, DEEP_GREEN);
  b.kit.RectFrustum({0, body.y1 + 0.3f, body.z + 0.1f}, {body.w + 0.6f, 0.4f, body.d + 0.7f}, 0.55f, SLATE);
  // A cupola with a clock.
  b.kit.Block({0, body.y1 + 0.65f, body.z}, {0.5f, 0.5f, 0.5f}, OCHRE);
  b.kit.RectFrustum({0, body.y1 + 1.05f, body.z}, {0.6f, 0.3f, 0.6f}, 0, SLATE);
  b.kit.Add(MeshPrimitives::Disc(10), {0, body.y1 + 0.68f, body.z + 0.26f}, {0.3f, 0.3f, 1}, STUCCO, {0, 180, 0});
  b.WindowRow(body, 0, 6, PAD + 0.35f, 0.3f, 0.55f, 2, GLASS, STUCCO);
  b.Face(body, 0);
  b.Door(-body.w / 2 + body.w * 2.5f / 6, PAD, 0.45f, 0.85f, DEEP_GREEN);
  b.EndFace();
  b.WindowRow(body, 1, 6, PAD + 0.35f, 0.3f, 0.55f, -1, GLASS, STUCCO);
  b.WindowRow(body, 2, 1, PAD + 0.35f, 0.3f, 0.55f, -1, GLASS, STUCCO);
  b.WindowRow(body, 3, 1, PAD + 0.35f, 0.3f, 0.55f, -1, GLASS, STUCCO);
  // The platform with benches under the eave.
  float front = body.z + body.d / 2;
  for (float x : {-1.3f, 1.3f}) {
    b.kit.Block({x, PAD + 0.12f, front + 0.3f}, {0.7f, 0.05f, 0.18f}, WOOD);
    b.kit.Block({x, PAD + 0.05f, front + 0.3f}, {0.6f, 0.1f, 0.1f}, WOOD_DARK);
  }
  b.kit.Flat({0, PAD + 0.005f, d / 2 - 0.35f}, w - 0.8f, 0.1f, SIGN_YELLOW);  // the platform edge
  return b.Build("Depot");
}

MeshPtr Hotel(float w, float d, float h) {
  Builder b;
  b.sills = false;
  b.Pad(w, d);
  // Three set-back storeys in the pueblo manner, each with its own parapet and beams.
  const Mass levels[3] = {{0, 0, w - 2 * INSET - 0.4f, d - 2 * INSET - 0.4f, PAD, h * 0.38f},
                          {-0.3f, -0.3f, w * 0.58f, d * 0.58f, h * 0.38f, h * 0.7f},
                          {-0.55f, -0.55f, w * 0.3f, d * 0.3f, h * 0.7f, h}};
  const Color tones[3] = {TERRACOTTA, Color::FromHex(0xD08357), Color::FromHex(0xD9936A)};
  for (int i = 0; i < 3; ++i) {
    const Mass& m = levels[i];
    b.RoofedBody(m, tones[i]);
    b.FlatRoof(m, tones[i], 0.12f, ROOF_TAR, i < 2 ? std::vector<Mass>{levels[i + 1]} : std::vector<Mass>{});
    int windows = i == 0 ? 5 : (i == 1 ? 3 : 2);
    float wy = m.y0 + (i == 0 ? 0.55f : 0.45f);
    for (int face = 0; face < 4; ++face) {
      b.WindowRow(m, face, windows, wy, 0.28f, 0.38f, (i == 0 && face == 0) ? windows / 2 : -1);
    }
    b.Vigas(m, 0, windows + 1, m.y1 - 0.1f);
  }
  b.Face(levels[0], 0);
  b.Door(0, PAD, 0.6f, 0.85f, GLASS_LIGHT);
  b.kit.Block({0, PAD + 1.0f, 0.2f}, {1.3f, 0.06f, 0.4f}, TURQUOISE);  // entrance canopy
  b.EndFace();
  // Roof-top water tanks and a sign on the top storey.
  b.kit.Add(MeshPrimitives::Cylinder(8), {1.5f, levels[0].y1 + 0.3f, 1.4f}, {0.5f, 0.6f, 0.5f}, METAL);
  b.kit.Add(MeshPrimitives::Cylinder(8), {1.5f, levels[1].y1 + 0.25f, -1.2f}, {0.4f, 0.5f, 0.4f}, METAL);
  b.Cooler(-1.8f, levels[0].y1, 1.6f);
  b.Cooler(0.7f, levels[1].y1, 0.5f);
  const Mass& top = levels[2];
  b.kit.Block({top.x, top.y1 + 0.35f, top.z + top.d / 2 - 0.05f}, {top.w * 0.9f, 0.4f, 0.06f}, SIGN_YELLOW);
  b.kit.Block({top.x, top.y1 + 0.35f, top.z + top.d / 2 - 0.01f}, {top.w * 0.8f, 0.15f, 0.02f}, SIGN_RED);
  b.Post(top.x - top.w * 0.35f, top.z + top.d / 2 - 0.1f, top.y1, top.y1 + 0.2f, METAL_DARK, 0.05f);
  b.Post(top.x + top.w * 0.35f, top.z + top.d / 2 - 0.1f, top.y1, top.y1 + 0.2f, METAL_DARK, 0.05f);
  return b.Build("Hotel");
}

// A rock outcrop in red sandstone bands for a 1 x 1 x 1 box: stretched to any lot and height.
// Each band stands on the one below; a band's top is drawn only where the band above leaves it
// open (seen from above, a mesa is one surface, not five stacked ones).
MeshPtr Mesa() {
  struct Band {
    float topScale;
    Vec3 centre, size;
    float yaw;
    Color color;
  };
  const Band bands[] = {
      {0.82f, {0, 0.2f, 0}, {1.0f, 0.4f, 0.96f}, 10, ROCK_C},
      {0.85f, {0.02f, 0.5f, -0.02f}, {0.84f, 0.22f, 0.8f}, 30, ROCK_B},
      {0.8f, {-0.03f, 0.72f, 0.0f}, {0.74f, 0.24f, 0.72f}, 5, ROCK_A},
      {0.7f, {0.0f, 0.92f, 0.02f}, {0.62f, 0.16f, 0.6f}, 22, ROCK_B},
  };
  const int SIDES = 7;
  // The flat patch on the summit.
  const Vec3 summit{0.0f, 1.0f + 0.002f, 0.02f};
  const float summitW = 0.36f, summitD = 0.34f, summitYaw = 20;
  ShapeKit kit;
  const size_t count = std::size(bands);
  for (size_t i = 0; i < count; ++i) {
    const Band& b = bands[i];
    Vec3 euler{0, b.yaw, 0};
    kit.Add(ShapeKit::FrustumSides(SIDES, b.topScale), b.centre, b.size, b.color, euler);
    std::vector<Vec3> top = ShapeKit::FrustumOutline(SIDES, b.topScale, 0.5f, b.centre, b.size, euler);
    std::vector<Vec3> foot;
    if (i + 1 < count) {
      // Where the band above passes through this band's top.
      const Band& up = bands[i + 1];
      float y = (top.front().y - up.centre.y) / up.size.y;
      foot = ShapeKit::FrustumOutline(SIDES, up.topScale, y, up.centre, up.size, {0, up.yaw, 0});
    } else {
      Mat4 patch = Mat4::TRS(summit, Quat::Euler(0, summitYaw, 0), {summitW, 1, summitD});
      for (Vec3 corner : {Vec3(-0.5f, 0, -0.5f), Vec3(0.5f, 0, -0.5f), Vec3(0.5f, 0, 0.5f), Vec3(-0.5f, 0, 0.5f)})
        foot.push_back(patch.MultiplyPoint(corner));
    }
    // The summit's patch lies a hair above the top: the top reaches in under its edges far enough
    // for views down to ten degrees above the horizon.
    kit.Ledge(top, {foot}, b.color, i + 1 < count ? 0.0f : 6 * (summit.y - top.front().y));
  }
  kit.Flat(summit, summitW, summitD, ROCK_TOP, summitYaw);
  // Fallen blocks at the foot.
  kit.Add(MeshPrimitives::BevelledBox(0.15f), {0.36f, 0.07f, 0.33f}, {0.16f, 0.14f, 0.14f}, ROCK_C, {0, 30, 8});
  kit.Add(MeshPrimitives::BevelledBox(0.15f), {-0.36f, 0.05f, -0.37f}, {0.12f, 0.1f, 0.12f}, ROCK_A, {5, 60, 0});
  return kit.Build("Mesa");
}

using StyleMaker = std::function<MeshPtr(float w, float d, float h)>;

const std::map<std::string, StyleMaker>& FixedStyles() {
  static const std::map<std::string, StyleMaker> styles = {
      {"AdobeHouse", AdobeHouse}, {"Cottage", Cottage}, {"WaterTower", WaterTower}, {"Shop", Shop},
      {"GasStation", GasStation}, {"Motel", Motel},     {"RowHouses", RowHouses},   {"GeneralStore", GeneralStore},
      {"Mission", Mission},       {"Saloon", Saloon},   {"Depot", Depot},           {"Hotel", Hotel},
  };
  return styles;
}

}  // namespace

bool BuildingMeshes::HasStyle(const std::string& style) {
  return style == "Warehouse" || style == "Mesa" || FixedStyles().count(style) > 0;
}

BuildingMeshes::Look BuildingMeshes::Get(const std::string& style, Vec2i size, float height) {
  float w = static_cast<float>(size.x), d = static_cast<float>(size.y);
  if (style == "Warehouse") return {ShapeKit::Cached("Building/Warehouse", Warehouse), {w, 1, d}, 1, 1};
  if (style == "Mesa") return {ShapeKit::Cached("Building/Mesa", Mesa), {w, height, d}};
  auto it = FixedStyles().find(style);
  if (it == FixedStyles().end()) return {};
  std::string key = "Building/" + style + "/" + std::to_string(size.x) + "x" + std::to_string(size.y) + "/" +
                    std::to_string(static_cast<int>(height * 100));
  const StyleMaker& make = it->second;
  return {ShapeKit::Cached(key, [&] { return make(w, d, height); }), {1, 1, 1}, w, d};
}

MeshPtr BuildingMeshes::Wall() {
  return ShapeKit::Cached("Wall", [] {
    // Sandstone chunks filling the cell, lower at the edges so neighbouring cells read as a ridge.
    ShapeKit kit;
    // Top down, so that the upper chunks hide the ridge's base before it is shaded.
    kit.Add(MeshPrimitives::BevelledBox(0.2f), {0.1f, 1.45f, 0.05f}, {0.8f, 0.5f, 0.9f}, ROCK_A, {0, 25, -4});
    kit.Block({-0.42f, 0.85f, 0.3f}, {0.95f, 0.9f, 1.2f}, ROCK_A, {0, 8, 3});
    kit.Block({0.42f, 0.95f, -0.25f}, {0.9f, 1.15f, 1.2f}, ROCK_B, {2, -8, 0});
    kit.Block({-0.55f, 0.15f, -0.62f}, {0.5f, 0.3f, 0.4f}, ROCK_B, {0, 40, 0});
    kit.Block({0, 0.35f, 0}, {2.0f, 0.7f, 2.0f}, ROCK_C);
    return kit.Build("CanyonWall");
  });
}

MeshPtr BuildingMeshes::WallMiniMapTile() {
  return ShapeKit::Cached("Wall/MiniMap", [] {
    ShapeKit kit;
    kit.Flat({0, 0, 0}, 2, 2, ROCK_C);
    return kit.Build("MiniMapWall");
  });
}

MeshPtr BuildingMeshes::ForceField(float height) {
  return ShapeKit::Cached("ForceField/" + std::to_string(static_cast<int>(height * 100)), [height] {
    ShapeKit kit;
    kit.Block({0, 0, 0}, {1, height, 0.1f}, Color::White(), {}, 0);
    const Color rail = Color::FromHex(0x9FF4FF);
    for (float y : {-height / 2 + 0.03f, 0.0f, height / 2 - 0.03f}) {
      kit.Block({0, y, 0}, {1.0f, 0.05f, 0.13f}, rail, {}, 1);
    }
    return kit.Build("ForceField");
  });
}

}  // namespace mr
