// The persistent manager of the level data: on creation it loads the bonus-rate table and the
// three level-design tables once, and from then on builds the configuration of any level of
// any difficulty for the game manager. Extreme plays the Hard table (its preset is Hard's too).
#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "game/level_data/bonus_rate.h"
#include "game/level_data/level_config.h"
#include "game/level_data/level_design_manager.h"
#include "game/level_data/score_design.h"

namespace mr {

class LevelConfigManager : public Behaviour {
 public:
  static inline LevelConfigManager* instance = nullptr;

  static constexpr const char* EASY_TABLE = "LevelEasy.csv";
  static constexpr const char* NORMAL_TABLE = "LevelNormal.csv";
  static constexpr const char* HARD_TABLE = "LevelHard.csv";

  /// The default constants; every configuration gets its own, scaled by its level's rate.
  ScoreDesign scoreDesign;
  LevelDesignManager easyLevelManager{GameDifficulty::Easy, {}};
  LevelDesignManager normalLevelManager{GameDifficulty::Normal, {}};
  LevelDesignManager hardLevelManager{GameDifficulty::Hard, {}};
  BonusRate bonusRate;

  void Awake() override;
  void OnDestroy() override;

  /// The configuration of level levelNo. Errors: "invalid levelno :" + number below 1, and the
  /// table's own error when the difficulty's table could not be loaded.
  std::shared_ptr<LevelConfig> GetLevelConfig(const LevelDifficulty& levelDifficulty, int levelNo,
                                              std::shared_ptr<LevelPerformance> cumulativePerformance, int bestRecord,
                                              bool continueConsumed) const;
  /// The rate a level plays with: its table entry, or the deepest rate for levels past the table.
  float GetBonusRate(int levelNo) const;
  /// The table a difficulty plays (Extreme: the Hard table).
  const LevelDesignManager& GetLevelDesignManager(GameDifficulty difficulty) const;
  /// True when the bonus rates and all three tables loaded.
  bool IsLoaded() const;

  /// Loads the tables from the data folder, as on creation; returns false (with the error
  /// logged) when one failed. Tables loaded before the failure stay loaded.
  bool LoadTables();
};

}  // namespace mr
