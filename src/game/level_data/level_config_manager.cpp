/*
 * Loads the level tables and turns a difficulty and level number into a ready configuration. Awake
 * keeps one instance and runs LoadTables; GetLevelConfig later joins the design row, the bonus
 * rate and the run's totals. A failed load is logged rather than thrown, so the object lives on
 * and IsLoaded tells whether everything arrived.
 */
#include "game/level_data/level_config_manager.h"

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/level_data/bonus_rate_reader.h"
#include "game/level_data/level_design_loader.h"

namespace mr {

void LevelConfigManager::Awake() {
  if (instance) {
    // A second instance leaves before it touches the pointer or reads any table.
    Destroy(GetGameObject());
    return;
  }
  instance = this;
  DontDestroyOnLoad(GetGameObject());
  LoadTables();
}

void LevelConfigManager::OnDestroy() {
  // A destroyed duplicate must not clear the pointer to the instance that stays.
  if (instance == this) instance = nullptr;
}

bool LevelConfigManager::LoadTables() {
  // Without bonus rates no level can be scored, so no table is loaded either.
  try {
    bonusRate = BonusRateReader::ReadBonusRate();
  } catch (const std::exception& e) {
    Log::Error(e.what());
    return false;
  }
  try {
    // Each manager is replaced only after its table has parsed. If Normal throws, Easy is already
    // new, while Normal and Hard keep what they held.
    easyLevelManager = LevelDesignManager(GameDifficulty::Easy, LevelDesignLoader::LoadLevelDesigns(EASY_TABLE));
    normalLevelManager = LevelDesignManager(GameDifficulty::Normal, LevelDesignLoader::LoadLevelDesigns(NORMAL_TABLE));
    hardLevelManager = LevelDesignManager(GameDifficulty::Hard, LevelDesignLoader::LoadLevelDesigns(HARD_TABLE));
  } catch (const std::exception& e) {
    Log::Error(e.what());
    return false;
  }
  Log::Debug("level tables loaded: " + std::to_string(easyLevelManager.Count()) + " easy, " +
             std::to_string(normalLevelManager.Count()) + " normal, " + std::to_string(hardLevelManager.Count()) +
             " hard levels, " + std::to_string(bonusRate.Count()) + " bonus rates");
  return true;
}

const LevelDesignManager& LevelConfigManager::GetLevelDesignManager(GameDifficulty difficulty) const {
  switch (difficulty) {
    case GameDifficulty::Easy:
      return easyLevelManager;
    case GameDifficulty::Normal:
      return normalLevelManager;
    case GameDifficulty::Hard:
    case GameDifficulty::Extreme:
      return hardLevelManager;
  }
  // Reached only by a number cast to the enum from outside its four values.
  throw Error("invalid difficulty.");
}

bool LevelConfigManager::IsLoaded() const {
  return bonusRate.Count() > 0 && easyLevelManager.IsLoaded() && normalLevelManager.IsLoaded() &&
         hardLevelManager.IsLoaded();
}

float LevelConfigManager::GetBonusRate(int levelNo) const { return bonusRate.GetPlayedBonusRate(levelNo); }

std::shared_ptr<LevelConfig> LevelConfigManager::GetLevelConfig(const LevelDifficulty& levelDifficulty, int levelNo,
                                                                std::shared_ptr<LevelPerformance> cumulativePerformance,
                                                                int bestRecord, bool continueConsumed) const {
  if (levelNo <= 0) throw Error("invalid levelno :" + std::to_string(levelNo));
  // The configuration takes its own copy of this row. Past the table's end the row repeats, but
  // the rate is still looked up by the real level number.
  const LevelDesign& design = GetLevelDesignManager(levelDifficulty.difficulty).GetLevelDesign(levelNo);
  ScoreDesign levelScore = ScoreDesign::NewInstance(GetBonusRate(levelNo));
  return std::make_shared<LevelConfig>(levelDifficulty, design, levelNo, std::move(cumulativePerformance), bestRecord,
                                       levelScore, continueConsumed);
}

}  // namespace mr
