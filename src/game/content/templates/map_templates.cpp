/*
 * Supplies the prefabs a level map is made of, each pairing a name with a function that builds its
 * object, and gathers them under one generator object. MapGeneratorTemplate is where they meet: it
 * hands the map and cell templates to the generator and hangs one holder beneath the root for
 * roads, one for walls and one for each building footprint. Roads carry trigger boxes and turn
 * zones, while buildings and walls carry solid boxes and force fields. Footprints are listed in
 * cells but turned into whole world units before they reach a block, its name or a holder, so the
 * cell unit ties all sizes together.
 */
#include "game/content/templates/map_templates.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/content/art/map_looks.h"
#include "game/content/templates/item_templates.h"
#include "game/map/level_map.h"
#include "game/map/level_map_cell.h"
#include "game/map/level_map_generator.h"
#include "game/map/level_map_loader.h"
#include "game/map/map_block.h"
#include "game/map/map_block_holder.h"
#include "game/map/road_piece.h"
#include "game/map/template_holder.h"
#include "game/map/turn_zone_controller.h"

namespace mr {
namespace {

constexpr float U = MAP_CELL_UNIT;

// Turn zones of an intersection, for a car arriving along heading h: a painted area one cell
// deep on the approach lane, whose centre (the reference of a perfect turn) lies a quarter cell
// before the crossing's centre; the not-turn zone is a small square on the centre itself, so a
// car that reaches the middle without turning has passed the intersection.
constexpr float TURN_ZONE_DEPTH = 1.0f * U;
constexpr float TURN_ZONE_WIDTH = 0.8f * U;
// Offset from the crossing's centre back towards the arriving car. Heading +z, the zone is centred
// at z = -0.25 U and, one cell deep, runs from -0.75 U to 0.25 U: it starts a quarter cell outside
// the road's own cell and covers the not-turn square, which reaches 0.1 U either side of the
// centre.
constexpr float TURN_ZONE_LEAD = 0.25f * U;
constexpr float NOT_TURN_ZONE_SIZE = 0.2f * U;
constexpr float ZONE_HEIGHT = 0.1f;

constexpr float WALL_HEIGHT = 1.5f;
constexpr float FORCE_FIELD_HEIGHT = 1.2f;

// Callers pass a centre raised by half the height, so the box stands on the object's origin plane
// instead of being sunk halfway through it.
void AddBox(GameObject& object, const Vec3& centre, const Vec3& size, bool trigger) {
  auto* box = object.AddComponent<BoxCollider>();
  box->SetCenter(centre);
  box->SetSize(size);
  box->SetTrigger(trigger);
}

// The four force fields of a block whose footprint is width x depth world units, in the order
// front (+z), back (-z), left (-x), right (+x). They rest inactive.
void AddForceFields(GameObject& block, MapBlock& mapBlock, float width, float depth) {
  struct Side {
    const char* name;
    Vec3 position;
    float length;
  };
  // The position in this array becomes the index in mapBlock.forceFields, so the order must hold.
  // A 6 x 2 footprint gets its front field at z = 1 with length 6 and its right field at x = 3
  // with length 2.
  const Side sides[4] = {{"ForceField_Front", {0, 0, depth / 2}, width},
                         {"ForceField_Back", {0, 0, -depth / 2}, width},
                         {"ForceField_Left", {-width / 2, 0, 0}, depth},
                         {"ForceField_Right", {width / 2, 0, 0}, depth}};
  for (size_t i = 0; i < 4; ++i) {
    GameObject* field = GameObject::Create(sides[i].name, &block.transform);
    field->transform.SetLocalPosition(sides[i].position + Vec3(0, FORCE_FIELD_HEIGHT / 2, 0));
    // The left and right fields get a quarter turn about the vertical axis, so that their length
    // runs along the block's depth instead of its width.
    if (i >= 2) field->transform.SetLocalEulerAngles({0, 90, 0});
    AddForceFieldLook(*field, sides[i].length);
    field->SetActive(false);
    mapBlock.forceFields[i] = field;
  }
}

void AddTurnZones(GameObject& road) {
  GameObject* holder = GameObject::Create("TurnZones", &road.transform);
  auto* controller = holder->AddComponent<TurnZoneController>();
  // Set before AddTurnZoneLook, which is given nothing but the controller and so runs last, once
  // the colour and all the zones are in place.
  controller->zoneColor = {1.0f, 0.85f, 0.2f, 0.55f};
  struct Zone {
    const char* name;
    Vec3 heading;
  };
  // Element order: a car heading Back, Forward, Left, Right.
  const Zone zones[4] = {{"TurnZone_Back", Vec3::Back()},
                         {"TurnZone_Forward", Vec3::Forward()},
                         {"TurnZone_Left", Vec3::Left()},
                         {"TurnZone_Right", Vec3::Right()}};
  for (size_t i = 0; i < 4; ++i) {
    GameObject* zone = GameObject::Create(zones[i].name, &holder->transform);
    zone->SetTag("TurnZone");
    const Vec3& h = zones[i].heading;
    // The minus sign puts the zone on the side the car comes from: for heading Right (+x) the
    // centre lies at x = -0.25 U.
    zone->transform.SetLocalPosition(h * -TURN_ZONE_LEAD);
    // Headings are unit vectors along x or z, and the zone object is not rotated, so the box's
    // depth and width swap axes instead.
    bool alongZ = h.z != 0;
    AddBox(*zone, {0, ZONE_HEIGHT / 2, 0},
           alongZ ? Vec3(TURN_ZONE_WIDTH, ZONE_HEIGHT, TURN_ZONE_DEPTH)
                  : Vec3(TURN_ZONE_DEPTH, ZONE_HEIGHT, TURN_ZONE_WIDTH),
           true);
    // Zones are built switched off and handed to the controller, at the index of their heading.
    zone->SetActive(false);
    controller->turnZones[i] = zone;
  }
  GameObject* notTurn = GameObject::Create("NotTurnZone", &holder->transform);
  notTurn->SetTag("NotTurnZone");
  AddBox(*notTurn, {0, ZONE_HEIGHT / 2, 0}, {NOT_TURN_ZONE_SIZE, ZONE_HEIGHT, NOT_TURN_ZONE_SIZE}, true);
  notTurn->SetActive(false);
  controller->notTurnZone = notTurn;
  AddTurnZoneLook(*controller);
}

std::string SizeName(Vec2i size) { return std::to_string(size.x) + "x" + std::to_string(size.y); }

// The height goes with the style to BuildingTemplate, where it sizes both the solid box and the
// look.
struct BuildingStyle {
  const char* style;
  float height;
};

// Looks per footprint (in cells, width >= depth); the generator draws one at random per block.
// Warehouses and mesas stretch over several footprints and still share one mesh each.
std::vector<BuildingStyle> StylesFor(Vec2i cells) {
  if (cells == Vec2i(1, 1)) return {{"AdobeHouse", 1.25f}, {"Cottage", 1.1f}, {"WaterTower", 2.7f}};
  if (cells == Vec2i(2, 1)) return {{"Shop", 1.5f}, {"GasStation", 1.35f}, {"Warehouse", 1.5f}};
  if (cells == Vec2i(3, 1)) return {{"Motel", 1.3f}, {"RowHouses", 1.4f}, {"Warehouse", 1.5f}};
  if (cells == Vec2i(2, 2)) return {{"GeneralStore", 2.0f}, {"Mission", 2.8f}, {"Mesa", 2.2f}};
  if (cells == Vec2i(3, 2)) return {{"Saloon", 2.1f}, {"Depot", 1.9f}, {"Mesa", 2.5f}};
  // Reached by 3x3, but also by any footprint not matched above, including a turned one such as
  // 1x2. A size added to BuildingCellSizes needs its own branch here, or it gets these looks.
  return {{"Hotel", 3.6f}, {"Mesa", 3.0f}};
}

}  // namespace

// Each entry becomes one holder in MapGeneratorTemplate. List only the width >= depth form, since
// the turned form is added there.
std::vector<Vec2i> BuildingCellSizes() { return {{1, 1}, {2, 1}, {3, 1}, {2, 2}, {3, 2}, {3, 3}}; }

Prefab RoadTemplate(const std::string& name) {
  // The name is captured by copy, so the builder does not depend on the caller's string, which may
  // be a temporary.
  return Prefab(name, [name] {
    GameObject* road = GameObject::Create(name);
    road->SetTag("Road");
    auto* block = road->AddComponent<MapBlock>();
    block->blockType = MapBlockType::Road;
    block->blockName = name;
    block->blockSize = {static_cast<int32_t>(U), static_cast<int32_t>(U)};
    // The car's block change is its contact with this trigger over the whole cell.
    AddBox(*road, {0, ZONE_HEIGHT / 2, 0}, {U, ZONE_HEIGHT, U}, true);
    auto* piece = road->AddComponent<RoadPiece>();
    // The road's look waits for this callback because it depends on the piece's shape. The lambda
    // works on the piece it is handed and captures nothing, so it is not bound to the object built
    // here.
    piece->onShapeKnown = [](RoadPiece& p) { AddRoadLook(p); };
    AddTurnZones(*road);
    return road;
  });
}

Prefab BuildingTemplate(const std::string& style, Vec2i cells, float height) {
  // The casts drop any fraction, and the name, block size, box and force fields all use this
  // result, so they agree with one another.
  Vec2i size{static_cast<int32_t>(static_cast<float>(cells.x) * U),
             static_cast<int32_t>(static_cast<float>(cells.y) * U)};
  // The name carries world units, not cells: with a cell unit of 2, a 2x1 Shop would be
  // "Shop_4x2".
  std::string name = style + "_" + SizeName(size);
  return Prefab(name, [name, style, size, height] {
    GameObject* building = GameObject::Create(name);
    building->SetTag("Block");
    auto* block = building->AddComponent<MapBlock>();
    block->blockType = MapBlockType::Block;
    block->blockName = name;
    block->blockSize = size;
    float w = static_cast<float>(size.x), d = static_cast<float>(size.y);
    // Solid, unlike the road's box, and covering the full footprint, so the force fields stand
    // exactly on its faces.
    AddBox(*building, {0, height / 2, 0}, {w, height, d}, false);
    AddForceFields(*building, *block, w, d);
    AddBuildingLook(*building, style, size, height);
    return building;
  });
}

Prefab BorderWallTemplate() {
  return Prefab("BorderWall", [] {
    GameObject* wall = GameObject::Create("BorderWall");
    wall->SetTag("Wall");
    auto* block = wall->AddComponent<MapBlock>();
    block->blockType = MapBlockType::Wall;
    block->blockName = "BorderWall";
    block->blockSize = {static_cast<int32_t>(U), static_cast<int32_t>(U)};
    AddBox(*wall, {0, WALL_HEIGHT / 2, 0}, {U, WALL_HEIGHT, U}, false);
    // A wall fills one cell, so width and depth are both U and its four fields have equal length.
    AddForceFields(*wall, *block, U, U);
    AddWallLook(*wall);
    return wall;
  });
}

Prefab LevelMapTemplate() {
  return Prefab("LevelMap", [] {
    GameObject* root = GameObject::Create("LevelMap");
    root->AddComponent<LevelMap>();
    return root;
  });
}

Prefab LevelMapCellTemplate() {
  return Prefab("LevelMapCell", [] {
    GameObject* cell = GameObject::Create("LevelMapCell");
    cell->AddComponent<LevelMapCell>();
    return cell;
  });
}

Prefab MapGeneratorTemplate() {
  return Prefab("MapGenerator", [] {
    GameObject* root = GameObject::Create("MapGenerator");
    root->AddComponent<LevelMapLoader>();
    auto* generator = root->AddComponent<LevelMapGenerator>();
    generator->levelMapTemplate = LevelMapTemplate();
    generator->levelMapCellTemplate = LevelMapCellTemplate();

    // Takes the lists by value so they can be moved into the holder. It captures root by
    // reference, which is fine because it is called only while this builder runs.
    auto addHolder = [&](const std::string& name, MapBlockType type, std::vector<Prefab> templates,
                         std::vector<Vec2i> sizes) {
      GameObject* object = GameObject::Create(name, &root->transform);
      auto* holder = object->AddComponent<MapBlockHolder>();
      holder->blockType = type;
      holder->blockTemplates = std::move(templates);
      holder->blockSizes = std::move(sizes);
    };
    Vec2i cell{static_cast<int32_t>(U), static_cast<int32_t>(U)};
    addHolder("RoadBlocks", MapBlockType::Road,
              {RoadTemplate("Road_Asphalt"), RoadTemplate("Road_Worn"), RoadTemplate("Road_Dusty")}, {cell});
    addHolder("WallBlocks", MapBlockType::Wall, {BorderWallTemplate()}, {cell});
    for (Vec2i cells : BuildingCellSizes()) {
      // Must be the same conversion as in BuildingTemplate, so that the holder's size matches the
      // blockSize of the templates it holds.
      Vec2i size{static_cast<int32_t>(static_cast<float>(cells.x) * U),
                 static_cast<int32_t>(static_cast<float>(cells.y) * U)};
      std::vector<Prefab> looks;
      for (const BuildingStyle& s : StylesFor(cells))
        looks.push_back(BuildingTemplate(s.style, cells, s.height));
      std::vector<Vec2i> sizes{size};
      // An oblong footprint is also offered turned, so 2x1 cells serves 1x2 as well, though its
      // templates are built only in the first form. A square one is skipped, as its turned size
      // would be a duplicate.
      if (size.x != size.y) sizes.push_back({size.y, size.x});
      addHolder("Buildings_" + SizeName(size), MapBlockType::Block, std::move(looks), std::move(sizes));
    }

    GameObject* items = GameObject::Create("ItemTemplates", &root->transform);
    items->AddComponent<TemplateHolder>()->templates = ItemTemplateInfos();
    GameObject* decorations = GameObject::Create("DecorationTemplates", &root->transform);
    decorations->AddComponent<TemplateHolder>()->templates = DecorationTemplateInfos();
    return root;
  });
}

GameObject* CreateMapGenerator(Transform* parent) { return Instantiate(MapGeneratorTemplate(), parent); }

}  // namespace mr
