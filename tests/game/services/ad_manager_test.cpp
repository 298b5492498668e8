/*
 * Runs rewarded videos and interstitials through a whole game with a local SDK in place of a real
 * one, and checks rewards, the preloading flag and the window focus. Requests go through
 * GameManager or AdManager to the SDK; its answers come back while frames run, as event text that
 * AdManager turns into flags and rewards. Tests therefore have to advance frames between asking
 * and checking. Derived fixtures change the SDK options for ads closed by hand or loads that fail.
 */
#include "game/services/ad_manager.h"

#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "game/core/game_manager.h"
#include "game/services/local_ad_sdk.h"
#include "game/services/service_settings.h"
#include "game/test_support.h"

namespace mr {
namespace {

/// Records the focus changes the ad overlays cause, as a level scene sees them.
class FocusWatcher : public Behaviour {
 public:
  // One entry per change, in order, so a full ad should leave exactly false, true.
  std::vector<bool> changes;
  void OnApplicationFocus(bool hasFocus) override { changes.push_back(hasFocus); }
};

class AdTest : public ::testing::Test {
 protected:
  // The lambda captures the options by value, so it holds its own copy and does not depend on the
  // constructor's parameter staying alive.
  explicit AdTest(LocalAdSdk::Options options = {}, bool testMode = false)
      : game(dir.path, Options(testMode),
             [options](PersistentManagers& m) { m.adManager->sdk = std::make_shared<LocalAdSdk>(options); }) {}
  static PersistentManagerOptions Options(bool testMode) {
    PersistentManagerOptions o;
    o.testMode = testMode;
    return o;
  }
  void SetUp() override {
    // The game must start first: the subscription below goes through GameManager::instance.
    game.Start();
    watcher = GameObject::Create("Watcher")->AddComponent<FocusWatcher>();
    GameManager::instance->AdRewarded.Subscribe([this] { ++rewards; });
  }
  // The focus is global state. A test that ends while an ad is still showing would otherwise hand
  // an unfocused application to the next one.
  void TearDown() override { Application::SetFocused(true); }
  // The static cast holds only because the fixture's constructor installed a LocalAdSdk. The
  // manager's own pointer keeps the object alive after the temporary one is gone.
  LocalAdSdk& Sdk() { return *std::static_pointer_cast<LocalAdSdk>(AdManager::instance->sdk); }
  /// Runs frames until the rewarded video is ready, at most `limit` seconds.
  bool WaitUntilReady(float limit) {
    for (float t = 0; t < limit; t += test::GameHarness::FRAME) {
      if (GameManager::instance->IsRewardedInterstitialReady()) return true;
      game.RunFrames(1);
    }
    // Asks once more, since the video may have become ready in the last frame of the loop.
    return GameManager::instance->IsRewardedInterstitialReady();
  }

