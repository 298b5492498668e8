// The faces of the platform services as the player uses them, taps through the engine's input:
// a rewarded video on the ad card pays only when watched to its end (the close button and the
// back key end it early without the reward), the game behind it is paused and blurred, and the
// leaderboard screen lists a real database's scores of two difficulties with the player's best
// marked, switches boards by its tabs, says when a board is empty and closes by its button or
// the back key.
#include "game/content/templates/service_screens.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animation_system.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/render/text_label.h"
#include "game/content/scenes/screen_ui.h"
#include "game/core/game_manager.h"
#include "game/services/ad_manager.h"
#include "game/services/game_service_manager.h"
#include "game/services/local_ad_sdk.h"
#include "game/services/local_games_service_sdk.h"
#include "game/test_support.h"
#include "game/ui/ad_banner.h"
#include "game/ui/ad_card.h"
#include "game/ui/back_key.h"
#include "game/ui/layout_self_check.h"
#include "game/ui/leaderboard_screen.h"
#include "game/ui/screen_insets.h"

namespace mr {
namespace {

// Runs the ad card, banner and leaderboard against the local service implementations. The
// constructor prepares the harness and its systems, SetUp starts the game and builds the screens,
// and the helpers inject input and then run a frame so that it takes effect.
class ServiceScreensTest : public ::testing::Test {
 protected:
  ServiceScreensTest()
      : game(dir.path, Options(), [this](PersistentManagers& m) {
          m.gameServiceManager->leaderboardDatabasePath = dir.File("leaderboards.db");
        }) {
    game.engine->AddSystem(std::make_unique<InputSystem>());
    game.engine->AddSystem(std::make_unique<AnimationSystem>());
  }
  static PersistentManagerOptions Options() {
    PersistentManagerOptions o;
    // Fixed because the tests compare displayed words such as "Collect" and "Normal".
    o.language = "en";
    return o;
  }
  void SetUp() override {
    ui::BackKey::Reset();
    game.Start();
    GameObject* w = GameObject::Create("MainCamera");
    world = w->AddComponent<Camera>();
    // Clearing the UI bit keeps the screens out of this camera's picture, so the blur looked for
    // on it concerns the world behind them.
    world->SetCullingMask(Layers::EVERYTHING & ~Layers::Mask(Layers::UI));
    ScreenUi ui("TestScreen");
    UiWiring wiring;
    wiring.inputBlocker = GameManager::instance->inputBlocker;
    screens = CreateServiceScreens(ui, wiring);
    // Counting the events, rather than setting a flag, lets a test tell a single payment from a
    // double one.
    GameManager::instance->AdRewarded.Subscribe([this] { ++rewards; });
    game.RunFrames(2);
  }
  void TearDown() override {
    Application::SetFocused(true);
    ui::BackKey::Reset();
  }

  // The cast is not checked at run time, so the manager must hold a LocalAdSdk. The reference
  // stays valid for as long as the manager keeps its own shared pointer.
  LocalAdSdk& Ads() { return *std::static_pointer_cast<LocalAdSdk>(AdManager::instance->sdk); }
  LocalGamesServiceSdk& Boards() {
    return *std::static_pointer_cast<LocalGamesServiceSdk>(GameManager::instance->gameServiceManager->sdk);
  }
  // A failed assertion in a helper leaves only the helper; the calling test carries on.
  void Tap(const std::string& name) {
    ASSERT_TRUE(InputSystem::Current()->InjectTapOn(name)) << name;
    game.RunFrames(1);
  }
  void Back() {
    InputSystem::Current()->InjectBack();
    game.RunFrames(1);
  }
  /// Starts a rewarded video once one has loaded.
  void ShowRewardedVideo() {
    // Loading takes frames, so this polls for up to 300 of them. The limit turns a video that
    // never loads into a failed assertion instead of an endless loop.
    GameManager::instance->PrefloadRewardedInterstitial();
    for (int i = 0; i < 300 && !GameManager::instance->IsRewardedInterstitialReady(); ++i)
      game.RunFrames(1);
    ASSERT_TRUE(GameManager::instance->ShowRewardedInterstitial());
    game.RunFrames(2);
  }
  // An unset label gives "(none)", so a comparison fails with readable text instead of
  // dereferencing null.
  std::string Text(const Ref<TextLabel>& label) { return label ? label->Text() : "(none)"; }
  bool Blurred() {
    // The camera may have no blur component at all, which counts as not blurred, the same as a
    // disabled one.
    auto* blur = world->GetGameObject()->GetComponent<BlurEffect>();
    return blur && blur->Enabled();
  }

