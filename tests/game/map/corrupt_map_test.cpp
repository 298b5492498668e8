// Damaged map files must end in a clear error or a usable map, never in a crash: random edits of
// a valid map go through the loader, the layout checks and the generator.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/data_folder.h"
#include "game/map/level_map.h"
#include "game/map/level_map_cell.h"
#include "game/map/level_map_checker.h"
#include "game/map/level_map_generator.h"
#include "game/map/level_map_loader.h"
#include "map_test_support.h"

namespace mr {
namespace {

TEST(CorruptMapTest, RandomEditsEndInAnErrorOrAMap) {
  std::ifstream in(std::string(MIRAGE_TEST_FIXTURES) + "/maps/valid_small.csv");
  std::stringstream text;
  text << in.rdbuf();
  const std::string original = text.str();
  // These are characters that map files are made of, so many edits stay close to valid text and
  // get past the first checks. The newline lets an edit split a row in two.
  const std::string alphabet = "0123456789x:,-.TPRoadBlckWl \n";
  // The fixed seed makes the rounds the same in each run, so a failure can be repeated.
  Random::Seed(2024);
  int loaded = 0, refused = 0;
  for (int round = 0; round < 400; ++round) {
    std::string edited = original;
    // The upper bound is exclusive, as the indexing below relies on: 1 to 5 edits a round, and 0,
    // 1 or 2 for the kind of edit.
    int edits = Random::Range(1, 6);
    for (int e = 0; e < edits; ++e) {
      size_t at = static_cast<size_t>(Random::Range(0, static_cast<int>(edited.size())));
      switch (Random::Range(0, 3)) {
        case 0:
          edited[at] = alphabet[static_cast<size_t>(Random::Range(0, static_cast<int>(alphabet.size())))];
          break;
        case 1:
          // erase() stops at the end of the string, so a count reaching past it is harmless.
          edited.erase(at, static_cast<size_t>(Random::Range(1, 12)));
          break;
        default:
          edited.insert(at, 1, alphabet[static_cast<size_t>(Random::Range(0, static_cast<int>(alphabet.size())))]);
      }
    }
    // A new engine for each round keeps the objects of one map, finished or abandoned, out of the
    // next.
    Engine engine;
    LogCapture quiet(LogLevel::Error);
    try {
      LevelMapConfig config = LevelMapLoader::ParseLevelMap("edited.csv", SplitLines(edited));
      LevelMapChecker::Check(config);
      LevelMap* map = test::Generate(config);
      // A map that loads must also answer a lookup, here at its first road cell; a map without
      // roads is accepted as it is.
      if (!map->roadCellList.empty()) {
        map->GetMapCoordinates(map->roadCellList[0]->GetTransform().Position());
      }
      ++loaded;
    } catch (const Error&) {
      ++refused;
    }
  }
  // Both outcomes must occur, or the edits would be too mild or too harsh to exercise both paths.
  EXPECT_GT(loaded, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace mr
