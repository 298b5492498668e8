// The level as the player meets it, headless on the fixed clock: the real "Desert" scene with the
// persistent managers, a save folder of its own and the shipped data. The cars' reports (a key,
// a coin, a catch, the end point) are made as the cars make them, through the scene's contract;
// the player's taps and keys go through the engine's input, as a finger's do.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/engine_systems.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/input/input_system.h"
#include "engine/physics/collider.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/device.h"
#include "engine/platform/launch_options.h"
#include "engine/platform/settings_store.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/static_batches.h"
#include "engine/render/text_label.h"
#include "game/cars/player_car_controller.h"
#include "game/chase/police_car_controller.h"
#include "game/content/scenes/scene_registry.h"
#include "game/core/game_manager.h"
#include "game/core/game_utility.h"
#include "game/level/item.h"
#include "game/level_data/level_config.h"
#include "game/level_play/desert_scene_manager.h"
#include "game/level_play/fail_dialog_box.h"
#include "game/level_play/level_countdown.h"
#include "game/map/level_map.h"
#include "game/map/level_map_generator.h"
#include "game/test_support.h"
#include "game/ui/ad_card.h"
#include "game/ui/back_key.h"
#include "game/ui/button.h"
#include "game/ui/dialog_box.h"
#include "game/ui/dialog_box_manager.h"
#include "game/ui/screen_insets.h"
#include "game/ui/toast.h"

namespace mr {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

class DesertSceneTest : public ::testing::Test {
 protected:
  test::TempDir save;
  std::string savedRoot = DataFolder::Root();
  std::unique_ptr<Engine> engine;
  InputSystem* input = nullptr;
  DesertSceneManager* level = nullptr;

  void SetUp() override {
    DataFolder::SetRoot(MIRAGE_DATA_DIR);
    SettingsStore::Main().Open(save.File("settings.db"));
    LaunchOptions::Clear();
    ui::BackKey::Reset();
    ui::ScreenInsets::SetBottom(0);
    ui::Toast::ClearQueue();
    Device::SetScreenSize(1280, 720);
    Random::Seed(1);
    engine = std::make_unique<Engine>();
    InstallEngineSystems(*engine, Backend());
    input = engine->GetSystem<InputSystem>();
    RegisterGameScenes(*engine);
  }
  /// The renderer's backend (none: the engine's, which only counts).
  virtual std::unique_ptr<RenderBackend> Backend() { return nullptr; }
  void TearDown() override {
    engine.reset();
    LaunchOptions::Clear();
    ui::BackKey::Reset();
    ui::ScreenInsets::SetBottom(0);
    ui::Toast::ClearQueue();
    DataFolder::SetRoot(savedRoot);
  }

  /// The scene started directly, as --scene Desert --difficulty D [--level N] does.
  void Start(const std::string& difficulty = "easy", int levelNo = 0) {
    LaunchOptions::Set("difficulty", difficulty);
    if (levelNo > 0) LaunchOptions::Set("level", std::to_string(levelNo));
    engine->LoadScene("Desert");
    engine->RunFrame(FRAME);
    level = FindObjectOfType<DesertSceneManager>();
    ASSERT_NE(level, nullptr);
  }
  void StartRunning(const std::string& difficulty = "easy", int levelNo = 0) {
    Start(difficulty, levelNo);
    ASSERT_TRUE(RunUntil([&] { return level->IsLevelRunning(); }, 5));
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine->RunFrame(FRAME);
  }
  bool RunUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / FRAME); ++i) {
      if (done()) return true;
      engine->RunFrame(FRAME);
    }
    return done();
  }
  /// The dialog of that name is up and its show clip has ended.
  bool Shows(const std::string& dialog) {
    ui::DialogBox* box = level->dialogManager->GetDialog(dialog);
    return level->ShowingDialog() == dialog && !box->isInAnimation();
  }
  bool WaitFor(const std::string& dialog) {
    return RunUntil([&] { return Shows(dialog); }, 3);
  }
  /// Taps the dialog's button of that name through the engine's input.
  void Tap(const std::string& dialog, const std::string& button) {
    for (ui::Button* b :
         level->dialogManager->GetDialog(dialog)->GetGameObject()->GetComponentsInChildren<ui::Button>()) {
      if (b->buttonName == button) {
        ASSERT_TRUE(input->InjectTapOn(b->GetGameObject())) << button;
        Frames(2);
        return;
      }
    }
    FAIL() << dialog << " has no button " << button;
  }
  /// An item of that kind still on the road (not taken).
  GameObject* ItemOf(ItemType type) {
    for (const Ref<Item>& item : level->itemList) {
      if (!item || item->itemType != type || !item->GetGameObject()->ActiveSelf()) continue;
      const Collider* trigger = item->GetGameObject()->GetComponent<Collider>();
      if (!trigger || trigger->Enabled()) return item->GetGameObject();
    }
    return nullptr;
  }
  /// A fresh item from the scene's own templates (for kinds the level design lays out none of).
  GameObject* NewItem(const std::string& templateName) {
    return Instantiate(level->mapGenerator->templateDictionary.at(templateName));
  }
  std::string Summary(const std::string& key) const {
    for (const auto& [k, v] : engine->SummaryValues()) {
      if (k == key) return v;
    }
    return "";
  }
  LevelConfig& Config() { return *level->levelConfig; }
};

