// The level designs of one difficulty, in table order (level 1 first). A level number past
// the last row plays the last row again, so a run can go on for ever.
#pragma once

#include <vector>

#include "game/level_data/game_difficulty.h"
#include "game/level_data/level_design.h"

namespace mr {

class LevelDesignManager {
 public:
  GameDifficulty difficulty = GameDifficulty::Easy;
  std::vector<LevelDesign> levelDesigns;

  LevelDesignManager() = default;
  LevelDesignManager(GameDifficulty difficulty, std::vector<LevelDesign> designs);

  /// Row levelNo - 1, or the last row past the end. Errors: "invalid levelNo. Must larger than
  /// or equal to 1." below 1, and a message naming the difficulty when no table was loaded.
  const LevelDesign& GetLevelDesign(int levelNo) const;
  const LevelDesign& operator[](int levelNo) const { return GetLevelDesign(levelNo); }
  int Count() const { return static_cast<int>(levelDesigns.size()); }
  bool IsLoaded() const { return !levelDesigns.empty(); }
};

}  // namespace mr
