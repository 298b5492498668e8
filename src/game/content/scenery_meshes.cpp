/*
 * Builds desert decorations as single meshes from scaled, turned and coloured primitives. Each
 * maker fills a ShapeKit with parts set around the ground at y = 0 and builds the mesh under a
 * name. A table ties the kind names to the makers; both public methods look kinds up there, and
 * the mesh is obtained through the kit's cache.
 */
#include "game/content/scenery_meshes.h"

#include <functional>
#include <map>

#include "engine/render/mesh_primitives.h"
#include "game/content/shape_kit.h"

namespace mr {
namespace {

const Color CACTUS = Color::FromHex(0x5E8C3A);
const Color CACTUS_DARK = Color::FromHex(0x4A7530);
const Color CACTUS_LIGHT = Color::FromHex(0x79A447);
const Color FLOWER = Color::FromHex(0xE8548C);
const Color FLOWER_YELLOW = Color::FromHex(0xF5C842);
const Color STONE = Color::FromHex(0xA8876A);
const Color STONE_DARK = Color::FromHex(0x8C6D55);
const Color STONE_RED = Color::FromHex(0xB0704A);
const Color DUNE = Color::FromHex(0xE6C58E);
const Color DUNE_SHADE = Color::FromHex(0xD9B47A);
const Color BARK = Color::FromHex(0x8A6642);
const Color BARK_DARK = Color::FromHex(0x6E4F33);
const Color FROND = Color::FromHex(0x4F8A3A);
const Color FROND_DARK = Color::FromHex(0x3D7230);

// A prickly pear and a barrel cactus side by side.
MeshPtr Cactus() {
  ShapeKit kit;
  kit.Add(MeshPrimitives::Sphere(8), {0.12f, 0.3f, 0}, {0.42f, 0.6f, 0.42f}, CACTUS);
  kit.Add(MeshPrimitives::Sphere(6), {0.12f, 0.62f, 0}, {0.12f, 0.08f, 0.12f}, FLOWER_YELLOW);
  // Pads of a prickly pear, set at angles.
  kit.Add(MeshPrimitives::Sphere(8), {-0.22f, 0.22f, 0.05f}, {0.3f, 0.42f, 0.09f}, CACTUS_LIGHT, {0, 20, 10});
  kit.Add(MeshPrimitives::Sphere(8), {-0.36f, 0.48f, 0.06f}, {0.24f, 0.32f, 0.08f}, CACTUS_LIGHT, {0, 35, 35});
  kit.Add(MeshPrimitives::Sphere(8), {-0.1f, 0.5f, 0.1f}, {0.22f, 0.3f, 0.08f}, CACTUS, {0, -20, -25});
  kit.Add(MeshPrimitives::Sphere(6), {-0.43f, 0.66f, 0.06f}, {0.07f, 0.07f, 0.07f}, FLOWER);
  kit.Add(MeshPrimitives::Sphere(6), {-0.12f, 0.67f, 0.1f}, {0.07f, 0.07f, 0.07f}, FLOWER);
  // A flat mound from -0.02 to 0.06 that hides where the plants meet the ground.
  kit.Add(MeshPrimitives::Sphere(6), {0.0f, 0.02f, 0.0f}, {0.9f, 0.08f, 0.6f}, DUNE_SHADE);
  return kit.Build("Cactus");
}

// A tall saguaro with two raised arms.
MeshPtr Saguaro() {
  ShapeKit kit;
  const float trunk = 0.3f, top = 2.2f;
  kit.Add(MeshPrimitives::Cylinder(8), {0, top / 2, 0}, {trunk, top, trunk}, CACTUS);
  kit.Add(MeshPrimitives::Sphere(8), {0, top, 0}, {trunk, trunk * 0.9f, trunk}, CACTUS);
  // side is 1 or -1 and mirrors the arm in x. The first arm leaves the trunk at height 0.9,
  // reaches out to x = 0.38 and rises to 1.65; the other goes to x = -0.32 and 1.8, both below the
  // trunk's top at 2.2.
  struct Arm {
    float side, elbowY, reach, up;
  };
  for (const Arm& a : {Arm{1, 0.9f, 0.38f, 0.75f}, Arm{-1, 1.25f, 0.32f, 0.55f}}) {
    const float t = 0.2f;
    // Turned 90 degrees about z, the cylinder lies along x, so its y scale becomes the reach. It
    // starts at the trunk's axis and so leaves no gap there.
    kit.Add(MeshPrimitives::Cylinder(8), {a.side * a.reach / 2, a.elbowY, 0}, {t, a.reach, t}, CACTUS_DARK,
            {0, 0, 90});
    // Fills the open corner between the level and the upright cylinder.
    kit.Add(MeshPrimitives::Sphere(8), {a.side * a.reach, a.elbowY, 0}, {t, t, t}, CACTUS_DARK);
    kit.Add(MeshPrimitives::Cylinder(8), {a.side * a.reach, a.elbowY + a.up / 2, 0}, {t, a.up, t}, CACTUS_DARK);
    kit.Add(MeshPrimitives::Sphere(8), {a.side * a.reach, a.elbowY + a.up, 0}, {t, t * 0.9f, t}, CACTUS_DARK);
  }
  // The cap's top is at 2.2 + 0.135 = 2.335, so the flower at 2.34 sits half sunk in it.
  kit.Add(MeshPrimitives::Sphere(6), {0, top + 0.14f, 0}, {0.1f, 0.06f, 0.1f}, Color::FromHex(0xF3EFE2));
  kit.Add(MeshPrimitives::Sphere(6), {0.0f, 0.02f, 0.0f}, {0.7f, 0.08f, 0.7f}, DUNE_SHADE);
  return kit.Build("Saguaro");
}

MeshPtr Rock() {
  ShapeKit kit;
  // The blocks reach slightly below y = 0 (0.16 - 0.18 = -0.02 here, before the tilt), so that no
  // gap shows under them.
  kit.Add(MeshPrimitives::BevelledBox(0.2f), {0, 0.16f, 0}, {0.6f, 0.36f, 0.5f}, STONE, {4, 25, 6});
  kit.Add(MeshPrimitives::BevelledBox(0.2f), {0.32f, 0.09f, 0.18f}, {0.3f, 0.2f, 0.28f}, STONE_DARK, {0, 60, -5});
  kit.Add(MeshPrimitives::BevelledBox(0.25f), {-0.3f, 0.06f, -0.2f}, {0.2f, 0.13f, 0.2f}, STONE_RED, {0, 15, 0});
  return kit.Build("Rock");
}

MeshPtr Boulder() {
  ShapeKit kit;
  kit.Add(MeshPrimitives::Sphere(7), {0, 0.42f, 0}, {1.2f, 0.95f, 1.0f}, STONE_RED, {0, 20, 8});
  kit.Add(MeshPrimitives::Sphere(6), {0.55f, 0.25f, 0.3f}, {0.6f, 0.5f, 0.55f}, STONE, {10, 50, 0});
  kit.Add(MeshPrimitives::BevelledBox(0.25f), {-0.5f, 0.15f, -0.35f}, {0.45f, 0.32f, 0.4f}, STONE_DARK, {0, 35, 10});
  return kit.Build("Boulder");
}

// A low drift of sand with its wind-shadowed side, sunk into the ground.
MeshPtr Dune() {
  ShapeKit kit;
  // Centred at y = 0, each sphere shows its upper half: a height of 0.9 gives a rise of 0.45.
  kit.Add(MeshPrimitives::Sphere(12), {0, 0, 0}, {3.2f, 0.9f, 1.8f}, DUNE);
  kit.Add(MeshPrimitives::Sphere(10), {0.7f, 0, -0.35f}, {2.0f, 0.65f, 1.3f}, DUNE_SHADE, {0, 15, 0});
  kit.Add(MeshPrimitives::Sphere(10), {-0.9f, 0, 0.3f}, {1.6f, 0.5f, 1.1f}, DUNE, {0, -20, 0});
  return kit.Build("Dune");
}

// A date palm: a leaning, ringed trunk, drooping fronds and a cluster of dates.
MeshPtr Palm() {
  ShapeKit kit;
  const int segments = 6;
  Vec3 p{0, 0, 0};
  for (int i = 0; i < segments; ++i) {
    // t runs from 0 to 5/6, so the trunk narrows from 0.26 to about 0.18 and its lean grows from 4
    // to 9 degrees.
    float t = static_cast<float>(i) / segments;
    float lean = 4.0f + 6.0f * t;
    Vec3 step{0.05f + 0.03f * t, 0.45f, 0};
    Vec3 c = p + step * 0.5f;
    // Each piece is 0.47 high on a rise of 0.45, and the overlap closes the joints. The negative
    // angle tips the piece towards +x, the way the steps go.
    kit.Add(MeshPrimitives::Frustum(6, 0.82f), c, {0.26f - 0.1f * t, 0.47f, 0.26f - 0.1f * t}, i % 2 ? BARK : BARK_DARK,
            {0, 0, -lean});
    p = p + step;
  }
  // The end of the last step, here about (0.375, 2.7, 0). Fronds and dates are placed from it, so
  // they follow a change to the trunk.
  Vec3 crown = p;
  for (int i = 0; i < 7; ++i) {
    float yaw = static_cast<float>(i) * 360.0f / 7 + 10;
    Quat q = Quat::Euler(0, yaw, 0);
    // Each frond rises from the crown and droops: two segments, the outer one steeper.
    Vec3 out = q * Vec3(0, 0, 1);
    kit.Add(MeshPrimitives::Box(), crown + out * 0.42f + Vec3(0, 0.05f, 0), {0.26f, 0.03f, 0.9f},
            i % 2 ? FROND : FROND_DARK, {-12, yaw, 0});
    // The inner segment ends about 0.86 out and 0.14 up, where this one begins; change lengths,
    // offsets and tilts together or the frond comes apart.
    kit.Add(MeshPrimitives::Box(), crown + out * 1.07f, {0.2f, 0.03f, 0.5f},
            i % 2 ? FROND_DARK : FROND, {35, yaw, 0});
  }
  kit.Add(MeshPrimitives::Sphere(6), crown - Vec3(0, 0.12f, 0), {0.3f, 0.22f, 0.3f}, Color::FromHex(0xB5651D));
  return kit.Build("Palm");
}

// A new decoration needs an entry here. The keys are what callers pass and are matched exactly;
// they may differ from the mesh's name, as SaguaroCactus does.
const std::map<std::string, std::function<MeshPtr()>>& Makers() {
  static const std::map<std::string, std::function<MeshPtr()>> makers = {
      {"Cactus", Cactus}, {"SaguaroCactus", Saguaro}, {"Rock", Rock},
      {"Boulder", Boulder}, {"Dune", Dune},           {"Palm", Palm},
  };
  return makers;
}

}  // namespace

bool SceneryMeshes::HasDecoration(const std::string& kind) { return Makers().count(kind) > 0; }

// Returns null for an unknown kind, so callers must allow for it. The maker is handed over
// uncalled, which leaves running it to the cache.
MeshPtr SceneryMeshes::Decoration(const std::string& kind) {
  auto it = Makers().find(kind);
  if (it == Makers().end()) return nullptr;
  return ShapeKit::Cached("Scenery/" + kind, it->second);
}

}  // namespace mr