TEST_F(DesertSceneTest, TheLevelStartsAfterTheFadeAndTheCountdownAndSaysSoInTheSummary) {
  Start("easy");
  EXPECT_EQ(Config().levelNo, 1);
  EXPECT_EQ(Config().gameDifficulty(), GameDifficulty::Easy);
  EXPECT_EQ(level->levelText->Text(), "Easy");
  EXPECT_EQ(level->scoreText->Text(), "0");
  EXPECT_EQ(level->timerText->Text(), "00:00:00");
  // No bonus at level 1 and no best record yet: both labels are off.
  EXPECT_FALSE(level->bonusRateText->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(level->bestRecordText->GetGameObject()->ActiveSelf());
  ASSERT_NE(level->playerCar.Get(), nullptr);
  EXPECT_EQ(level->policeCars.size(), static_cast<size_t>(Config().policeCars()));
  EXPECT_NE(ItemOf(ItemType::Key), nullptr);
  EXPECT_EQ(level->playerCar->throttle, 0);
  // The fade ends: the cars roll and "Ready" shows; the countdown ends: "Go!" and play time.
  ASSERT_TRUE(RunUntil([&] { return level->playerCar->throttle == 1; }, 2));
  EXPECT_EQ(level->countdown->Showing(), "Ready");
  EXPECT_FALSE(level->playerCar->IsLevelStarted());
  ASSERT_TRUE(RunUntil([&] { return level->IsLevelRunning(); }, level->levelStartSec + 0.1f));
  EXPECT_TRUE(level->playerCar->IsLevelStarted());
  EXPECT_EQ(level->countdown->Showing(), "Go!");
  Frames(60);
  EXPECT_EQ(level->timerText->Text(), Config().GetPlayingTimeString());
  EXPECT_NE(level->timerText->Text(), "00:00:00");
  EXPECT_FALSE(level->countdown->IsShowing());
  for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{{"difficulty", "easy"},
                                                                                   {"level", "1"},
                                                                                   {"levels_completed", "0"},
                                                                                   {"caught", "0"},
                                                                                   {"continues", "0"},
                                                                                   {"dialog", "none"}}) {
    EXPECT_EQ(Summary(key), value) << key;
  }
}

