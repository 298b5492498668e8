// The templates a map is built from — road pieces with their turn zones, buildings of every size
// the shipped maps use, border walls with their force fields, the map root and cell — and the
// scene set-up of a map generator with its loader, block holders and template holders. Every
// scene that shows a map calls CreateMapGenerator and then GenerateLevelMap on it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/prefab.h"
#include "game/content/art/map_looks.h"
#include "game/map/vec2i.h"

namespace mr {

class GameObject;
class Transform;

/// A road piece of one cell: tag "Road", a trigger over the cell, a RoadPiece and the turn zone
/// controller with its four "TurnZone" triggers and its "NotTurnZone" trigger.
Prefab RoadTemplate(const std::string& name);
/// A building of style over cells.x by cells.y cells: tag "Block", a solid collider over its
/// footprint and a force field on each side.
Prefab BuildingTemplate(const std::string& style, Vec2i cells, float height);
/// A border wall piece of one cell: tag "Wall", a solid collider and four force fields.
Prefab BorderWallTemplate();
/// The map root (a LevelMap) and one cell (a LevelMapCell).
Prefab LevelMapTemplate();
Prefab LevelMapCellTemplate();

/// Building sizes the generator serves, in cells with width >= depth; each also serves its
/// transpose by a quarter turn.
std::vector<Vec2i> BuildingCellSizes();

/// The whole generator object: LevelMapLoader and LevelMapGenerator on the root, block holders
/// and template holders (items, end point, decorations) beneath.
Prefab MapGeneratorTemplate();
GameObject* CreateMapGenerator(Transform* parent = nullptr);

}  // namespace mr
