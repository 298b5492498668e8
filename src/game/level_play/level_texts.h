// The texts of a level's screen and dialogs, in the player's language: the difficulty's name,
// the bonus of a rate, the best record line, and the parameters the results dialogs are filled
// with ("Pause" and "Fail" take seven, "NextLevel" eight). Numbers read with thousands
// separators ("N0").
#pragma once

#include <string>
#include <vector>

#include "game/level_data/game_difficulty.h"

namespace mr {

class LevelConfig;

class LevelTexts {
 public:
  /// How many texts each results dialog takes.
  static constexpr size_t RESULT_PARAMETERS = 7;
  static constexpr size_t NEXT_LEVEL_PARAMETERS = 8;

  /// "Easy", "Normal", "Hard" or "Extreme".
  static std::string DifficultyName(GameDifficulty difficulty);
  /// The rate as a whole percentage in "N0": 0.3 reads 30, 2 reads 200.
  static std::string BonusPercent(float rate);
  /// The level screen's bonus: "+30%".
  static std::string BonusRateText(float rate);
  /// "Best Record : 12,345".
  static std::string BestRecordText(int bestRecord);
  /// There is no best record yet, or the run's score beats it.
  static bool IsNewRecord(const LevelConfig& config);
  /// What the record shows: the run's score when there is no best record yet or the score beats
  /// it, else the best record.
  static int RecordOf(const LevelConfig& config);
  /// record, score, level, coins, "(Bonus +N%)", difficulty, "New Best Record" or "Best Record".
  static std::vector<std::string> ResultParameters(const LevelConfig& config);
  /// The first five of the results, then "N+1 (Bonus +M%)" with the next level's rate, the
  /// difficulty and the record's caption.
  static std::vector<std::string> NextLevelParameters(const LevelConfig& config, float nextBonusRate);
};

}  // namespace mr
