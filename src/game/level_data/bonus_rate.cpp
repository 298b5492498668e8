/*
 * Looks rates up in a map ordered by level, exactly or by falling back to a lower level.
 */
#include "game/level_data/bonus_rate.h"

#include <string>

#include "engine/core/error.h"

namespace mr {

float BonusRate::GetBonusRate(int levelNo) const {
  auto it = rates.find(levelNo);
  if (it == rates.end()) throw Error("no bonus rate for level " + std::to_string(levelNo) + ".");
  return it->second;
}

float BonusRate::GetPlayedBonusRate(int levelNo) const {
  // This is the first entry above levelNo, so the one before it is the nearest at or below: with
  // rates for 1, 2 and 5, level 4 gets that of 2.
  auto it = rates.upper_bound(levelNo);
  if (it == rates.begin()) throw Error("no bonus rate for level " + std::to_string(levelNo) + ".");
  return std::prev(it)->second;
}

}  // namespace mr
