#include "game/content/art/map_looks.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/layers.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/art/art_materials.h"
#include "game/content/art/building_meshes.h"
#include "game/content/art/item_meshes.h"
#include "game/content/art/look_variation.h"
#include "game/content/art/paved_ground.h"
#include "game/content/art/road_crossing_aligner.h"
#include "game/content/art/road_meshes.h"
#include "game/content/art/scenery_meshes.h"
#include "game/content/art/shape_kit.h"
#include "game/level_play/item_rotater.h"
#include "game/map/map_block.h"
#include "game/map/road_piece.h"
#include "game/map/turn_zone_controller.h"

// The look of every template is a child object (or a few) holding a shared mesh and a shared
// material, so that all copies of one look on the map batch into one instanced draw. Parts that
// only the mini map shows sit on the mini-map layer.

namespace mr {
namespace {

MeshRenderer* AddLookObject(GameObject& parent, const std::string& name, MeshPtr mesh, MaterialPtr material) {
  GameObject* look = GameObject::Create(name, &parent.transform);
  look->SetLayer(parent.Layer());
  auto* renderer = look->AddComponent<MeshRenderer>();
  renderer->Set(std::move(mesh), std::move(material));
  return renderer;
}

/// A look of the map itself (roads, buildings, walls, scenery): it never moves or goes out, so it
/// is drawn merged with its neighbours.
MeshRenderer* AddStaticLook(GameObject& parent, const std::string& name, MeshPtr mesh, MaterialPtr material) {
  MeshRenderer* r = AddLookObject(parent, name, std::move(mesh), std::move(material));
  r->SetStatic(true);
  return r;
}

MeshRenderer* AddMiniMapObject(GameObject& parent, const std::string& name, MeshPtr mesh) {
  MeshRenderer* r = AddLookObject(parent, name, std::move(mesh), ArtMaterials::MiniMap());
  r->GetGameObject()->SetLayer(Layers::MINI_MAP);
  return r;
}

MeshRenderer* AddStaticMiniMapObject(GameObject& parent, const std::string& name, MeshPtr mesh) {
  MeshRenderer* r = AddMiniMapObject(parent, name, std::move(mesh));
  r->SetStatic(true);
  return r;
}

// The look hides the ground under it (see PavedGround).
void Pave(GameObject& look, float width, float depth) {
  auto* paved = look.AddComponent<PavedGround>();
  paved->width = width;
  paved->depth = depth;
}

GameObject* FindChild(GameObject& parent, const std::string& name) {
  for (Transform* c : parent.transform.Children()) {
    if (c->GetGameObject()->Name() == name) return c->GetGameObject();
  }
  return nullptr;
}

Color ToColor(const TurnZoneController::Rgba& c) { return {c.r, c.g, c.b, c.a}; }

// The not-turn mark is a warm red of the zones' own opacity.
Color NotTurnColor(const TurnZoneController::Rgba& zone) { return {0.95f, 0.3f, 0.22f, zone.a}; }

void FollowZoneColor(TurnZoneController& controller, const std::vector<Ref<MeshRenderer>>& zones,
                     const Ref<MeshRenderer>& notTurn) {
  Color color = ToColor(controller.zoneColor);
  // Fully transparent zones are not drawn at all: they cost nothing while they stay triggers.
  bool visible = color.a > 1e-3f;
  for (const Ref<MeshRenderer>& z : zones) {
    if (MeshRenderer* r = z.Get()) {
      r->SetSharedMaterial(ArtMaterials::Translucent(color));
      r->SetEnabled(visible);
    }
  }
  if (MeshRenderer* r = notTurn.Get()) {
    r->SetSharedMaterial(ArtMaterials::Translucent(NotTurnColor(controller.zoneColor)));
    r->SetEnabled(visible);
  }
}

float HeadingYaw(size_t zoneIndex) {
  // Zones in the order of a car heading Back, Forward, Left, Right.
  static const float YAW[4] = {180, 0, 270, 90};
  return YAW[zoneIndex];
}

}  // namespace

void AddRoadLook(RoadPiece& road) {
  GameObject& block = *road.GetGameObject();
  GameObject* look = FindChild(block, "RoadLook");
  if (!look) {
    look = AddStaticLook(block, "RoadLook", nullptr, ArtMaterials::Painted())->GetGameObject();
    AddStaticMiniMapObject(block, "MiniMapRoad", RoadMeshes::MiniMapTile());
    Pave(*look, MAP_CELL_UNIT, MAP_CELL_UNIT);
  }
  look->GetComponent<MeshRenderer>()->SetMesh(RoadMeshes::Shape(road.shape));
  look->transform.SetLocalRotation(Quat::Euler(0, road.markingsYaw, 0));

  // The road variants differ by their wear, turned by the cell's place so no two look alike.
  const MapBlock* mapBlock = block.GetComponent<MapBlock>();
  std::string name = mapBlock ? mapBlock->blockName : block.Name();
  MeshPtr wear;
  if (name.find("Worn") != std::string::npos) wear = RoadMeshes::WornOverlay();
  if (name.find("Dusty") != std::string::npos) wear = RoadMeshes::DustOverlay();
  if (wear && !FindChild(block, "RoadWear")) {
    MeshRenderer* r = AddStaticLook(block, "RoadWear", wear, ArtMaterials::Painted());
    Vec3 p = block.transform.Position();
    r->GetTransform().SetLocalEulerAngles(
        {0, 90.0f * static_cast<float>(static_cast<int>(ArtHash(p.x, p.z, 7) * 4)), 0});
  }
}

void AddTurnZoneLook(TurnZoneController& controller) {
  std::vector<Ref<MeshRenderer>> zones;
  for (size_t i = 0; i < controller.turnZones.size(); ++i) {
    GameObject* zone = controller.turnZones[i].Get();
    if (!zone) continue;
    // The painted area covers the zone's trigger, drawn in the frame of the arriving car.
    Vec3 size{1.6f, 0.1f, 2.0f};
    if (const auto* box = zone->GetComponent<BoxCollider>()) size = box->Size();
    bool alongZ = i < 2;
    float width = alongZ ? size.x : size.z, depth = alongZ ? size.z : size.x;
    MeshRenderer* r = AddLookObject(*zone, "ZoneLook", RoadMeshes::TurnZoneArea(width, depth),
                                    ArtMaterials::Translucent(ToColor(controller.zoneColor)));
    r->GetTransform().SetLocalEulerAngles({0, HeadingYaw(i), 0});
    zones.emplace_back(r);
  }
  Ref<MeshRenderer> notTurn;
  if (GameObject* n = controller.notTurnZone.Get()) {
    float size = 0.4f;
    if (const auto* box = n->GetComponent<BoxCollider>()) size = box->Size().x;
    notTurn = AddLookObject(*n, "NotTurnLook", RoadMeshes::NotTurnMark(size),
                            ArtMaterials::Translucent(NotTurnColor(controller.zoneColor)));
  }
  FollowZoneColor(controller, zones, notTurn);
  controller.ZoneColorChanged.Subscribe(
      &controller, [zones, notTurn](TurnZoneController& c) { FollowZoneColor(c, zones, notTurn); });
}

void AddBuildingLook(GameObject& building, const std::string& style, Vec2i size, float height) {
  BuildingMeshes::Look look = BuildingMeshes::Get(style, size, height);
  if (!look.mesh) look = BuildingMeshes::Get("Warehouse", size, height);
  MeshRenderer* r = AddStaticLook(building, "BuildingLook", look.mesh, ArtMaterials::Painted());
  r->GetTransform().SetLocalScale(look.scale);
  if (look.padWidth > 0) Pave(*r->GetGameObject(), look.padWidth, look.padDepth);
}

void AddWallLook(GameObject& wall) {
  MeshRenderer* r = AddStaticLook(wall, "WallLook", BuildingMeshes::Wall(), ArtMaterials::Painted());
  r->GetGameObject()->AddComponent<LookVariation>()->step = 90;
  Pave(*r->GetGameObject(), MAP_CELL_UNIT, MAP_CELL_UNIT);
  AddStaticMiniMapObject(wall, "MiniMapWall", BuildingMeshes::WallMiniMapTile());
}

void AddForceFieldLook(GameObject& field, float length) {
  GameObject* look = GameObject::Create("ForceFieldLook", &field.transform);
  look->transform.SetLocalScale({length, 1, 1});
  auto* r = look->AddComponent<MeshRenderer>();
  r->SetMesh(BuildingMeshes::ForceField(1.2f));
  r->SetSharedMaterials({ArtMaterials::ForceField(), ArtMaterials::Glow()});
}

void AddDecorationLook(GameObject& decoration, const std::string& kind) {
  MeshPtr mesh = SceneryMeshes::Decoration(kind);
  if (!mesh) return;
  MeshRenderer* r = AddStaticLook(decoration, "DecorationLook", mesh, ArtMaterials::Painted());
  auto* variation = r->GetGameObject()->AddComponent<LookVariation>();
  variation->salt = static_cast<unsigned>(kind.size());
}

void AddItemLook(GameObject& model, ItemType type) {
  MeshPtr mesh = ItemMeshes::Model(type);
  if (!mesh) return;
  AddLookObject(model, "ItemLook", mesh, ArtMaterials::Shiny());
}

void AddSparkleLook(GameObject& sparkle) {
  MeshRenderer* r = AddLookObject(sparkle, "SparkleLook", ItemMeshes::Sparkle(), ArtMaterials::Glow());
  // The glints circle the other way round from the item's own spin.
  auto* spin = r->GetGameObject()->AddComponent<ItemRotater>();
  spin->rotationAxis = {0, -1, 0};
  spin->ROTATE_SPEED = 70;
}

void AddMiniMapMarkLook(GameObject& mark, ItemType type) {
  mark.SetLayer(Layers::MINI_MAP);
  AddMiniMapObject(mark, "MarkLook", ItemMeshes::MiniMapMark(type));
}

void AddEndPointLook(GameObject& gate) {
  AddLookObject(gate, "GateLook", ItemMeshes::Gate(), ArtMaterials::Painted());
  gate.AddComponent<RoadCrossingAligner>();
}

void AddBeaconLook(GameObject& beacon) {
  AddLookObject(beacon, "BeaconLook", ItemMeshes::Beacon(), ArtMaterials::Glow());
}

}  // namespace mr
