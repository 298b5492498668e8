// The settings database opened from fuzzed bytes on disk, as the game opens its save folder:
// whatever the file holds, the store opens (keeping a damaged file aside byte for byte), the
// game's settings load, and a save that follows lands on disk.
#include <cstdint>
#include <string>

#include "engine/platform/database.h"
#include "engine/platform/settings_store.h"
#include "fuzz_support.h"
#include "game/core/game_settings.h"
#include "game/core/game_utility.h"

namespace mr {
namespace {

// Seed databases made by the game's own store, and one of the wrong shape.
void WriteSeeds(const std::string& dir) {
  {
    SettingsStore store;
    store.Open(dir + "/saved.db");
    GameSettings settings;
    settings.coins = 120;
    settings.bestRecord_hard = 5400;
    settings.completeTutorial = true;
    GameUtility::SaveGameSettings(settings, store);
  }
  {
    SettingsStore store;
    store.Open(dir + "/empty.db");
  }
  Database db;
  db.Open(dir + "/wrong_shape.db", nullptr);
  db.Exec("CREATE TABLE settings (key TEXT, value INTEGER)");
  db.Exec("INSERT INTO settings VALUES ('coins', 3), ('coins', 4)");
}

}  // namespace
}  // namespace mr

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  mr::fuzz::WriteSeedsIfAsked(mr::WriteSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mr;
  fuzz::QuietLog();
  const std::string path = fuzz::FreshFolder() + "/settings.db";
  fuzz::WriteFile(path, data, size);
  {
    SettingsStore store;
    store.Open(path);
    if (!store.MovedAsidePath().empty() && fuzz::ReadFile(store.MovedAsidePath()) != fuzz::Text(data, size)) {
      fuzz::Finding("the damaged file kept aside is not the file that was there");
    }
    GameSettings settings = GameUtility::LoadGameSettings(store);
    settings.coins = 4242;
    if (!GameUtility::SaveGameSettings(settings, store)) fuzz::Finding("a store that opened cannot save");
  }
  SettingsStore again;
  if (!again.Open(path)) fuzz::Finding("a store just saved is damaged");
  if (again.GetInt(GameUtility::KEY_COINS) != 4242) fuzz::Finding("a saved value was lost");
  return 0;
}
