/*
 * Walks the cells of a generated map and gives each block a simple mesh chosen by its block type.
 * A look is added as child objects, sized from the block's size or its box collider, and a block
 * that already has a renderer is passed over, so parts are not doubled. Roads take one more step,
 * painting their turn zones and following the controller's colour changes. The materials come from
 * one palette built on first use, and a single sand plane goes under the map at the end.
 */
#include "game/content/plain_map_looks.h"

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "game/map/grid_direction.h"
#include "game/map/level_map.h"
#include "game/map/level_map_cell.h"
#include "game/map/map_block.h"
#include "game/map/turn_zone_controller.h"

namespace mr {
namespace {

// Heights of the flat layers: sand at -0.01, asphalt at 0.005, zone paint at 0.012. Keep them
// apart and in this order, since planes at one height flicker against each other.
constexpr float ROAD_SURFACE = 0.005f;
constexpr float ZONE_SURFACE = 0.012f;
// Added once to the whole width and depth, so half of it, 20 units, falls on each side.
constexpr float GROUND_MARGIN = 40.0f;
constexpr float ROOF_HEIGHT = 0.12f;

struct Palette {
  MaterialPtr asphalt = Material::Create("PlainAsphalt", Color::FromHex(0x45464C));
  MaterialPtr crossing = Material::Create("PlainCrossing", Color::FromHex(0x55565D));
  MaterialPtr dash = Material::Create("PlainLaneDash", Color::FromHex(0xF2E6C4));
  MaterialPtr wall = Material::Create("PlainWall", Color::FromHex(0x9A5A3C));
  MaterialPtr roof = Material::Create("PlainRoof", Color::FromHex(0x7D5A44));
  MaterialPtr sand = Material::Create("PlainSand", Color::FromHex(0xE2C48F));
  MaterialPtr notTurnZone = Material::Create("PlainNotTurnZone", Color(0.95f, 0.3f, 0.2f, 0.45f));
  std::vector<MaterialPtr> buildings = {Material::Create("PlainAdobe0", Color::FromHex(0xE3B27A)),
                                        Material::Create("PlainAdobe1", Color::FromHex(0xD08E5C)),
                                        Material::Create("PlainAdobe2", Color::FromHex(0xEED7A6)),
                                        Material::Create("PlainAdobe3", Color::FromHex(0xC2A17C)),
                                        Material::Create("PlainAdobe4", Color::FromHex(0xB9C2A8))};
  MaterialPtr turnZone = Material::Create("PlainTurnZone", Color(1, 0.82f, 0.1f, 0.72f));

