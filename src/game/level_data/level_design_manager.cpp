/*
 * Picks the design row for a level number. The returned reference points into levelDesigns and
 * lasts only until that vector changes.
 */
#include "game/level_data/level_design_manager.h"

#include "engine/core/error.h"

namespace mr {

LevelDesignManager::LevelDesignManager(GameDifficulty difficulty, std::vector<LevelDesign> designs)
    : difficulty(difficulty), levelDesigns(std::move(designs)) {}

const LevelDesign& LevelDesignManager::GetLevelDesign(int levelNo) const {
  if (levelNo < 1) throw Error("invalid levelNo. Must larger than or equal to 1.");
  if (levelDesigns.empty()) {
    throw Error(std::string("no level designs are loaded for ") + GameDifficultyName(difficulty) + ".");
  }
  size_t index = static_cast<size_t>(levelNo - 1);
  // With 40 rows, level 40 reads index 39 and level 41 takes back().
  return index < levelDesigns.size() ? levelDesigns[index] : levelDesigns.back();
}

}  // namespace mr
