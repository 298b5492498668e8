// The bonus rate of each level number, read from "BonusRate.csv": every score of a level is
// scaled by it (see ScoreDesign). The level configuration manager looks a level's rate up when
// it builds the level, and the level scene when it shows the next level's bonus.
#pragma once

#include <map>

namespace mr {

class BonusRate {
 public:
  /// Sets (or replaces) the rate of a level.
  void SetBonusRate(int levelNo, float rate) { rates[levelNo] = rate; }
  bool HasBonusRate(int levelNo) const { return rates.count(levelNo) > 0; }
  int Count() const { return static_cast<int>(rates.size()); }
  /// The rate of a level with an entry; mr::Error "no bonus rate for level N." otherwise.
  float GetBonusRate(int levelNo) const;
  float operator[](int levelNo) const { return GetBonusRate(levelNo); }
  /// The rate a level plays with: its own entry, or else that of the nearest level below it
  /// with one (so levels past the end of the table keep the deepest rate). mr::Error when no
  /// level at or below it has a rate.
  float GetPlayedBonusRate(int levelNo) const;
  /// The highest level number with an entry; 0 when the table is empty.
  int LastLevel() const { return rates.empty() ? 0 : rates.rbegin()->first; }
  const std::map<int, float>& Rates() const { return rates; }

 private:
  std::map<int, float> rates;
};

}  // namespace mr
