// The keys and identifiers of the platform services (ad SDK key, attribution key and
// application id, one leaderboard id per difficulty). They are settings, never literals in
// code: read from "PlatformServices.cfg" in the data folder, each overridable by an environment
// variable. Values are never written to the log. Read by the service managers on creation.
#pragma once

#include <array>
#include <string>

#include "game/level_data/game_difficulty.h"

namespace mr {

struct ServiceSettings {
  static constexpr const char* FILE_NAME = "PlatformServices.cfg";
  static constexpr size_t AD_SDK_KEY_LENGTH = 86;
  static constexpr size_t ATTRIBUTION_DEV_KEY_LENGTH = 22;
  static constexpr size_t LEADERBOARD_ID_LENGTH = 18;

  std::string adSdkKey;
  std::string attributionDevKey;
  std::string applicationId;
  /// Indexed by GameDifficulty.
  std::array<std::string, 4> leaderboardIds;

  /// The leaderboard id of a difficulty; empty for a value outside the four.
  std::string LeaderboardId(GameDifficulty difficulty) const;

  /// Reads the data folder's file, then the environment overrides. A missing or malformed file
  /// is reported (naming the file and line, never a value) and leaves the affected values empty.
  static ServiceSettings Load();
  /// Parses the text of a settings file; source names it in messages.
  static ServiceSettings Parse(const std::string& source, const std::string& text);
  /// Applies the MIRAGE_* environment variables (MIRAGE_AD_SDK_KEY, ...) that are set.
  void ApplyEnvironment();
  /// Warns about values whose length differs from what the services issue.
  void CheckLengths(const std::string& source) const;
};

}  // namespace mr
