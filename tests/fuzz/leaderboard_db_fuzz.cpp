// The leaderboard database opened from fuzzed bytes on disk: whatever the file holds, the local
// games service starts (keeping a damaged file aside byte for byte), a reported score is stored
// and the board lists it.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/platform/database.h"
#include "fuzz_support.h"
#include "game/services/local_games_service_sdk.h"

namespace mr {
namespace {

const std::vector<LeaderboardDefinition> BOARDS = {{"CgkI0000000000easy", "Easy", 0},
                                                   {"CgkI00000000000hard", "Hard", 2}};

// Uses the same boards as the harness, so the seed databases hold ids that the fuzzed runs go on
// to query.
void WriteSeeds(const std::string& dir) {
  LocalGamesServiceSdk sdk(dir + "/boards.db", BOARDS);
  sdk.Initialize(GamesClientConfiguration::Default());
  sdk.SignIn(nullptr);
  sdk.ReportScore(1500, BOARDS[0].id, nullptr);
  sdk.ReportScore(900, BOARDS[1].id, nullptr);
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
  // Emptied for each input, so a damaged copy left by an earlier one cannot be mistaken for this
  // one's.
  const std::string dir = fuzz::FreshFolder();
  const std::string path = dir + "/leaderboards.db";
  // The bytes must be on disk before Initialize, which is the step that has to cope with them.
  fuzz::WriteFile(path, data, size);
  LocalGamesServiceSdk sdk(path, BOARDS);
  // A fixed time lets the same input replay the same way.
  sdk.clock = [] { return int64_t{1700000000}; };
  sdk.Initialize(GamesClientConfiguration::Default());
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    // The -wal and -shm names are SQLite's side files, whose content is not the input, so only the
    // main copy is compared.
    if (name.rfind("leaderboards.db.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos && fuzz::ReadFile(entry.path().string()) != fuzz::Text(data, size)) {
      fuzz::Finding("the damaged file kept aside is not the file that was there");
    }
  }
  sdk.SignIn(nullptr);
  bool stored = false;
  // The callback writes to a local by reference; the result is read only after DispatchCallbacks
  // has given it the chance to run.
  sdk.ReportScore(987654321, BOARDS[1].id, [&](bool success) { stored = success; });
  sdk.DispatchCallbacks();
  if (!stored) fuzz::Finding("a score could not be stored");
  bool listed = false;
  for (const LeaderboardEntry& e : sdk.LoadScores(BOARDS[1].id, 1))
    listed = listed || e.score == 987654321;
  // Success reported to the callback is not enough: the score must also come back from a query.
  if (!listed) fuzz::Finding("a stored score is not on its board");
  return 0;
}
