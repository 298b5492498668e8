/*
 * Builds the scene objects of a map from its parsed config. Both the direct and the stepwise build
 * run BeginLevelMap, then GenerateRow for the rows, then PlaceDecorations; the stepwise one defers
 * the last two to build steps of the scene. Blocks are found through a dictionary keyed by type
 * word and size, and decorations through one keyed by template name, both filled from the holders
 * on this object and below it. The root must exist before its rows, since a row writes its cells
 * into slots that BeginLevelMap has sized.
 */
#include "game/map/level_map_generator.h"

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/map/level_map.h"
#include "game/map/level_map_cell.h"
#include "game/map/level_map_loader.h"
#include "game/map/map_block.h"
#include "game/map/map_block_holder.h"
#include "game/map/road_piece.h"
#include "game/map/template_holder.h"

namespace mr {

void LevelMapGenerator::Awake() {
  levelMapLoader = GetGameObject()->GetComponent<LevelMapLoader>();
  InitializeBlockDictionary();
}

// Holders and map fields must spell the key alike, as it is matched as plain text. The size is in
// world units, as in the map file, not in cells.
std::string LevelMapGenerator::BlockKey(std::string_view blockTypeWord, Vec2i size) {
  return std::string(blockTypeWord) + "(" + std::to_string(size.x) + "x" + std::to_string(size.y) + ")";
}

void LevelMapGenerator::InitializeBlockDictionary() {
  // Built from scratch, so that a second call sees the holders as they are now.
  dictionaryBuilt = true;
  blockDictionary.clear();
  templateDictionary.clear();
  levelMapBlockHolders.clear();
  templateHolders.clear();
  for (MapBlockHolder* holder : GetGameObject()->GetComponentsInChildren<MapBlockHolder>()) {
    levelMapBlockHolders.emplace_back(holder);
  }
  for (const Ref<MapBlockHolder>& holder : levelMapBlockHolders) {
    // A holder is entered once for each size it lists, so one holder can answer several keys.
    for (Vec2i size : holder->blockSizes) {
      std::string key = BlockKey(MapBlockTypeName(holder->blockType), size);
      if (blockDictionary.count(key)) throw Error("key[" + key + "] is already exists.");
      blockDictionary.emplace(key, holder);
    }
  }
  for (TemplateHolder* holder : GetGameObject()->GetComponentsInChildren<TemplateHolder>()) {
    templateHolders.emplace_back(holder);
  }
  for (const Ref<TemplateHolder>& holder : templateHolders) {
    for (const TemplateInfo& info : holder->templates) {
      // The emplace leaves an existing entry alone and returns false for it, which is how a name
      // given twice is noticed, even within one holder.
      if (!templateDictionary.emplace(info.templateName, info.templateObject).second) {
        throw Error("template[" + info.templateName + "] is already exists.");
      }
    }
  }
}

MapBlockHolder* LevelMapGenerator::FindBlockHolder(const std::string& key) const {
  auto it = blockDictionary.find(key);
  return it == blockDictionary.end() ? nullptr : it->second.Get();
}

Vec3 LevelMapGenerator::CalculateBlockLocalPosition(Vec2i blockSize, float cellUnit) {
  // Offset from the cell's centre to the block's. With a unit of 10, a 10x10 block gets (0, 0, 0),
  // while a 20x10 block gets x = -5 + 10 = 5 and z = 5 - 5 = 0, so it spans -5 to 15 and begins at
  // the cell's left edge.
  return {-cellUnit / 2 + static_cast<float>(blockSize.x) / 2, 0, cellUnit / 2 - static_cast<float>(blockSize.y) / 2};
}

LevelMap* LevelMapGenerator::GenerateLevelMap(const std::string& levelMapFile) {
  // Awake may not have run yet when a scene is still being built, so the loader is fetched here if
  // needed.
  if (!levelMapLoader) levelMapLoader = GetGameObject()->GetComponent<LevelMapLoader>();
  if (!levelMapLoader) throw Error("the map generator '" + Name() + "' has no LevelMapLoader on its object.");
  return GenerateLevelMap(levelMapLoader->LoadLevelMap(levelMapFile));
}

LevelMap* LevelMapGenerator::GenerateLevelMap(const LevelMapConfig& config) {
  LevelMap* map = BeginLevelMap(config);
  for (int y = 0; y < config.size.y; ++y)
    GenerateRow(*map, config, y);
  PlaceDecorations(config);
  return map;
}

// The steps run after this call has returned, so they hold everything by value: the shared pointer
// keeps the config alive, and the two Refs are tested in each step before use. The returned map
// has its root and start points but no cells yet.
LevelMap* LevelMapGenerator::GenerateLevelMapInSteps(std::shared_ptr<const LevelMapConfig> config, Scene& scene,
                                                     float weight, int rowsPerStep) {
  LevelMap* map = BeginLevelMap(*config);
  Ref<LevelMap> built(map);
  Ref<LevelMapGenerator> self(this);
  const int rows = config->size.y;
  // A count of zero or less becomes 1; otherwise the loop below would not advance.
  const int step = rowsPerStep > 0 ? rowsPerStep : 1;
  // The decorations weigh as much as a step of rows.
  const int steps = (rows + step - 1) / step + 1;
  for (int y0 = 0; y0 < rows; y0 += step) {
    scene.AddBuildStep(weight / static_cast<float>(steps), [=] {
      if (!built || !self) return;
      // The last step may hold fewer rows, so the end of the map is tested too.
      for (int y = y0; y < rows && y < y0 + step; ++y)
        self->GenerateRow(*built, *config, y);
    });
  }
  scene.AddBuildStep(weight / static_cast<float>(steps), [=] {
    if (self) self->PlaceDecorations(*config);
    // Every cell exists now: the roads take their shapes here rather than in the scene's first
    // frame, so their art is built (and drawn merged) before the scene is switched on.
    if (built) {
      for (RoadPiece* road : built->GetGameObject()->GetComponentsInChildren<RoadPiece>(true))
        road->AnnounceShape();
    }
  });
  return map;
}

LevelMap* LevelMapGenerator::BeginLevelMap(const LevelMapConfig& config) {
  // Also callable before this generator's own creation callbacks have run (while its scene is
  // still being built).
  if (!dictionaryBuilt) InitializeBlockDictionary();

  GameObject* root = Instantiate(levelMapTemplate);
  LevelMap* map = root ? root->GetComponent<LevelMap>() : nullptr;
  if (!map) throw Error("the map template '" + levelMapTemplate.Name() + "' has no LevelMap.");
  root->transform.SetPosition(Vec3::Zero());
  const int width = config.size.x;
  const int height = config.size.y;
  map->mapSize = config.size;
  // One empty slot per cell, so that GenerateRow can store by index in whatever order the rows are
  // built.
  map->levelMapCells.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Ref<LevelMapCell>());
  map->startPoints = config.startPoints;
  map->mapCellUnit = config.mapCellUnit;
  map->roadCellList.clear();
  map->InvalidatePositionLookup();
  // The map checker merely reports a missing start point; here it ends the build.
  if (map->startPoints.empty()) throw Error("invalid startPoint configuration.");
  return map;
}

