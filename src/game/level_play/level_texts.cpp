/*
 * Turns level values into the texts shown to the player, formatting numbers first and then placing
 * them in translated patterns. The two parameter lists are linked: NextLevelParameters cuts up the
 * list made by ResultParameters by position, so a change of order in one must be matched in the
 * other. Nothing is stored; each call reads the config it is given.
 */
#include "game/level_play/level_texts.h"

#include "engine/core/format.h"
#include "game/level_data/level_config.h"
#include "game/ui/localization_manager.h"

namespace mr {

std::string LevelTexts::DifficultyName(GameDifficulty difficulty) {
  switch (difficulty) {
    case GameDifficulty::Easy:
      return LocalizationManager::Text("difficulty.easy");
    case GameDifficulty::Normal:
      return LocalizationManager::Text("difficulty.normal");
    case GameDifficulty::Hard:
      return LocalizationManager::Text("difficulty.hard");
    case GameDifficulty::Extreme:
      return LocalizationManager::Text("difficulty.extreme");
  }
  return GameDifficultyName(difficulty);
}

// Widened to double before the multiplication: 0.3f becomes about 30.000001, which N0 prints as
// 30.
std::string LevelTexts::BonusPercent(float rate) { return Format::N0(static_cast<double>(rate) * 100.0); }

std::string LevelTexts::BonusRateText(float rate) {
  return LocalizationManager::Format("level.bonusRate", {BonusPercent(rate)});
}

std::string LevelTexts::BestRecordText(int bestRecord) {
  return LocalizationManager::Format("level.bestRecord", {Format::N0(bestRecord)});
}

bool LevelTexts::IsNewRecord(const LevelConfig& config) {
  // A stored record of 0 means "none yet", so even a score of 0 is then a new record. A tie is
  // not: with a record of 500, a score of 500 gives false and 501 gives true.
  return config.bestRecord == 0 || config.bestRecord < config.score();
}

int LevelTexts::RecordOf(const LevelConfig& config) { return IsNewRecord(config) ? config.score() : config.bestRecord; }

std::vector<std::string> LevelTexts::ResultParameters(const LevelConfig& config) {
  bool newBest = IsNewRecord(config);
  return {Format::N0(RecordOf(config)),
          Format::N0(config.score()),
          std::to_string(config.levelNo),
          Format::N0(config.coinCount()),
          LocalizationManager::Format("dialog.bonus", {BonusPercent(config.bonusRate())}),
          DifficultyName(config.gameDifficulty()),
          LocalizationManager::Text(newBest ? "dialog.newBestRecord" : "dialog.bestRecord")};
}

std::vector<std::string> LevelTexts::NextLevelParameters(const LevelConfig& config, float nextBonusRate) {
  std::vector<std::string> results = ResultParameters(config);
  // Entries 0 to 4 run from the record to the bonus, 5 is the difficulty and 6 the record's
  // caption. The next level's text is inserted at 5, which makes eight entries in all.
  std::vector<std::string> next(results.begin(), results.begin() + 5);
  // For level 4 and a next rate of 0.3 the pattern receives "5" and "30".
  next.push_back(LocalizationManager::Format("dialog.nextLevelNumber",
                                             {std::to_string(config.levelNo + 1), BonusPercent(nextBonusRate)}));
  next.push_back(results[5]);
  next.push_back(results[6]);
  return next;
}

}  // namespace mr
