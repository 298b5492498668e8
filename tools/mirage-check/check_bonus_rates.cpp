// mirage-check bonus FILE: a bonus-rate table.
#include <iterator>

#include "check_output.h"
#include "checks.h"
#include "engine/core/format.h"
#include "game/level_data/bonus_rate_reader.h"

namespace mr {

// Hands RunCheck two callbacks that share one table by reference: the first fills it from the
// file, the second words the summary and relies on that having happened.
int CheckBonusRateTable(const std::string& path) {
  BonusRate rates;
  return RunCheck([&] { rates = BonusRateReader::ReadBonusRateFromPath(path); },
                  [&] {
                    // The levels that are played: 1 and above (level 0 only lends level 1 its rate).
                    const auto& all = rates.Rates();
                    auto first = all.lower_bound(1);
                    // With level 0 alone in the table, its rate is shown as both ends of the
                    // range.
                    if (first == all.end()) first = all.lower_bound(0);
                    auto last = all.rbegin();
                    // Counts entries, not the span of levels, and leaves out level 0 even after
                    // the fallback: levels 0, 1 and 5 give 2.
                    size_t played = static_cast<size_t>(std::distance(all.lower_bound(1), all.end()));
                    return path + ": " + std::to_string(played) + " levels; bonus rate " + Format::F(first->second, 2) +
                           " at level " + std::to_string(first->first) + " to " + Format::F(last->second, 2) +
                           " at level " + std::to_string(last->first) + "; deeper levels keep the last rate";
                  });
}

}  // namespace mr