TEST_F(DesertSceneTest, ContinueAfterTheAdsRewardGoesOnWithTheSameItemsAndScoreFromTheFarthestStart) {
  StartRunning();
  GameObject* key = ItemOf(ItemType::Key);
  ASSERT_NE(key, nullptr);
  level->GotKey(key);
  GameObject* endPoint = ItemOf(ItemType::EndPoint);
  ASSERT_NE(endPoint, nullptr);
  Vec2i endCoords = endPoint->GetComponent<Item>()->mapCoords;
  level->ObtainCoin(ItemOf(ItemType::Coin));
  int score = Config().score();
  ASSERT_GT(score, 0);
  std::vector<Ref<Item>> items = level->itemList;
  std::vector<Ref<PoliceCarController>> police = level->policeCars;
  // The rewarded ad asked for at the start has loaded by now.
  Frames(60);
  level->CatchPlayer();
  ASSERT_TRUE(WaitFor("Fail"));
  FailDialogBox* fail = level->GetFailDialog();
  EXPECT_TRUE(fail->continueButton->ActiveSelf());
  EXPECT_TRUE(fail->adSign->ActiveSelf());
  EXPECT_TRUE(level->mainCameraBlur->Enabled());
  EXPECT_EQ(Summary("dialog"), "Fail");
  EXPECT_EQ(Summary("caught"), "1");

  Tap("Fail", "Continue");
  ui::AdCard* card = FindObjectOfType<ui::AdCard>();
  ASSERT_TRUE(card && card->IsOpen());
  EXPECT_EQ(card->OpenKind(), ui::AdCard::Kind::RewardedVideo);
  // The ad plays to its end, pays out and closes; the dialog goes with "Continue" and the level
  // counts down again.
  ASSERT_TRUE(RunUntil([&] { return Config().continueConsumed; }, 12));
  EXPECT_FALSE(card->IsOpen());
  EXPECT_EQ(fail->result, "Continue");
  EXPECT_FALSE(level->IsLevelRunning());
  ASSERT_TRUE(RunUntil([&] { return level->IsLevelRunning(); }, 3));
  EXPECT_EQ(Summary("continues"), "1");
  EXPECT_TRUE(Config().continueConsumed);
  EXPECT_FALSE(level->mainCameraBlur->Enabled());
  EXPECT_EQ(Config().score(), score);
  EXPECT_EQ(level->itemList.size(), items.size());
  for (size_t i = 0; i < items.size(); ++i)
    EXPECT_EQ(level->itemList[i].Get(), items[i].Get());
  std::optional<StartPoint> far = level->levelMap->GetFarStartPoint(endCoords);
  ASSERT_TRUE(far);
  EXPECT_FALSE(level->playerCar->isCaught);
  EXPECT_EQ(level->playerCar->carDirection, far->direction);
  // The police came back too: new cars, as many as the level has.
  ASSERT_EQ(level->policeCars.size(), police.size());
  for (const Ref<PoliceCarController>& old : police)
    EXPECT_FALSE(old);
  // Back at the farthest start point, a moment after the countdown.
  Vec2i at = level->playerCar->GetMapCoordinates();
  EXPECT_LE(std::abs(at.x - far->mapCoords.x) + std::abs(at.y - far->mapCoords.y), 3) << at.ToString();
}

TEST_F(DesertSceneTest, ASecondCatchOffersNoContinueAndRecordsTheBestScoreAtOnce) {
  StartRunning();
  Config().continueConsumed = true;  // as after a continue earlier in the run
  level->ObtainCoin(ItemOf(ItemType::Coin));
  level->ObtainCoin(ItemOf(ItemType::Coin));
  ASSERT_EQ(Config().score(), 20);
  level->CatchPlayer();
  ASSERT_TRUE(WaitFor("Fail"));
  EXPECT_FALSE(level->GetFailDialog()->continueButton->ActiveSelf());
  EXPECT_FALSE(level->GetFailDialog()->adSign->ActiveSelf());
  EXPECT_EQ(GameManager::instance->gameSettings.bestRecord_easy, 20);
  EXPECT_EQ(GameUtility::LoadGameSettings().bestRecord_easy, 20);
  // The record line of the dialog is the new best.
  GameObject* dialog = level->dialogManager->GetDialog("Fail")->GetGameObject();
  EXPECT_EQ(dialog->transform.Find("Card/Body/RecordCaption")->GetGameObject()->GetComponent<TextLabel>()->Text(),
            "New Best Record");
}

