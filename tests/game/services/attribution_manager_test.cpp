/*
 * Runs the attribution manager inside a headless game and reads its effects from the local SDK,
 * the captured log and a recording link opener. The fixture starts the game before each test body,
 * so the manager's SDK is already running when a test calls its handlers directly.
 */
#include "game/services/attribution_manager.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/device.h"
#include "game/core/game_manager.h"
#include "game/services/local_attribution_sdk.h"
#include "game/services/service_settings.h"
#include "game/test_support.h"

namespace mr {
namespace {

class AttributionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Cleared before the start, so the later check for true can pass only if start-up sets the
    // flag.
    Application::SetRunInBackground(false);
    game.Start();
  }
  // The opener is set through a static function, and the link test's opener captures a local
  // vector by reference, so it must be dropped when that test ends.
  void TearDown() override { Device::SetLinkOpener(nullptr); }
  LocalAttributionSdk& Sdk() {
    return *std::static_pointer_cast<LocalAttributionSdk>(AttributionManager::instance->sdk);
  }

  test::TempDir dir;
  LogCapture log{LogLevel::Debug};
  // Declared last because it takes the folder's path; it is also destroyed first, so the engine is
  // gone before the folder is removed.
  test::GameHarness game{dir.path};
};

TEST_F(AttributionTest, StartsWithTheKeyAndIdFromTheSettingsAndNeverLogsTheKey) {
  ASSERT_NE(AttributionManager::instance, nullptr);
  EXPECT_TRUE(Application::RunInBackground());
  EXPECT_TRUE(Sdk().IsStarted());
  EXPECT_TRUE(Sdk().HasDevKey());
  EXPECT_EQ(AttributionManager::instance->ATTRIBUTION_DEV_KEY.size(), ServiceSettings::ATTRIBUTION_DEV_KEY_LENGTH);
  EXPECT_EQ(Sdk().AppId(), "com.miragerun.game");
  EXPECT_EQ(Sdk().CallbackObjectName(), "AttributionManager");
  EXPECT_TRUE(log.Contains("attribution SDK started for com.miragerun.game"));
  EXPECT_TRUE(log.Contains("social SDK started"));
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.text.find(AttributionManager::instance->ATTRIBUTION_DEV_KEY), std::string::npos) << line.text;
  }
}

TEST_F(AttributionTest, GeneratedStoreLinkOpensButOnlyAsAWebLink) {
  std::vector<std::string> opened;
  Device::SetLinkOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  AttributionManager::instance->OnOpenStoreLinkGenerated("https://store.example/app/mirage-run");
  AttributionManager::instance->OnOpenStoreLinkGenerated("file:///etc/passwd");
  GameManager::instance->SetDebug(true);  // what the SDK reports is diagnostic
  AttributionManager::instance->OnConversionDataSuccess("{\"af_status\":\"Organic\"}");
  EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example/app/mirage-run"}));
  EXPECT_TRUE(log.Contains("Organic"));
}

TEST_F(AttributionTest, ASecondCopyRemovesItself) {
  AttributionManager* first = AttributionManager::instance;
  GameObject::Create("AttributionManager (copy)")->AddComponent<AttributionManager>();
  // The copy is given a frame to go away before the managers are counted.
  game.RunFrames(1);
  EXPECT_EQ(AttributionManager::instance, first);
  EXPECT_EQ(FindObjectsOfType<AttributionManager>().size(), 1u);
}

}  // namespace
}  // namespace mr