  // Declared before the game, so the folder exists when the game is built and is removed only
  // after the game is gone.
  test::TempDir dir;
  test::GameHarness game;
  FocusWatcher* watcher = nullptr;
  int rewards = 0;
};

TEST_F(AdTest, StartsTheSdkWhenFirstActivated) {
  LocalAdSdk& sdk = Sdk();
  EXPECT_TRUE(sdk.IsInitialized());
  EXPECT_TRUE(sdk.HasSdkKey());
  EXPECT_EQ(AdManager::instance->SDK_KEY.size(), ServiceSettings::AD_SDK_KEY_LENGTH);
  EXPECT_FALSE(sdk.TestAdsEnabled());
  EXPECT_TRUE(sdk.IsBannerShown());
  // Starting the SDK brings up the banner but loads no rewarded video; that waits for a request.
  EXPECT_FALSE(sdk.IsRewardedVideoReady(AdSdk::DEFAULT_PLACEMENT));
}

TEST_F(AdTest, RewardedContinueEndToEnd) {
  // The menu preloads; the load finishes after its delay and clears the preloading flag.
  GameManager::instance->PrefloadRewardedInterstitial();
  EXPECT_TRUE(AdManager::instance->IsPreloadingRewardedVideo());
  EXPECT_FALSE(GameManager::instance->IsRewardedInterstitialReady());
  ASSERT_TRUE(WaitUntilReady(3));
  // One more frame, so that the event that clears the flag has time to arrive after the SDK
  // reports the video ready.
  game.RunFrames(1);
  EXPECT_FALSE(AdManager::instance->IsPreloadingRewardedVideo());

  // The fail dialog's "Continue": the video plays and the next one starts loading at once.
  ASSERT_TRUE(GameManager::instance->ShowRewardedInterstitial());
  EXPECT_TRUE(Sdk().IsShowing());
  EXPECT_EQ(Sdk().ShowingKind(), LocalAdSdk::AdKind::RewardedVideo);
  EXPECT_TRUE(AdManager::instance->IsPreloadingRewardedVideo());
  game.RunFrames(1);
  EXPECT_FALSE(Application::IsFocused()) << "the video takes the screen and the focus";
  // Stops about one second before the end of the video. The later 1.5 seconds then pass the end by
  // half a second, so the reward is pinned to the finish and not to the start.
  game.RunSeconds(Sdk().options.rewardedVideoSeconds - 1);
  EXPECT_EQ(rewards, 0) << "no reward before the video has played";
  game.RunSeconds(1.5f);
  EXPECT_EQ(rewards, 1);
  EXPECT_FALSE(Sdk().IsShowing());
  EXPECT_TRUE(Application::IsFocused());
  EXPECT_EQ(watcher->changes, (std::vector<bool>{false, true}));
  // The next video loaded meanwhile, so the next continue of another run is ready.
  EXPECT_TRUE(GameManager::instance->IsRewardedInterstitialReady());
  // Long enough to catch a reward paid again, although another video is loaded by now.
  game.RunSeconds(10);
  EXPECT_EQ(rewards, 1) << "one reward per video";
}

TEST_F(AdTest, AskingForAContinueWithNothingLoadedStartsALoad) {
  // The answer is false because nothing can be shown now, but the call still starts a load, so a
  // later try can succeed.
  EXPECT_FALSE(GameManager::instance->ShowRewardedInterstitial());
  EXPECT_TRUE(AdManager::instance->IsPreloadingRewardedVideo());
  EXPECT_TRUE(Sdk().IsLoading());
  EXPECT_TRUE(WaitUntilReady(3));
}

class ManualCloseAdTest : public AdTest {
 protected:
  static LocalAdSdk::Options Manual() {
    LocalAdSdk::Options o;
    // The ad then stays up after its end until CloseAd is called, which lets the tests choose the
    // moment of closing.
    o.closeWhenFinished = false;
    return o;
  }
  // Manual is static because it runs before the base class is built.
  ManualCloseAdTest() : AdTest(Manual()) {}
};

TEST_F(ManualCloseAdTest, VideoClosedBeforeItsEndPaysNothing) {
  AdManager::instance->PreloadRewardedInterstitial();
  ASSERT_TRUE(WaitUntilReady(3));
  ASSERT_TRUE(AdManager::instance->ShowRewardedInterstitial());
  // Two seconds is short of the video's end, as the missing grant on the next line confirms.
  game.RunSeconds(2);
  EXPECT_FALSE(Sdk().RewardGranted());
  Sdk().CloseAd();  // the card's close button
  game.RunSeconds(5);
  EXPECT_EQ(rewards, 0);
  EXPECT_TRUE(Application::IsFocused());
}

TEST_F(ManualCloseAdTest, VideoClosedAfterItsEndPaysOnClose) {
  AdManager::instance->PreloadRewardedInterstitial();
  ASSERT_TRUE(WaitUntilReady(3));
  ASSERT_TRUE(AdManager::instance->ShowRewardedInterstitial());
  game.RunSeconds(Sdk().options.rewardedVideoSeconds + 2);
  EXPECT_TRUE(Sdk().IsShowing()) << "the card waits for the player to close it";
  // Granted and paid are separate steps: the SDK marks the reward once the video has played, but
  // the game hears of it only on closing.
  EXPECT_TRUE(Sdk().RewardGranted());
  EXPECT_EQ(rewards, 0) << "the reward is paid when the video is closed";
  Sdk().CloseAd();
  // The close is reported while frames run, so the reward cannot be checked straight after
  // CloseAd.
  game.RunFrames(2);
  EXPECT_EQ(rewards, 1);
}

class FailingAdTest : public AdTest {
 protected:
  static LocalAdSdk::Options Failing() {
    LocalAdSdk::Options o;
    o.failLoads = true;
    return o;
  }
  // The second argument switches on test mode, so this fixture also shows that the setting reaches
  // the SDK.
  FailingAdTest() : AdTest(Failing(), true) {}
};

TEST_F(FailingAdTest, FailedLoadIsOnlyLoggedAndTheNextRequestTriesAgain) {
  EXPECT_TRUE(Sdk().TestAdsEnabled()) << "TEST_MODE reaches the SDK";
  AdManager::instance->PreloadRewardedInterstitial();
  game.RunSeconds(3);
  // A failed load must clear the flag just as a finished one does. If it stayed set, the manager
  // would go on reporting a load that is already over.
  EXPECT_FALSE(AdManager::instance->IsPreloadingRewardedVideo());
  EXPECT_FALSE(GameManager::instance->IsRewardedInterstitialReady());
  EXPECT_FALSE(GameManager::instance->ShowRewardedInterstitial());
  // The refused show request has started a fresh load, so one failure does not end loading for
  // good.
  EXPECT_TRUE(AdManager::instance->IsPreloadingRewardedVideo());
  EXPECT_TRUE(Sdk().IsLoading());
  EXPECT_EQ(rewards, 0);
}

TEST_F(AdTest, InterstitialTakesTheFocusWhileItPlays) {
  GameManager::instance->ShowInterstitialAd();
  EXPECT_EQ(Sdk().ShowingKind(), LocalAdSdk::AdKind::Interstitial);
  EXPECT_EQ(Sdk().InterstitialsShown(), 1);
  // The focus change comes on a later frame, after the caller has noted that it asked for an ad.
  EXPECT_TRUE(watcher->changes.empty());
  game.RunFrames(1);
  EXPECT_FALSE(Application::IsFocused());
  // Half a second more than the ad lasts, so the focus has returned by the time it is checked.
  game.RunSeconds(Sdk().options.interstitialSeconds + 0.5f);
  EXPECT_TRUE(Application::IsFocused());
  EXPECT_EQ(watcher->changes, (std::vector<bool>{false, true}));
  EXPECT_EQ(rewards, 0);
}

struct EventCase {
  const char* name;
  std::string event;
  bool preloading;       // before the event
  int rewards;           // after it
  bool stillPreloading;  // after it
};

// GoogleTest finds this by its name and prints the case's name in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

// AdTest already derives from Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class AdEventTest : public AdTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(AdEventTest, ReactsToTheSdksEventText) {
  const EventCase& c = GetParam();
  if (c.preloading) {
    AdManager::instance->PreloadRewardedInterstitial();
    ASSERT_TRUE(AdManager::instance->IsPreloadingRewardedVideo());
  }
  // The event goes straight to the handler without the SDK, so texts that the local SDK might not
  // send can be tried as well.
  AdManager::instance->onAdEventReceived(c.event);
  EXPECT_EQ(rewards, c.rewards);
  EXPECT_EQ(AdManager::instance->IsPreloadingRewardedVideo(), c.stillPreloading);
}

// Events are found as parts of the text, with case respected. HIDDENNOTREWARDED does not contain
// HIDDENREWARDED, so it pays nothing. LOADEDREWARD contains LOADED but leaves the flag set, so a
// text with the reward word must be handled before the loaded one. A paid reward also leaves the
// preloading flag alone, because the next video may be loading already.
INSTANTIATE_TEST_SUITE_P(
    Events, AdEventTest,
    ::testing::Values(EventCase{"HiddenRewarded", "HIDDENREWARDED", false, 1, false},
                      EventCase{"HiddenRewardedInsideALongerText", "VIDEO_HIDDENREWARDED_7", true, 1, true},
                      EventCase{"RewardApprovedIsOnlyLogged", "REWARDAPPROVEDINFO|1|Continue", false, 0, false},
                      EventCase{"MalformedRewardApproved", "REWARDAPPROVEDINFO|lots", false, 0, false},
                      EventCase{"ClosedBeforeTheReward", "HIDDENNOTREWARDED", false, 0, false},
                      EventCase{"LoadedEndsPreloading", "LOADED", true, 0, false},
                      EventCase{"LoadFailedEndsPreloading", "LOADFAILED", true, 0, false},
                      EventCase{"LoadedWithoutARequest", "LOADED", false, 0, false},
                      EventCase{"LowerCaseIsAnotherEvent", "loaded", true, 0, true},
                      EventCase{"RewardWordWinsOverLoaded", "LOADEDREWARD", true, 0, true},
                      EventCase{"UnknownEvent", "BANNERCLICKED", true, 0, true}),
    [](const ::testing::TestParamInfo<EventCase>& info) { return info.param.name; });

TEST(AdKeyTest, TheKeyIsNeverLogged) {
  test::TempDir dir;
  // Set up before the game is built, and with debug output on, so that lines from startup and the
  // detailed ones are searched too.
  LogCapture log;
  Log::SetDebugEnabled(true);
  test::GameHarness game(dir.path);
  game.Start();
  AdManager::instance->PreloadRewardedInterstitial();
  game.RunSeconds(3);
  std::string key = AdManager::instance->SDK_KEY;
  // An empty string is found at position 0 of any line, so the search below means something only
  // for a key with content.
  ASSERT_FALSE(key.empty());
  for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(key), std::string::npos) << line.text;
}

}  // namespace
}  // namespace mr