TEST_F(DesertSceneTest, EscapeDuringTheCountdownPausesAndEscapeAgainResumes) {
  Start();
  ASSERT_TRUE(RunUntil([&] { return level->countdown->IsShowing(); }, 2));
  input->InjectBack();
  ASSERT_TRUE(WaitFor("Pause"));
  EXPECT_TRUE(level->isPaused);
  EXPECT_TRUE(level->playerCar->IsPaused());
  float left = level->currStartSec;
  Frames(60);
  EXPECT_EQ(level->currStartSec, left);  // the countdown waits
  EXPECT_FALSE(level->playerCar->IsLevelStarted());
  // The back key closes the pause as "CANCEL", whatever the dialog's last result was: a replay
  // chosen in an earlier pause does not come back.
  level->dialogManager->GetDialog("Pause")->result = "Replay";
  LevelConfig* run = level->levelConfig.get();
  input->InjectBack();
  ASSERT_TRUE(RunUntil([&] { return level->ShowingDialog().empty() && !level->isPaused; }, 2));
  EXPECT_EQ(level->levelConfig.get(), run);
  EXPECT_EQ(level->dialogManager->GetDialog("Pause")->result, "CANCEL");
  EXPECT_FALSE(level->playerCar->IsPaused());
  ASSERT_TRUE(RunUntil([&] { return level->IsLevelRunning(); }, 2));
}

TEST_F(DesertSceneTest, LosingTheFocusPausesTheLevelAndRegainingItLeavesThePauseOpen) {
  StartRunning();
  engine->NotifyFocus(false);
  ASSERT_TRUE(WaitFor("Pause"));
  EXPECT_TRUE(level->isPaused);
  engine->NotifyFocus(true);
  Frames(30);
  EXPECT_TRUE(Shows("Pause"));
  EXPECT_TRUE(level->isPaused);
  // "Play" resumes.
  Tap("Pause", "Play");
  ASSERT_TRUE(RunUntil([&] { return !level->isPaused; }, 2));
  EXPECT_FALSE(level->playerCar->IsPaused());
}

TEST_F(DesertSceneTest, GoldAndCoinsFillThePurseAndTheRunsCoinsAndArSavedAtOnce) {
  StartRunning();
  GameObject* gold = NewItem("Gold");
  level->ObtainGold(gold);
  EXPECT_EQ(GameManager::instance->gameSettings.coins, 10);
  EXPECT_EQ(Config().coinCount(), 10);
  EXPECT_EQ(GameUtility::LoadGameSettings().coins, 10);
  EXPECT_EQ(level->coinText->Text(), "10");
  EXPECT_GT(Config().score(), 0);
  // The same bar reported again (a second contact) pays nothing.
  level->ObtainGold(gold);
  EXPECT_EQ(Config().coinCount(), 10);
  level->ObtainCoin(ItemOf(ItemType::Coin));
  EXPECT_EQ(GameManager::instance->gameSettings.coins, 11);
  EXPECT_EQ(Config().coinCount(), 11);
  EXPECT_EQ(GameUtility::LoadGameSettings().coins, 11);
  EXPECT_EQ(level->scoreText->Text(), std::to_string(Config().score()));
  // The bar flies to the camera and is gone a moment after its one-second flight.
  Frames(static_cast<int>(1.6f / FRAME));
  EXPECT_FALSE(gold->ActiveSelf());
}

TEST_F(DesertSceneTest, ReplayAfterLevelFourStartsOverAtLevelOneWithNoScoreOnTheSameMap) {
  StartRunning("easy", 4);
  EXPECT_EQ(Config().levelNo, 4);
  EXPECT_EQ(level->levelNoText->Text(), "4");
  EXPECT_TRUE(level->bonusRateText->GetGameObject()->ActiveSelf());
  EXPECT_EQ(level->bonusRateText->Text(), "+30%");
  const LevelMap* map = level->levelMap.Get();
  std::string file = level->mapFile;
  level->ObtainCoin(ItemOf(ItemType::Coin));
  ASSERT_GT(Config().score(), 0);
  level->CatchPlayer();
  ASSERT_TRUE(WaitFor("Fail"));
  Tap("Fail", "Replay");
  // The dialog goes (its hide clip ends), then the run starts over.
  ASSERT_TRUE(RunUntil([&] { return Config().levelNo == 1; }, 2));
  EXPECT_EQ(Config().score(), 0);
  EXPECT_FALSE(Config().continueConsumed);
  EXPECT_EQ(level->levelMap.Get(), map);
  EXPECT_EQ(level->mapFile, file);
  EXPECT_EQ(level->levelNoText->Text(), "1");
  EXPECT_EQ(level->scoreText->Text(), "0");
  EXPECT_NE(ItemOf(ItemType::Key), nullptr);
  ASSERT_TRUE(RunUntil([&] { return level->IsLevelRunning(); }, 3));
  EXPECT_FALSE(level->playerCar->isCaught);
}

