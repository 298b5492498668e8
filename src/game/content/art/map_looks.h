// The look of the map and item templates: meshes and materials for roads, turn zones, buildings,
// walls, force fields, decorations, items and their mini-map marks. Each template builder calls
// the function of its kind once the template's hierarchy (colliders, tags, behaviours, named
// parts) exists. Every look is a shared mesh with a shared material, so copies batch.
#pragma once

#include <string>

#include "game/map/item_type.h"
#include "game/map/vec2i.h"

namespace mr {

/// World units per cell side of every shipped map; the looks and the block templates are built
/// for it.
constexpr float MAP_CELL_UNIT = 2.0f;

class GameObject;
class RoadPiece;
class TurnZoneController;

/// A road block once its shape (straight, corner, T, crossing) is known, in its first frame.
void AddRoadLook(RoadPiece& road);
/// The painted areas of an intersection's turn zones; their colour follows the controller.
void AddTurnZoneLook(TurnZoneController& controller);
/// A building of the given style over a footprint of size (world units), height in world units.
void AddBuildingLook(GameObject& building, const std::string& style, Vec2i size, float height);
/// A border wall piece of one cell.
void AddWallLook(GameObject& wall);
/// The flash on one side of a block that a car hit; length is the side's length in world units.
void AddForceFieldLook(GameObject& field, float length);
/// A decoration of the open sand ("Cactus", "Rock", "Dune", "Palm", ...).
void AddDecorationLook(GameObject& decoration, const std::string& kind);
/// The spinning model of an item.
void AddItemLook(GameObject& model, ItemType type);
/// The glints round a precious item.
void AddSparkleLook(GameObject& sparkle);
/// The item's mark on the mini map (moves the mark to the mini-map layer).
void AddMiniMapMarkLook(GameObject& mark, ItemType type);
/// The gate of the level's end point; it turns itself across the road it stands on.
void AddEndPointLook(GameObject& gate);
/// The arrow that hangs over the end point.
void AddBeaconLook(GameObject& beacon);

}  // namespace mr
