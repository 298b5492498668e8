/*
 * Checks how service settings are read: from the shipped file, from text with mistakes, with
 * environment variables on top, and with no file at all. Load finds its file through the data
 * folder, so tests point that folder elsewhere with a DataRoot that restores it afterwards. Log
 * captures are created before loading, because the warnings are part of what is checked.
 */
#include "game/services/service_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/log.h"
#include "game/test_support.h"

namespace mr {
namespace {

TEST(ServiceSettingsTest, ShippedFileHoldsEveryValueAtItsLength) {
  test::DataRoot root(MIRAGE_DATA_DIR);
  LogCapture log(LogLevel::Warning);
  ServiceSettings s = ServiceSettings::Load();
  EXPECT_EQ(log.Lines().size(), 0u);
  EXPECT_EQ(s.adSdkKey.size(), ServiceSettings::AD_SDK_KEY_LENGTH);
  EXPECT_EQ(s.attributionDevKey.size(), ServiceSettings::ATTRIBUTION_DEV_KEY_LENGTH);
  EXPECT_FALSE(s.applicationId.empty());
  for (int d = 0; d < 4; ++d) {
    std::string id = s.LeaderboardId(static_cast<GameDifficulty>(d));
    EXPECT_EQ(id.size(), ServiceSettings::LEADERBOARD_ID_LENGTH) << d;
    // Compares each id with those before it, so for 3 it looks at 0, 1 and 2, and every pair is
    // covered once.
    for (int other = 0; other < d; ++other) EXPECT_NE(id, s.LeaderboardId(static_cast<GameDifficulty>(other)));
  }
  EXPECT_EQ(s.LeaderboardId(static_cast<GameDifficulty>(9)), "");
}

TEST(ServiceSettingsTest, BadLinesAreReportedWithoutTheirValues) {
  LogCapture log(LogLevel::Warning);
  // Comments and blank lines count towards the reported line numbers, so the line without an
  // equals sign is number 4. The last line checks that spaces and the carriage return are trimmed
  // from name and value.
  std::string text =
      "# comment\n"
      "ad_sdk_key = SECRET-AD-KEY\n"
      "\n"
      "SECRET-LINE-WITHOUT-EQUALS\n"
      "mystery = SECRET-MYSTERY\n"
      "  leaderboard_hard=board.hard.0000003  \r\n";
  ServiceSettings s = ServiceSettings::Parse("svc.cfg", text);
  s.CheckLengths("svc.cfg");
  EXPECT_EQ(s.adSdkKey, "SECRET-AD-KEY");
  EXPECT_EQ(s.leaderboardIds[2], "board.hard.0000003");
  std::vector<std::string> lines;
  for (const auto& l : log.Lines()) lines.push_back(l.text);
  // Parse reports its two lines first and CheckLengths adds the third. Settings left empty draw no
  // length warning; the key has 13 characters and is named without being shown.
  EXPECT_EQ(lines, (std::vector<std::string>{"svc.cfg line 4: expected \"name = value\"; line ignored",
                                             "svc.cfg line 5: unknown setting \"mystery\" ignored",
                                             "svc.cfg: ad_sdk_key has 13 characters, 86 expected"}));
  for (const std::string& line : lines) EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
}

TEST(ServiceSettingsTest, EnvironmentOverridesTheFile) {
  test::TempDir dir;
  dir.Write(ServiceSettings::FILE_NAME, "application_id = from.the.file\nleaderboard_easy = mirage.easy.000001\n");
  test::DataRoot root(dir.path);
  setenv("MIRAGE_APPLICATION_ID", "from.the.environment", 1);
  setenv("MIRAGE_LEADERBOARD_EASY", "", 1);  // empty: not set
  ServiceSettings s = ServiceSettings::Load();
  // The environment belongs to the whole process, so both variables are removed straight after
  // loading, before they can affect another test.
  unsetenv("MIRAGE_APPLICATION_ID");
  unsetenv("MIRAGE_LEADERBOARD_EASY");
  EXPECT_EQ(s.applicationId, "from.the.environment");
  EXPECT_EQ(s.leaderboardIds[0], "mirage.easy.000001");
}

TEST(ServiceSettingsTest, MissingFileLeavesTheValuesEmpty) {
  test::TempDir dir;
  test::DataRoot root(dir.path);
  LogCapture log(LogLevel::Warning);
  ServiceSettings s = ServiceSettings::Load();
  EXPECT_TRUE(s.adSdkKey.empty());
  EXPECT_TRUE(log.Contains(dir.File(ServiceSettings::FILE_NAME) + " not found"));
}

}  // namespace
}  // namespace mr