TEST_F(DesertSceneTest, PassingTheEndPointShowsTheNextLevelAndItsButtonLoadsTheNextLevel) {
  StartRunning();
  level->GotKey(ItemOf(ItemType::Key));
  level->PassedEndPoint();
  ASSERT_TRUE(WaitFor("NextLevel"));
  EXPECT_TRUE(Config().levelCompleted);
  EXPECT_TRUE(level->itemList.empty());
  for (const Ref<PoliceCarController>& police : level->policeCars)
    EXPECT_FALSE(police->GetGameObject()->ActiveSelf());
  EXPECT_EQ(Summary("levels_completed"), "1");
  GameObject* dialog = level->dialogManager->GetDialog("NextLevel")->GetGameObject();
  // Level 2 of the shipped table has a bonus of 10 %.
  EXPECT_EQ(dialog->transform.Find("Card/Body/NextLevelText")->GetGameObject()->GetComponent<TextLabel>()->Text(),
            "2 (Bonus +10%)");
  int score = Config().score();
  Tap("NextLevel", "NextLevel");
  ASSERT_TRUE(RunUntil([&] { return level->adRequested; }, 2));
  // The interstitial plays, then the scene fades out and the next level comes through the
  // loading screen with the run's score.
  Ref<DesertSceneManager> first(level);
  ASSERT_TRUE(RunUntil(
      [&] {
        auto* next = FindObjectOfType<DesertSceneManager>();
        return !first && next && next->IsLevelRunning();
      },
      20));
  EXPECT_EQ(engine->SceneHistory().back(), "Desert");
  EXPECT_EQ(engine->SceneHistory()[engine->SceneHistory().size() - 2], "Loading");
  level = FindObjectOfType<DesertSceneManager>();
  EXPECT_EQ(Config().levelNo, 2);
  EXPECT_EQ(Config().score(), score);
  EXPECT_EQ(level->levelNoText->Text(), "2");
  EXPECT_EQ(Summary("level"), "2");
}

/// Draws nothing but asks for every frame, as a GPU backend does, and notes what it is asked to
/// upload ahead.
struct UploadingBackend : NullRenderBackend {
  std::vector<const Mesh*> prepared;
  bool DrawsEveryFrame() const override { return true; }
  void Prepare(const Mesh& mesh) override { prepared.push_back(&mesh); }
};

// The menu's town and a level's map are built behind the loading screen with their looks in
// place (road art, scenery turns), so that a drawing backend gets their static geometry merged and
// uploaded before the scene is switched on: the first frame of the town merges nothing. A look
// that something still moves or changes when the scene wakes would make that first frame merge
// the whole town again, the hitch this guards against.
class TownLoadingTest : public DesertSceneTest, public ::testing::WithParamInterface<const char*> {
 protected:
  UploadingBackend* backend = nullptr;
  std::unique_ptr<RenderBackend> Backend() override {
    auto owned = std::make_unique<UploadingBackend>();
    backend = owned.get();
    return owned;
  }
};

TEST_P(TownLoadingTest, TheTownIsMergedAndUploadedBeforeItsFirstFrame) {
  std::shared_ptr<AsyncOperation> op = engine->LoadSceneAsync(GetParam());
  for (int i = 0; i < 600 && !op->isDone; ++i)
    engine->RunFrame(1.0f / 60);
  ASSERT_TRUE(op->isDone);
  ASSERT_FALSE(backend->prepared.empty());
  const RenderSystem& render = *engine->GetSystem<RenderSystem>();
  // The town's first frames draw the merge made ahead (which counts as the one merge).
  long merges = render.Statics().Merges();
  for (int i = 0; i < 3; ++i)
    engine->RunFrame(1.0f / 60);
  EXPECT_EQ(render.Statics().Merges(), merges + 1);
  EXPECT_EQ(render.Statics().Meshes(), backend->prepared);
}

INSTANTIATE_TEST_SUITE_P(Scenes, TownLoadingTest, ::testing::Values("Main", "Desert"));

}  // namespace
}  // namespace mr
