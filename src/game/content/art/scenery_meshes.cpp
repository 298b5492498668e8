/*
 * Builds desert decorations out of simple coloured primitives and hands them out by name. A lookup
 * goes through one table from kind to maker function; the maker runs when the shape cache has no
 * mesh for that kind, and later requests get the same shared mesh. Each maker gathers its parts in
 * a local ShapeKit, placed around an origin at ground level.
 */
#include "game/content/art/scenery_meshes.h"

#include <functional>
#include <map>

#include "engine/render/mesh_primitives.h"
#include "game/content/art/shape_kit.h"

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

// A patch of darker sand under a plant or a rock, so that it sits in the ground.
void Footing(ShapeKit& kit, float w, float d) {
  // The quarter turn about x lays the disc flat, so its second size, d, runs along z. The small
  // height keeps it off the ground plane, where the two would flicker.
  kit.Add(MeshPrimitives::Disc(8), {0, 0.012f, 0}, {w, d, 1}, DUNE_SHADE, {90, 0, 0});
}

// A prickly pear and a barrel cactus side by side.
MeshPtr Cactus() {
  ShapeKit kit;
  const MeshPtr round = MeshPrimitives::Sphere(6), bud = MeshPrimitives::Sphere(4);
  // Centred at half its height, the barrel stands on the ground and ends at 0.6, where the bud
  // sits half sunk in it.
  kit.Add(round, {0.12f, 0.3f, 0}, {0.42f, 0.6f, 0.42f}, CACTUS);
  kit.Add(bud, {0.12f, 0.61f, 0}, {0.12f, 0.08f, 0.12f}, FLOWER_YELLOW);
  // Pads of a prickly pear, set at angles.
  kit.Add(round, {-0.22f, 0.22f, 0.05f}, {0.3f, 0.42f, 0.09f}, CACTUS_LIGHT, {0, 20, 10});
  kit.Add(round, {-0.36f, 0.48f, 0.06f}, {0.24f, 0.32f, 0.08f}, CACTUS_LIGHT, {0, 35, 35});
  kit.Add(round, {-0.1f, 0.5f, 0.1f}, {0.22f, 0.3f, 0.08f}, CACTUS, {0, -20, -25});
  kit.Add(bud, {-0.43f, 0.66f, 0.06f}, {0.08f, 0.08f, 0.08f}, FLOWER);
  kit.Add(bud, {-0.12f, 0.67f, 0.1f}, {0.08f, 0.08f, 0.08f}, FLOWER);
  Footing(kit, 0.9f, 0.6f);
  return kit.Build("Cactus");
}

// A tall saguaro with two raised arms.
MeshPtr Saguaro() {
  ShapeKit kit;
  const MeshPtr limb = MeshPrimitives::Cylinder(6), cap = ShapeKit::Dome(8);
  const float trunk = 0.3f, top = 2.2f;
  kit.Segment(limb, {0, 0, 0}, {0, top, 0}, trunk, CACTUS);
  // The cap is as wide as the trunk and closes its top; the arms below end the same way.
  kit.Add(cap, {0, top, 0}, {trunk, trunk * 0.9f, trunk}, CACTUS);
  struct Arm {
    float side, elbowY, reach, up;
  };
  // side mirrors the arm in x. The first arm has its elbow at (0.38, 0.9) and its top at 1.65, the
  // second at (-0.32, 1.25) and 1.8.
  for (const Arm& a : {Arm{1, 0.9f, 0.38f, 0.75f}, Arm{-1, 1.25f, 0.32f, 0.55f}}) {
    const float t = 0.2f;
    Vec3 elbow{a.side * a.reach, a.elbowY, 0};
    // Starts on the trunk's axis, so the joint is hidden inside the trunk, and runs 0.08 past the
    // elbow. The upright starts 0.1 below the elbow, so the two limbs overlap without a gap at the
    // bend.
    kit.Segment(limb, {0, a.elbowY - 0.04f, 0}, elbow + Vec3(a.side * t * 0.4f, 0, 0), t, CACTUS_DARK);
    kit.Segment(limb, elbow - Vec3(0, t * 0.5f, 0), elbow + Vec3(0, a.up, 0), t, CACTUS_DARK);
    kit.Add(cap, elbow + Vec3(0, a.up, 0), {t, t * 0.9f, t}, CACTUS_DARK);
  }
  kit.Add(MeshPrimitives::Sphere(4), {0, top + 0.14f, 0}, {0.1f, 0.06f, 0.1f}, Color::FromHex(0xF3EFE2));
  Footing(kit, 0.7f, 0.7f);
  return kit.Build("Saguaro");
}

