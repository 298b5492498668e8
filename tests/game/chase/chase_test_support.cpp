/*
 * Turns a named csv fixture into a built map. The file is parsed into a config, the test may edit
 * that config, and a newly created generator then builds the map from it, so edits must happen
 * before generation.
 */
#include "chase_test_support.h"

#include "engine/core/game_object.h"
#include "game/content/templates/map_templates.h"
#include "game/map/level_map_generator.h"
#include "game/map/level_map_loader.h"

namespace mr::test {

LevelMapConfig ChaseMapConfig(const std::string& name) {
  return LevelMapLoader::LoadLevelMapFile(std::string(MIRAGE_TEST_FIXTURES) + "/chase/" + name + ".csv");
}

LevelMap* LoadChaseMap(const std::string& name, const std::function<void(LevelMapConfig&)>& edit) {
  LevelMapConfig config = ChaseMapConfig(name);
  if (edit) edit(config);
  return CreateMapGenerator()->GetComponent<LevelMapGenerator>()->GenerateLevelMap(config);
}

void SetChaseTurningPoint(LevelMapConfig& config, Vec2i at, std::vector<Vec3> directions) {
  TurningPoint tp;
  tp.mapCoords = at;
  tp.turnDirections = std::move(directions);
  // Rows come first in the raw data, so y is the outer index; at must lie on the map.
  config.mapRawData[static_cast<size_t>(at.y)][static_cast<size_t>(at.x)].turningPoint = tp;
}

void RemoveChaseTurningPoint(LevelMapConfig& config, Vec2i at) {
  config.mapRawData[static_cast<size_t>(at.y)][static_cast<size_t>(at.x)].turningPoint.reset();
}

}  // namespace mr::test