  Palette() {
    // These two colours have an alpha below 1 (0.45 and 0.72) and need blending for the road to
    // show through.
    notTurnZone->SetBlendMode(BlendMode::Fade);
    turnZone->SetBlendMode(BlendMode::Fade);
  }
};

Palette& Colours() {
  static Palette palette;
  return palette;
}

bool HasLook(const GameObject& object) { return object.GetComponentInChildren<Renderer>(true) != nullptr; }

/// A road's own look, leaving out its turn zones.
bool RoadHasLook(MapBlock& block) {
  const GameObject& road = *block.GetGameObject();
  if (road.GetComponent<Renderer>()) return true;
  const TurnZoneController* zones = block.GetTurnZoneController();
  for (const Transform* child : road.transform.Children()) {
    // Paint on a zone is a renderer below the road too; counting it would leave a road with
    // painted zones and no surface without asphalt.
    if (zones && child == &zones->GetTransform()) continue;
    if (HasLook(*child->GetGameObject())) return true;
  }
  return false;
}

GameObject* AddPart(GameObject& parent, const char* name, const MeshPtr& mesh, const MaterialPtr& material,
                    const Vec3& position, const Vec3& scale) {
  // Position and scale are local to the parent, which lets callers pass a collider's centre and
  // size straight through.
  GameObject* part = GameObject::Create(name, &parent.transform);
  part->transform.SetLocalPosition(position);
  part->transform.SetLocalScale(scale);
  part->AddComponent<MeshRenderer>()->Set(mesh, material);
  return part;
}

void AddRoad(MapBlock& block) {
  GameObject& road = *block.GetGameObject();
  Palette& c = Colours();
  const LevelMapCell* cell = block.levelMapCell.Get();
  float size = static_cast<float>(block.blockSize.x);
  bool crossing = block.HasTurningPoint();
  AddPart(road, "Asphalt", MeshPrimitives::Plane(), crossing ? c.crossing : c.asphalt, {0, ROAD_SURFACE, 0},
          {size, 1, size});
  if (crossing || !cell) return;
  std::vector<Vec3> exits = cell->GetPossibleMoveDirections();
  bool alongZ = false, alongX = false;
  for (const Vec3& e : exits) {
    alongZ = alongZ || e == Vec3::Forward() || e == Vec3::Back();
    alongX = alongX || e == Vec3::Left() || e == Vec3::Right();
  }
  // Exits forward and right set both flags, and no exits set neither; in both cases there is no
  // single direction for a dash. Forward and back set only alongZ and get one.
  if (alongZ == alongX) return;
  // A quarter of the block long: for a size of 4 the scale is 1 along the road and 0.08 across it.
  Vec3 dash = alongZ ? Vec3(0.08f, 0.01f, 0.5f * size * 0.5f) : Vec3(0.5f * size * 0.5f, 0.01f, 0.08f);
  AddPart(road, "LaneDash", MeshPrimitives::Box(), c.dash, {0, ROAD_SURFACE + 0.006f, 0}, dash);
}

void AddBuilding(MapBlock& block) {
  GameObject& building = *block.GetGameObject();
  const BoxCollider* box = building.GetComponent<BoxCollider>();
  if (!box) return;
  Palette& c = Colours();
  // Hashing the name with the coordinates gives a block the same colour each time within a run,
  // while equal blocks at different places can differ.
  size_t pick = std::hash<std::string>{}(block.blockName + block.GetMapCoords().ToString()) % c.buildings.size();
  Vec3 size = box->Size();
  Vec3 centre = box->Center();
  AddPart(building, "Walls", MeshPrimitives::BevelledBox(0.04f), c.buildings[pick], centre, size);
  // The height comes from size.y, not from the centre, so the roof rests on the walls only when
  // the collider starts at the building's own ground level.
  AddPart(building, "Roof", MeshPrimitives::Box(), c.roof, {centre.x, size.y + ROOF_HEIGHT / 2, centre.z},
          {size.x * 0.92f, ROOF_HEIGHT, size.z * 0.92f});
}

void AddWall(MapBlock& block) {
  GameObject& wall = *block.GetGameObject();
  const BoxCollider* box = wall.GetComponent<BoxCollider>();
  if (!box) return;
  AddPart(wall, "Rock", MeshPrimitives::BevelledBox(0.12f), Colours().wall, box->Center(), box->Size());
}

void AddZoneLook(GameObject& zone, const MaterialPtr& material) {
  if (HasLook(zone)) return;
  const BoxCollider* box = zone.GetComponent<BoxCollider>();
  if (!box) return;
  Vec3 size = box->Size();
  AddPart(zone, "Paint", MeshPrimitives::Plane(), material, {box->Center().x, ZONE_SURFACE, box->Center().z},
          {size.x, 1, size.z});
}

void AddTurnZones(MapBlock& block) {
  TurnZoneController* controller = block.GetTurnZoneController();
  if (!controller) return;
  for (const Ref<GameObject>& zone : controller->turnZones) {
    if (GameObject* z = zone.Get()) AddZoneLook(*z, Colours().turnZone);
  }
  if (GameObject* z = controller->notTurnZone.Get()) AddZoneLook(*z, Colours().notTurnZone);
  // Zones made transparent keep their triggers and lose their paint.
  controller->ZoneColorChanged.Subscribe(controller, [](TurnZoneController& c) {
    // Only turnZones are recoloured here; a missing zone or one without a renderer is skipped.
    for (const Ref<GameObject>& zone : c.turnZones) {
      GameObject* z = zone.Get();
      Renderer* paint = z ? z->GetComponentInChildren<Renderer>(true) : nullptr;
      if (!paint) continue;
      for (const MaterialPtr& m : paint->Materials())
        m->SetColor(Color(c.zoneColor.r, c.zoneColor.g, c.zoneColor.b, c.zoneColor.a));
    }
  });
}

}  // namespace

void AddPlainMapLooks(LevelMap& map) {
  for (const Ref<LevelMapCell>& ref : map.levelMapCells) {
    LevelMapCell* cell = ref.Get();
    MapBlock* block = cell ? cell->mapBlock.Get() : nullptr;
    if (!block) continue;
    GameObject& object = *block->GetGameObject();
    switch (block->blockType) {
      case MapBlockType::Road:
        if (!RoadHasLook(*block)) AddRoad(*block);
        // Runs even when the road has its own look, because AddZoneLook judges the zones one by
        // one.
        AddTurnZones(*block);
        break;
      case MapBlockType::Block:
        if (!HasLook(object)) AddBuilding(*block);
        break;
      case MapBlockType::Wall:
        if (!HasLook(object)) AddWall(*block);
        break;
      case MapBlockType::Empty:
        break;
    }
  }
  GameObject& root = *map.GetGameObject();
  // The child's name marks the ground as laid, so it must match the name given to AddPart below.
  if (root.transform.Find("Sand")) return;
  // For example, ten cells of 6 units make 60 + 40 = 100 units.
  float width = static_cast<float>(map.mapSize.x) * map.mapCellUnit + GROUND_MARGIN;
  float depth = static_cast<float>(map.mapSize.y) * map.mapCellUnit + GROUND_MARGIN;
  AddPart(root, "Sand", MeshPrimitives::Plane(), Colours().sand, {0, -0.01f, 0}, {width, 1, depth});
}

}  // namespace mr
