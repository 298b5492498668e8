/*
 * Keeps the score, item counts and clock of one level. Each scoring event asks the score design
 * for its points, adds them to this level's performance and returns them, while the run-total
 * getters add the shared totals on top without changing them. The clock is a start moment that
 * pauses push forward, and finishing the level turns it into a playing time and a time score.
 */
#include "game/level_data/level_config.h"

#include <algorithm>
#include <cmath>

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/time.h"

namespace mr {

// A null total is replaced by a fresh one, so the getters and MergePerformance can dereference the
// pointer without a check.
LevelConfig::LevelConfig(const LevelDifficulty& levelDifficulty, LevelDesign levelDesign, int levelNo,
                         std::shared_ptr<LevelPerformance> cumulativePerformance, int bestRecord,
                         ScoreDesign scoreDesign, bool continueConsumed)
    : levelNo(levelNo),
      levelDifficulty(levelDifficulty),
      levelDesign(std::move(levelDesign)),
      scoreDesign(scoreDesign),
      bestRecord(bestRecord),
      cumulativePerformance(cumulativePerformance ? std::move(cumulativePerformance)
                                                  : std::make_shared<LevelPerformance>()),
      continueConsumed(continueConsumed) {}

const PoliceCarConfig& LevelConfig::PoliceCar(int policeCarNo) const {
  // Tested while still signed: after the cast below, a negative number would become a huge index.
  // Both per-car getters rely on this check.
  if (policeCarNo < 0 || policeCarNo >= policeCars()) {
    throw Error("invalid police car no :" + std::to_string(policeCarNo));
  }
  return levelDesign.policeCarConfigs[static_cast<size_t>(policeCarNo)];
}

float LevelConfig::GetPoliceCarSpeed(int policeCarNo) const {
  return playerCarSpeed() + PoliceCar(policeCarNo).speedOffset;
}

ChasingType LevelConfig::GetChasingType(int policeCarNo) const { return PoliceCar(policeCarNo).chasingType; }

float LevelConfig::minPoliceCarSpeed() const {
  // With no cars this start value remains, giving player speed plus 100. With player speed 4 and
  // offsets 0.5 and -1 the result is 3.
  float smallest = 100;
  for (const PoliceCarConfig& car : levelDesign.policeCarConfigs) smallest = std::min(smallest, car.speedOffset);
  return playerCarSpeed() + smallest;
}

int LevelConfig::coinCount() const { return SaturatingAdd(cumulativePerformance->coins, performance.coins); }
int LevelConfig::bananaCount() const { return SaturatingAdd(cumulativePerformance->bananas, performance.bananas); }
int LevelConfig::diamondCount() const { return SaturatingAdd(cumulativePerformance->diamonds, performance.diamonds); }
int LevelConfig::score() const { return SaturatingAdd(performance.score, cumulativePerformance->score); }

int LevelConfig::Turned(TurnQuality turnQuality) {
  int points = scoreDesign.GetTurnScore(turnQuality);
  performance.turns = SaturatingAdd(performance.turns, 1);
  int& count = performance.turnQualities[static_cast<size_t>(turnQuality)];
  count = SaturatingAdd(count, 1);
  performance.score = SaturatingAdd(performance.score, points);
  return points;
}

// The count rises first, so the bar just taken counts in both scores. In a level with 3 bars the
// third call pays the clear score plus the gold score for 3. Each bar also adds 10 to the coin
// count, without any coin score.
int LevelConfig::ObtainGold() {
  performance.golds = SaturatingAdd(performance.golds, 1);
  int clear = performance.golds >= levelDesign.golds ? scoreDesign.GetGoldClearScore(levelDesign.golds) : 0;
  int points = SaturatingAdd(clear, scoreDesign.GetGoldScore(performance.golds));
  performance.score = SaturatingAdd(performance.score, points);
  performance.coins = SaturatingAdd(performance.coins, 10);
  return points;
}

int LevelConfig::ObtainCoin() {
  int points = scoreDesign.GetCoinScore();
  performance.coins = SaturatingAdd(performance.coins, 1);
  performance.score = SaturatingAdd(performance.score, points);
  return points;
}

int LevelConfig::ObtainDiamonds() {
  int points = scoreDesign.GetDiamondScore();
  performance.diamonds = SaturatingAdd(performance.diamonds, 1);
  performance.score = SaturatingAdd(performance.score, points);
  return points;
}

int LevelConfig::ObtainBanana() {
  int points = scoreDesign.GetBananaScore();
  performance.bananas = SaturatingAdd(performance.bananas, 1);
  performance.score = SaturatingAdd(performance.score, points);
  return points;
}

int LevelConfig::LevelCompleted() {
  // The end point pays once, however often the car touches it.
  if (levelCompleted) return 0;
  levelCompleted = true;
  // A finish during a pause is timed to the start of that pause: started at 10, paused at 50,
  // finished at 70 gives 40 seconds.
  performance.playingTime = (timePaused ? pausedTime : Time::GameTime()) - startTime;
  int points = SaturatingAdd(scoreDesign.GetStageClearScore(), scoreDesign.GetTimeScore(performance.playingTime));
  performance.score = SaturatingAdd(performance.score, points);
  return points;
}

void LevelConfig::StartPlayingTime() {
  startTime = Time::GameTime();
  timePaused = false;
}

void LevelConfig::PauseTime() {
  if (timePaused) return;
  pausedTime = Time::GameTime();
  timePaused = true;
}

void LevelConfig::ResumeTime() {
  if (!timePaused) return;
  // Moving the start by the length of the pause removes it from later differences: start 10, pause
  // 50, resume 70 makes the start 30, so at 80 the play time is 50.
  startTime += Time::GameTime() - pausedTime;
  timePaused = false;
}

float LevelConfig::GetPlayingTime() const {
  float now = timePaused ? pausedTime : Time::GameTime();
  return std::max(0.0f, now - startTime);
}

std::string LevelConfig::GetPlayingTimeString() const { return FormatPlayingTime(GetPlayingTime()); }

std::string LevelConfig::FormatPlayingTime(float t) {
  // Written as a negated test so that NaN also becomes 0, which a plain t <= 0 would let through.
  if (!(t > 0)) t = 0;
  t = std::min(t, 1.0e9f);  // keeps the conversions below defined for any clock value
  float whole = std::trunc(t);
  long long minutes = static_cast<long long>(std::trunc(t / 60.0f));
  long long seconds = static_cast<long long>(std::trunc(std::fmod(t, 60.0f)));
  // Every part is cut off, not rounded, so seconds stay below 60 and hundredths below 100: 75.5
  // gives 01:15:50.
  long long hundredths = static_cast<long long>(std::trunc((t - whole) * 100.0f));
  return Format::D(minutes, 2) + ":" + Format::D(seconds, 2) + ":" + Format::D(hundredths, 2);
}

// Merge once, after the last read of the run totals: the getters add performance on top of a total
// that then already holds it.
void LevelConfig::MergePerformance() { cumulativePerformance->MergePerformance(performance); }

}  // namespace mr
