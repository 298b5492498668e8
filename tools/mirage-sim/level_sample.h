// One sample of the balance simulator: a level of a difficulty played once by the level bot,
// headless, in this process, from a fresh engine and a seed, until the level is completed, the
// player is caught or the play time runs past a cap. The same seed gives the same sample, and
// the same run as `mirage-run --headless --scene Desert --difficulty D --level N --autoplay
// --seed S` up to its first catch or completed level.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/level_data/chasing_type.h"
#include "game/level_data/game_difficulty.h"
#include "game/level_data/turn_quality.h"

namespace mr::sim {

struct SampleSpec {
  GameDifficulty difficulty = GameDifficulty::Easy;
  int level = 1;
  /// The run's number among the runs of its level (for the per-run table).
  int run = 0;
  uint64_t seed = 1;
};

enum class SampleOutcome { Completed, Caught, TimedOut, Failed };

/// "completed", "caught", "timeout", "failed".
const char* OutcomeName(SampleOutcome outcome);
bool TryParseOutcome(const std::string& name, SampleOutcome* outcome);

struct SampleResult {
  SampleOutcome outcome = SampleOutcome::Failed;
  /// Play seconds when the key was taken, the end point passed and the player caught (each
  /// below 0 when it did not happen).
  float keySeconds = -1;
  float endSeconds = -1;
  float caughtSeconds = -1;
  /// The level's score when the sample ended (a catch: what was earned until then).
  int score = 0;
  /// Turns by rating (index = TurnQuality).
  std::array<int, TURN_QUALITY_COUNT> turns{};
  /// The police car that made the catch: its number and how it chases (number -1: no catch).
  int catcherNo = -1;
  ChasingType catcherType = ChasingType::BehindChasing;
  /// With the continue played: how the level went on after the rewarded ad (Failed: not
  /// played, because there was no catch or the continue is not simulated).
  SampleOutcome afterContinue = SampleOutcome::Failed;
  /// Errors the game logged, and the first of them.
  int errors = 0;
  std::string firstError;
  /// Game seconds simulated (the build, the countdown and the play) and wall seconds taken.
  double gameSeconds = 0;
  double wallSeconds = 0;
};

/// One line of text (no line feed), for the worker processes' pipe; Parse reads it back.
std::string FormatResult(const SampleResult& result);
bool ParseResult(const std::string& line, SampleResult* result);

struct SamplerOptions {
  /// A sample that has played this long without a catch or the end point is timed out.
  float capPlaySeconds = 300;
  /// After the first catch, the bot takes the run's continue (the rewarded ad) and plays on.
  bool playContinue = false;
};

/// Plays samples one after another in this process. The engine keeps process-wide state (the
/// game's managers, the random source, the settings store), so there is one sampler per process
/// and one engine at a time; every sample starts from a new engine, reset statics and an empty
/// settings store kept in memory, so no sample depends on the one before.
class LevelSampler {
 public:
  /// The data folder must be set before.
  explicit LevelSampler(const SamplerOptions& options);
  LevelSampler(const LevelSampler&) = delete;
  LevelSampler& operator=(const LevelSampler&) = delete;

  SampleResult Run(const SampleSpec& entry);

 private:
  SamplerOptions options;
};

}  // namespace mr::sim
