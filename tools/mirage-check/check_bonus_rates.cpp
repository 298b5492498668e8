// mirage-check bonus FILE: a bonus-rate table.
#include "check_output.h"
#include "checks.h"
#include "engine/core/format.h"
#include "game/level_data/bonus_rate_reader.h"

namespace mr {

int CheckBonusRateTable(const std::string& path) {
  BonusRate rates;
  return RunCheck([&] { rates = BonusRateReader::ReadBonusRateFromPath(path); },
                  [&] {
                    const auto& all = rates.Rates();
                    auto first = all.begin();
                    auto last = all.rbegin();
                    return path + ": " + std::to_string(rates.Count()) + " levels; bonus rate " +
                           Format::F(first->second, 2) + " at level " + std::to_string(first->first) + " to " +
                           Format::F(last->second, 2) + " at level " + std::to_string(last->first) +
                           "; deeper levels keep the last rate";
                  });
}

}  // namespace mr