MeshPtr Rock() {
  ShapeKit kit;
  kit.Add(MeshPrimitives::BevelledBox(0.2f), {0, 0.16f, 0}, {0.6f, 0.36f, 0.5f}, STONE, {4, 25, 6});
  // Blocks have no bottom face. Their centres lie slightly below half their height, which sinks
  // the open underside into the sand.
  kit.Block({0.32f, 0.09f, 0.18f}, {0.3f, 0.2f, 0.28f}, STONE_DARK, {0, 60, -5});
  kit.Block({-0.3f, 0.06f, -0.2f}, {0.2f, 0.13f, 0.2f}, STONE_RED, {0, 15, 0});
  return kit.Build("Rock");
}

MeshPtr Boulder() {
  ShapeKit kit;
  kit.Add(MeshPrimitives::Sphere(7), {0, 0.5f, 0}, {1.6f, 1.2f, 1.35f}, STONE_RED, {0, 20, 8});
  kit.Add(MeshPrimitives::Sphere(6), {0.7f, 0.3f, 0.4f}, {0.8f, 0.65f, 0.7f}, STONE, {10, 50, 0});
  kit.Block({-0.7f, 0.18f, -0.45f}, {0.55f, 0.38f, 0.5f}, STONE_DARK, {0, 35, 10});
  return kit.Build("Boulder");
}

// A low drift of sand with its wind-shadowed side.
MeshPtr Dune() {
  ShapeKit kit;
  const MeshPtr dome = ShapeKit::Dome(8);
  // The domes are upper halves with their rims at ground level, so they overlap into one drift
  // with no hidden lower half to draw.
  kit.Add(dome, {0, 0, 0}, {3.2f, 1.3f, 1.8f}, DUNE);
  kit.Add(dome, {0.7f, 0, -0.35f}, {2.0f, 1.0f, 1.3f}, DUNE_SHADE, {0, 15, 0});
  kit.Add(dome, {-0.9f, 0, 0.3f}, {1.6f, 0.8f, 1.1f}, DUNE, {0, -20, 0});
  return kit.Build("Dune");
}

// A date palm: a leaning, ringed trunk, drooping fronds and a cluster of dates.
MeshPtr Palm() {
  ShapeKit kit;
  const int segments = 5;
  Vec3 p{0, 0, 0};
  const MeshPtr ring = MeshPrimitives::Frustum(5, 0.82f);
  for (int i = 0; i < segments; ++i) {
    float t = static_cast<float>(i) / segments;
    // The trunk curves away from the wind as it rises.
    Vec3 next = p + Vec3(0.04f + 0.07f * t, 0.54f, 0);
    // Each ring starts where the last one ended. The steps lean further as t grows, putting the
    // crown at about (0.34, 2.7, 0), while the thickness falls from 0.26 to 0.18.
    kit.Segment(ring, p, next, 0.26f - 0.1f * t, i % 2 ? BARK : BARK_DARK);
    p = next;
  }
  Vec3 crown = p;
  for (int i = 0; i < 7; ++i) {
    float yaw = static_cast<float>(i) * 360.0f / 7 + 10;
    Quat q = Quat::Euler(0, yaw, 0);
    // Each frond rises from the crown and droops: two leaves, the outer one steeper.
    Vec3 out = q * Vec3(0, 0, 1);
    // The two leaves must meet: tilted by -12 and 35 degrees, their ends join about 0.86 out from
    // the crown and 0.14 above it. Changing a length, offset or angle alone opens a gap.
    kit.Add(MeshPrimitives::Plane(1), crown + out * 0.42f + Vec3(0, 0.05f, 0), {0.3f, 1, 0.9f},
            i % 2 ? FROND : FROND_DARK, {-12, yaw, 0});
    kit.Add(MeshPrimitives::Plane(1), crown + out * 1.07f, {0.24f, 1, 0.5f}, i % 2 ? FROND_DARK : FROND, {35, yaw, 0});
  }
  kit.Add(MeshPrimitives::Sphere(6), crown - Vec3(0, 0.12f, 0), {0.3f, 0.22f, 0.3f}, Color::FromHex(0xB5651D));
  return kit.Build("Palm");
}

// Both public methods read this table, so a new entry is enough for them to agree on a kind. It is
// built on first use.
const std::map<std::string, std::function<MeshPtr()>>& Makers() {
  static const std::map<std::string, std::function<MeshPtr()>> makers = {
      {"Cactus", Cactus}, {"SaguaroCactus", Saguaro}, {"Rock", Rock}, {"Boulder", Boulder}, {"Dune", Dune},
      {"Palm", Palm},
  };
  return makers;
}

}  // namespace

bool SceneryMeshes::HasDecoration(const std::string& kind) { return Makers().count(kind) > 0; }

MeshPtr SceneryMeshes::Decoration(const std::string& kind) {
  auto it = Makers().find(kind);
  // Unknown kinds leave before the cache is touched, so no empty entry is stored for them.
  if (it == Makers().end()) return nullptr;
  return ShapeKit::Cached("Scenery/" + kind, it->second);
}

}  // namespace mr