void LevelMapGenerator::GenerateRow(LevelMap& map, const LevelMapConfig& config, int y) {
  const int width = config.size.x;
  const int height = config.size.y;
  const float unit = config.mapCellUnit;
  Transform* root = &map.GetGameObject()->transform;
  for (int x = 0; x < width; ++x) {
    const MapBlockInfo& info = config.At(x, y);
    GameObject* cellObject = Instantiate(levelMapCellTemplate, root);
    LevelMapCell* cell = cellObject ? cellObject->GetComponent<LevelMapCell>() : nullptr;
    if (!cell) throw Error("the cell template '" + levelMapCellTemplate.Name() + "' has no LevelMapCell.");
    // Centres the grid on the root. With 4 columns and a unit of 10, the columns lie at x = -15,
    // -5, 5 and 15. Row 0 gets the largest z, so rows run towards -z. CheckDecorations in the map
    // checker inverts this and must change with it.
    cellObject->transform.SetLocalPosition({(static_cast<float>(x) + 0.5f - static_cast<float>(width) / 2) * unit, 0,
                                            (static_cast<float>(height) / 2 - 0.5f - static_cast<float>(y)) * unit});
    cell->levelMap = &map;
    cell->turningPoint = info.turningPoint;

    // An empty field still gets its cell object, as do the cells a larger block spreads over; they
    // just have no block of their own.
    if (!info.IsEmptyBlockInfo()) {
      // The type word goes in as written, so a misspelt word or a size no holder lists ends the
      // build here.
      std::string key = BlockKey(info.blockType, info.blockSize);
      MapBlockHolder* holder = FindBlockHolder(key);
      if (!holder) {
        Log::Warning("no block holder serves " + key);
        throw Error("no blockHolder found.:" + key);
      }
      MapBlock* block = holder->InstantiateRandomBlock(
          &cellObject->transform, CalculateBlockLocalPosition(info.blockSize, unit), info.blockSize);
      // Cell and block point at each other, and both links are set before the road handling below.
      block->levelMapCell = cell;
      cell->mapBlock = block;
      block->wallCollisionSides = info.wallCollisionSides;
      // Asks the block made by the holder for its type, not the word in the file. The cells join
      // roadCellList in the order the rows are built.
      if (block->blockType == MapBlockType::Road) {
        if (cell->HasTurningPoint()) block->GetGameObject()->SetTag("TurningPoint");
        block->SwitchOffTurnZone();
        map.roadCellList.emplace_back(cell);
      }
    }
    cell->mapCoords = {x, y};
    map.levelMapCells[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width)] = cell;
  }
}

void LevelMapGenerator::PlaceDecorations(const LevelMapConfig& config) {
  for (const MapDecoration& deco : config.mapDecorations) {
    auto it = templateDictionary.find(deco.templateName);
    if (it == templateDictionary.end()) throw Error("no decoration template found.:" + deco.templateName);
    // A known name with an empty template places nothing and is no error, unlike an unknown name.
    if (it->second.IsEmpty()) continue;
    GameObject* object = Instantiate(it->second);
    if (!object) continue;
    // Set as a world position; the object is made without a parent and so does not hang below the
    // map root.
    object->transform.SetPosition(deco.position);
    object->transform.SetLocalScale(deco.scale);
  }
}

}  // namespace mr