  // Declared before game because members are built in this order and the harness takes its path
  // from here. It is also destroyed after game, so the folder outlasts the harness using it.
  test::TempDir dir;
  test::GameHarness game;
  Camera* world = nullptr;
  ServiceScreens screens;
  int rewards = 0;
};

TEST_F(ServiceScreensTest, ARewardedVideoWatchedToItsEndPaysOnceTheCardHasShownItsEnd) {
  ShowRewardedVideo();
  ui::AdCard* card = screens.adCard;
  ASSERT_TRUE(card->IsOpen());
  EXPECT_EQ(Time::TimeScale(), 0) << "the game waits behind the card";
  EXPECT_TRUE(Blurred());
  EXPECT_EQ(Text(card->countdownText), "5");
  // The time scale is 0 here, so the countdown has to run on unscaled time. After 2.05 seconds a
  // little under 3 of the 5 remain and the label still reads 3, so part seconds round up. The next
  // 3.1 seconds carry it past the end.
  game.RunSeconds(2.05f);
  EXPECT_EQ(Text(card->countdownText), "3");
  game.RunSeconds(3.1f);
  EXPECT_TRUE(card->IsFinished());
  EXPECT_TRUE(card->rewardBadge->ActiveSelf()) << "the end says the reward is earned";
  EXPECT_EQ(Text(card->closeText), "Collect");
  EXPECT_EQ(rewards, 0) << "paid when the video closes";
  // Nothing is tapped: the finished card closes itself after this delay, and the extra 0.2 seconds
  // give it room to do so.
  game.RunSeconds(Ads().options.finishedCardSeconds + 0.2f);
  EXPECT_FALSE(card->IsOpen());
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(Time::TimeScale(), 1);
  EXPECT_FALSE(Blurred());
}

TEST_F(ServiceScreensTest, TheCloseButtonOrTheBackKeyEndsAVideoEarlyWithoutItsReward) {
  // Both passes share one game, so the second also shows that a new video can load and open after
  // one was ended early. The 2 seconds watched stop well short of the 5-second end.
  for (bool byBack : {false, true}) {
    SCOPED_TRACE(byBack ? "back key" : "close button");
    ShowRewardedVideo();
    game.RunSeconds(2);
    if (byBack) {
      Back();
    } else {
      Tap("AdCloseButton");
    }
    game.RunSeconds(0.5f);
    EXPECT_FALSE(screens.adCard->IsOpen());
    EXPECT_FALSE(Ads().IsShowing());
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(Time::TimeScale(), 1);
  }
}

TEST_F(ServiceScreensTest, TheBannerKeepsItsStripAtTheBottomFreeOfEveryLayout) {
  ASSERT_TRUE(screens.banner->IsShown()) << "the ad manager asks for the banner when it starts";
  ScreenRect rect;
  ASSERT_TRUE(
      ui::DrawnScreenRect(*screens.banner->banner, *GameObject::FindWithTag("UICamera")->GetComponent<Camera>(), rect));
  EXPECT_NEAR(rect.y, 0, 1) << "on the bottom edge";
  // The reserved strip is the banner's height plus its gap: 50 high with a gap of 10 would reserve
  // 60.
  EXPECT_NEAR(ui::ScreenInsets::Bottom(), rect.height + screens.banner->gap, 1);
  screens.banner->Hide();
  EXPECT_EQ(ui::ScreenInsets::Bottom(), 0);
}

TEST_F(ServiceScreensTest, TheLeaderboardListsADatabasesScoresPerDifficultyWithThePlayersBestMarked) {
  LocalGamesServiceSdk& boards = Boards();
  GameServiceManager& service = *GameManager::instance->gameServiceManager;
  int day = 0;
  // Captures day by reference, so raising it moves the clock by 86400 seconds. It is raised before
  // each report, so the first score falls one day after the base and shows as 2025-03-02.
  boards.clock = [&day] { return int64_t{1740787200} + int64_t{86400} * day; };
  struct Score {
    GameDifficulty difficulty;
    const char* player;
    int score;
  };
  for (const Score& s : {Score{GameDifficulty::Normal, "Fox", 48210}, Score{GameDifficulty::Normal, "Player", 31875},
                         Score{GameDifficulty::Normal, "Player", 19650}, Score{GameDifficulty::Hard, "Player", 2500}}) {
    // ReportScore takes no player name, so the name has to be in place before the call.
    boards.playerName = s.player;
    ++day;
    boards.ReportScore(s.score, service.GetLeaderBoardId(s.difficulty), nullptr);
  }
  boards.playerName = "Player";
  ui::LeaderboardScreen* screen = screens.leaderboard;

  GameManager::instance->ShowLeaderBoard(GameDifficulty::Normal);
  game.RunFrames(1);
  ASSERT_TRUE(screen->IsOpen());
  EXPECT_EQ(Text(screen->titleText), "Normal");
  EXPECT_FALSE(screen->tabBar->ActiveSelf()) << "one board: no tabs";
  // The same row views are reused for every board, so this reference also shows what the tabs put
  // there later.
  const auto& rows = screen->rowViews;
  EXPECT_EQ(Text(rows[0].score), "48,210");
  EXPECT_EQ(Text(rows[0].date), "2025-03-02");
  EXPECT_EQ(Text(rows[1].player), "Player");
  EXPECT_TRUE(rows[1].highlight->ActiveSelf()) << "the player's best";
  EXPECT_FALSE(rows[0].highlight->ActiveSelf());
  // Rows run from the highest score down: Fox 48,210, then Player 31,875 and 19,650. Both lower
  // rows are the player's, but the mark belongs to the first of them.
  EXPECT_FALSE(rows[2].highlight->ActiveSelf()) << "only the best of the player's scores";
  EXPECT_FALSE(rows[3].row->ActiveSelf());
  Tap("LeaderboardCloseButton");
  EXPECT_FALSE(screen->IsOpen());
  EXPECT_FALSE(boards.IsScreenOpen());

  game.RunSeconds(0.3f);
  GameManager::instance->ShowLeaderBoard();
  game.RunFrames(1);
  ASSERT_EQ(screen->Pages().size(), 4u);
  Tap("BoardHard");
  EXPECT_EQ(Text(screen->titleText), "Hard");
  EXPECT_EQ(Text(rows[0].score), "2,500");
  // Hard has one score, so the second row, filled earlier by Normal, must be switched off again.
  EXPECT_FALSE(rows[1].row->ActiveSelf());
  game.RunSeconds(0.3f);
  Tap("BoardEasy");
  EXPECT_TRUE(screen->emptyText->GetGameObject()->ActiveSelf()) << "an empty board says so";
  EXPECT_FALSE(rows[0].row->ActiveSelf());
  Back();
  EXPECT_FALSE(screen->IsOpen()) << "the back key closes it";

  // The scores are on disk: a new service on the same file lists them again.
  LocalGamesServiceSdk again(boards.DatabasePath(), boards.Leaderboards());
  again.Initialize({});
  // Entry 1 is the Normal board, where three of the four scores were reported.
  EXPECT_EQ(again.LoadPage(boards.Leaderboards()[1]).rows.size(), 3u);
}

}  // namespace
}  // namespace mr
