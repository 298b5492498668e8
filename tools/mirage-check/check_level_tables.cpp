// mirage-check level FILE: a level-design table.
#include <algorithm>
#include <vector>

#include "check_output.h"
#include "checks.h"
#include "engine/core/format.h"
#include "game/level_data/level_design_loader.h"

namespace mr {
namespace {

// Equal ends collapse to one number: 5 and 5 give "coins 5", while 3 and 5 give "coins 3 to 5".
std::string Range(const std::string& what, int low, int high) {
  return what + " " + std::to_string(low) + (low == high ? "" : " to " + std::to_string(high));
}

}  // namespace

int CheckLevelTable(const std::string& path) {
  std::vector<LevelDesign> designs;
  // Both lambdas share designs by reference: the first fills it, and RunCheck calls the second
  // only if the first did not throw.
  return RunCheck([&] { designs = LevelDesignLoader::LoadLevelDesignsFromPath(path); },
                  [&] {
                    // The car counts start from fixed ends, the other columns from the first
                    // level. Levels with 2 and 3 cars give min(4, 2) = 2 and max(0, 3) = 3; the
                    // low end never prints above 4.
                    int minCars = 4, maxCars = 0, minCoins = designs[0].coins, maxCoins = designs[0].coins;
                    int minGolds = designs[0].golds, maxGolds = designs[0].golds;
                    float minOffset = designs[0].policeCarConfigs[0].speedOffset, maxOffset = minOffset;
                    for (const LevelDesign& d : designs) {
                      minCars = std::min(minCars, d.policeCars());
                      maxCars = std::max(maxCars, d.policeCars());
                      minCoins = std::min(minCoins, d.coins);
                      maxCoins = std::max(maxCoins, d.coins);
                      minGolds = std::min(minGolds, d.golds);
                      maxGolds = std::max(maxGolds, d.golds);
                      // The offsets span the cars of all levels together, so a single outlying car
                      // sets an end of the range.
                      for (const PoliceCarConfig& car : d.policeCarConfigs) {
                        minOffset = std::min(minOffset, car.speedOffset);
                        maxOffset = std::max(maxOffset, car.speedOffset);
                      }
                    }
                    return path + ": " + std::to_string(designs.size()) + " levels; " +
                           Range("police cars", minCars, maxCars) + "; speed offsets " + Format::F(minOffset, 2) +
                           " to " + Format::F(maxOffset, 2) + "; " + Range("coins", minCoins, maxCoins) + "; " +
                           Range("gold bars", minGolds, maxGolds);
                  });
}

}  // namespace mr
