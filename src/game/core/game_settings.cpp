/*
 * Ties each difficulty to its own best-record field through a single switch, which reading a
 * record and changing one both go through.
 */
#include "game/core/game_settings.h"

#include "engine/core/error.h"

namespace mr {

const int* GameSettings::BestRecordOf(GameDifficulty of) const {
  switch (of) {
    case GameDifficulty::Easy:
      return &bestRecord_easy;
    case GameDifficulty::Normal:
      return &bestRecord_normal;
    case GameDifficulty::Hard:
      return &bestRecord_hard;
    case GameDifficulty::Extreme:
      return &bestRecord_extreme;
  }
  return nullptr;
}

int* GameSettings::BestRecordOf(GameDifficulty of) {
  // Casting const away is sound here, because this overload runs only on a non-const object.
  return const_cast<int*>(static_cast<const GameSettings*>(this)->BestRecordOf(of));
}

int GameSettings::GetBestRecord() const {
  const int* record = BestRecordOf(difficulty);
  if (!record) throw Error("invalid difficulty...");
  return *record;
}

}  // namespace mr
