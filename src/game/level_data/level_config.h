// The configuration and running score of one level of a run: the difficulty preset, the
// level's design row and score constants, this level's performance and the run's totals so
// far. The game manager builds one per level; the level scenes read it and report turns,
// items, pauses and the finish to it.
#pragma once

#include <memory>
#include <string>

#include "game/level_data/level_design.h"
#include "game/level_data/level_difficulty.h"
#include "game/level_data/level_performance.h"
#include "game/level_data/score_design.h"

namespace mr {

class LevelConfig {
 public:
  /// cumulativePerformance is shared with the next level of the run; none starts a new total.
  LevelConfig(const LevelDifficulty& levelDifficulty, LevelDesign levelDesign, int levelNo,
              std::shared_ptr<LevelPerformance> cumulativePerformance, int bestRecord, ScoreDesign scoreDesign,
              bool continueConsumed);

  int levelNo;
  LevelDifficulty levelDifficulty;
  LevelDesign levelDesign;
  ScoreDesign scoreDesign;
  LevelPerformance performance;
  /// The stored best record of the difficulty when this configuration was built.
  int bestRecord;
  std::shared_ptr<LevelPerformance> cumulativePerformance;
  /// Game seconds at which play time started counting (moved on by pauses).
  float startTime = 0;
  /// Game seconds at which the current pause began.
  float pausedTime = 0;
  bool levelCompleted = false;
  /// The run's one continue has been used.
  bool continueConsumed;
  /// This configuration has already recorded a new best.
  bool bestRecordUpdated = false;

  // Read from the preset and the design.
  GameDifficulty gameDifficulty() const { return levelDifficulty.difficulty; }
  float playerCarSpeed() const { return levelDifficulty.playerCarSpeed; }
  int policeCars() const { return levelDesign.policeCars(); }
  int policeCarMinDistance() const { return levelDesign.policeCarMinDistance; }
  int layoutDiamonds() const { return levelDesign.diamonds; }
  int layoutGolds() const { return levelDesign.golds; }
  int layoutCoins() const { return levelDesign.coins; }
  int layoutBananas() const { return levelDesign.bananas; }
  float bonusRate() const { return scoreDesign.bonusRate; }

  /// Top speed of police car policeCarNo (0-based, design order); mr::Error when there is none.
  float GetPoliceCarSpeed(int policeCarNo) const;
  ChasingType GetChasingType(int policeCarNo) const;
  /// Player speed plus the smallest speed offset of the level (offsets above 100 count as 100):
  /// the speed every police car starts at.
  float minPoliceCarSpeed() const;

  // Run totals: the finished levels plus this one.
  int coinCount() const;
  int bananaCount() const;
  int diamondCount() const;
  int score() const;

  LevelPerformance& GetPerformance() { return performance; }
  const LevelPerformance& GetPerformance() const { return performance; }

  // Scoring events; each returns the points it added.
  int Turned(TurnQuality turnQuality);
  int ObtainGold();
  int ObtainCoin();
  int ObtainDiamonds();
  int ObtainBanana();
  /// Stops the play time and adds the stage-clear and time scores; a second call pays nothing.
  int LevelCompleted();

  // Play time, in game seconds.
  void StartPlayingTime();
  /// A second pause before a resume keeps the first pause's moment.
  void PauseTime();
  /// Leaves the paused span out of the play time; does nothing when not paused.
  void ResumeTime();
  bool IsTimePaused() const { return timePaused; }
  /// Seconds played so far (frozen while paused, never negative).
  float GetPlayingTime() const;
  /// "mm:ss:hh" (minutes, seconds, hundredths, two digits each; minutes past 99 use three).
  std::string GetPlayingTimeString() const;
  static std::string FormatPlayingTime(float seconds);

  /// Adds this level's performance into the run's totals.
  void MergePerformance();

 private:
  const PoliceCarConfig& PoliceCar(int policeCarNo) const;
  bool timePaused = false;
};

}  // namespace mr
