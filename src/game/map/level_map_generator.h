// Turns a map file into the scene's map: one cell object per grid cell, and on each non-empty
// cell a block drawn from the holders of its type and size, placed, turned and wired to its cell;
// then the file's decorations. Also holds the scene's dictionary of named templates (items, end
// point, decorations) that the level scenes spawn from. Scenes that show a map call it once.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/prefab.h"
#include "game/map/level_map_config.h"
#include "game/map/vec2i.h"

namespace mr {

class LevelMap;
class LevelMapLoader;
class Scene;
class MapBlockHolder;
class TemplateHolder;

class LevelMapGenerator : public Behaviour {
 public:
  Ref<LevelMapLoader> levelMapLoader;
  /// Builds the map root; it carries a LevelMap.
  Prefab levelMapTemplate;
  /// Builds one cell; it carries a LevelMapCell.
  Prefab levelMapCellTemplate;
  std::vector<Ref<MapBlockHolder>> levelMapBlockHolders;
  std::vector<Ref<TemplateHolder>> templateHolders;
  /// Template name -> template (items, end point, decorations).
  std::map<std::string, Prefab> templateDictionary;

  /// Fetches the loader on the same object and builds the dictionaries.
  void Awake() override;
  /// Indexes every active block holder and template holder on this object and its descendants.
  /// Raises "key[...] is already exists." for a block key served twice.
  void InitializeBlockDictionary();
  /// Loads a map file of the data folder and builds its map; the new map.
  LevelMap* GenerateLevelMap(const std::string& levelMapFile);
  /// Builds the map of an already loaded file.
  LevelMap* GenerateLevelMap(const LevelMapConfig& config);
  /// The same build as build steps of a scene being built (see Scene::AddBuildStep): the map
  /// root now, then rowsPerStep rows of cells a step, then the decorations. The map is complete
  /// once the scene's steps have run; weight is the steps' share of the scene's build.
  LevelMap* GenerateLevelMapInSteps(std::shared_ptr<const LevelMapConfig> config, Scene& scene, float weight,
                                    int rowsPerStep = 2);

  /// Local position of a block in its anchor cell: anchored at the cell's far-left corner
  /// (towards -x and +z), spreading towards +x and -z.
  static Vec3 CalculateBlockLocalPosition(Vec2i blockSize, float cellUnit);
  /// "Road(2x2)": the key a holder serves and a map-file block field asks for.
  static std::string BlockKey(std::string_view blockTypeWord, Vec2i size);
  /// The holder serving key, or nullptr.
  MapBlockHolder* FindBlockHolder(const std::string& key) const;

 private:
  /// The map root, ready for its cells.
  LevelMap* BeginLevelMap(const LevelMapConfig& config);
  void GenerateRow(LevelMap& map, const LevelMapConfig& config, int y);
  void PlaceDecorations(const LevelMapConfig& config);

  std::unordered_map<std::string, Ref<MapBlockHolder>> blockDictionary;
  bool dictionaryBuilt = false;
};

}  // namespace mr
