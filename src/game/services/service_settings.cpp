/*
 * Builds the service keys in layers: defaults are empty, the settings file fills them in, and
 * environment variables then replace single values. One table, Entries, ties each file name and
 * variable name to its field, so Parse, ApplyEnvironment and the leaderboard part of CheckLengths
 * share the same list. Problems are logged and loading carries on, so Load returns a usable object
 * even without a file.
 */
#include "game/services/service_settings.h"

#include <cstdlib>
#include <vector>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/core/text_parse.h"
#include "engine/platform/data_folder.h"

namespace mr {
namespace {

// Names one setting and where its value lives: either single points at a string member and
// leaderboard is -1, or single is null and leaderboard is a valid index. ValueOf relies on exactly
// this split.
struct Entry {
  const char* name;
  const char* environment;
  std::string ServiceSettings::*single;
  int leaderboard;  // index into leaderboardIds, or -1
};

const std::vector<Entry>& Entries() {
  static const std::vector<Entry> entries = {
      {"ad_sdk_key", "MIRAGE_AD_SDK_KEY", &ServiceSettings::adSdkKey, -1},
      {"attribution_dev_key", "MIRAGE_ATTRIBUTION_DEV_KEY", &ServiceSettings::attributionDevKey, -1},
      {"application_id", "MIRAGE_APPLICATION_ID", &ServiceSettings::applicationId, -1},
      {"leaderboard_easy", "MIRAGE_LEADERBOARD_EASY", nullptr, 0},
      {"leaderboard_normal", "MIRAGE_LEADERBOARD_NORMAL", nullptr, 1},
      {"leaderboard_hard", "MIRAGE_LEADERBOARD_HARD", nullptr, 2},
      {"leaderboard_extreme", "MIRAGE_LEADERBOARD_EXTREME", nullptr, 3},
  };
  return entries;
}

std::string& ValueOf(ServiceSettings& settings, const Entry& entry) {
  if (entry.single) return settings.*entry.single;
  return settings.leaderboardIds[static_cast<size_t>(entry.leaderboard)];
}

}  // namespace

std::string ServiceSettings::LeaderboardId(GameDifficulty difficulty) const {
  int index = static_cast<int>(difficulty);
  // The range check comes before the array access, so a number cast to the enum from outside
  // cannot index past the four ids.
  if (!IsValidGameDifficulty(index)) return "";
  return leaderboardIds[static_cast<size_t>(index)];
}

ServiceSettings ServiceSettings::Load() {
  ServiceSettings settings;
  // Starts as the bare file name so that the length warnings still have a source to name if PathOf
  // throws.
  std::string source = FILE_NAME;
  try {
    source = DataFolder::PathOf(FILE_NAME);
    if (DataFolder::Exists(FILE_NAME)) {
      // Parse returns a separate object, so an Error thrown while reading leaves settings at its
      // empty defaults rather than half filled. The environment is applied in either case.
      settings = Parse(source, DataFolder::ReadAllText(FILE_NAME));
    } else {
      Log::Warning(source + " not found; the platform services start without their keys");
    }
  } catch (const Error& e) {
    Log::Error(e.what());
  }
  settings.ApplyEnvironment();
  settings.CheckLengths(source);
  return settings;
}

ServiceSettings ServiceSettings::Parse(const std::string& source, const std::string& text) {
  ServiceSettings settings;
  std::vector<std::string> lines = SplitLines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = TextParse::Trim(lines[i]);
    if (line.empty() || line[0] == '#') continue;
    std::string where = source + " line " + std::to_string(i + 1);
    // Only the first equals sign splits the line, so a value may contain more of them: "a = b=c"
    // gives the name "a" and the value "b=c".
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      Log::Warning(where + ": expected \"name = value\"; line ignored");
      continue;
    }
    std::string name(TextParse::Trim(line.substr(0, equals)));
    std::string value(TextParse::Trim(line.substr(equals + 1)));
    bool known = false;
    for (const Entry& entry : Entries()) {
      if (name == entry.name) {
        // A name given twice keeps its last value, even when that one is empty.
        ValueOf(settings, entry) = value;
        known = true;
      }
    }
    if (!known) Log::Warning(where + ": unknown setting \"" + name + "\" ignored");
  }
  return settings;
}

void ServiceSettings::ApplyEnvironment() {
  for (const Entry& entry : Entries()) {
    const char* value = std::getenv(entry.environment);
    // A variable that is set but empty counts as unset and leaves the file's value in place.
    if (value && *value) ValueOf(*this, entry) = value;
  }
}

void ServiceSettings::CheckLengths(const std::string& source) const {
  auto check = [&](const char* name, const std::string& value, size_t expected) {
    // An empty value means the setting was not given, which is no length error. Otherwise only the
    // size is logged: a 20-character attribution key reports 20 characters, 22 expected.
    if (value.empty() || value.size() == expected) return;
    Log::Warning(source + ": " + name + " has " + std::to_string(value.size()) + " characters, " +
                 std::to_string(expected) + " expected");
  };
  check("ad_sdk_key", adSdkKey, AD_SDK_KEY_LENGTH);
  check("attribution_dev_key", attributionDevKey, ATTRIBUTION_DEV_KEY_LENGTH);
  for (const Entry& entry : Entries()) {
    if (entry.leaderboard >= 0) {
      check(entry.name, leaderboardIds[static_cast<size_t>(entry.leaderboard)], LEADERBOARD_ID_LENGTH);
    }
  }
}

}  // namespace mr
