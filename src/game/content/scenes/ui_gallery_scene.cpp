/*
 * Builds one screen that shows the game's widgets, dialogs, toasts, ad card and score boards in
 * front of a desert with a car. The builder makes each widget once, places it in a landscape and a
 * portrait layout, and ties its callback to a director object. The director passes choices on to
 * the game manager and writes what happened to the engine's summary. Game and sound managers must
 * be there before the widgets are wired, so the builder creates them first when the gallery is
 * started alone.
 */
#include "game/content/scenes/ui_gallery_scene.h"

#include <cctype>
#include <cstdlib>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/layers.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/art/desert_environment.h"
#include "game/content/art/ui_shapes.h"
#include "game/content/art/ui_style.h"
#include "game/content/scenes/localized_label.h"
#include "game/content/scenes/screen_ui.h"
#include "game/content/templates/car_templates.h"
#include "game/content/templates/service_screens.h"
#include "game/content/templates/ui_dialogs.h"
#include "game/content/templates/ui_widgets.h"
#include "game/core/game_manager.h"
#include "game/core/persistent_managers.h"
#include "game/core/sound_manager.h"
#include "game/services/game_service_manager.h"
#include "game/services/local_games_service_sdk.h"
#include "game/ui/ad_card.h"
#include "game/ui/back_key.h"
#include "game/ui/button.h"
#include "game/ui/dialog_box.h"
#include "game/ui/dialog_box_manager.h"
#include "game/ui/layout_manager.h"
#include "game/ui/layout_object.h"
#include "game/ui/linear_layout.h"
#include "game/ui/localization_manager.h"
#include "game/ui/localized_text.h"
#include "game/ui/radio_button.h"
#include "game/ui/ripple_effect.h"
#include "game/ui/screen_layout.h"
#include "game/ui/toast.h"
#include "game/ui/toast_message_box.h"
#include "game/ui/toggle_button.h"
#include "game/ui/ui_sound.h"

namespace mr {
namespace {

using O = ScreenUi::Orientation;
using V = ScreenUi::Vertical;
using H = ScreenUi::Horizontal;
using LO = ui::LayoutOrientation;

// These words serve as button names, as the values sent to the game manager and as the source of
// the localization keys, so changing one changes all three. LayOut expects four of them.
const char* const DIFFICULTIES[] = {"Easy", "Normal", "Hard", "Extreme"};
const char* const DIALOG_MESSAGE = "Two police cars are a block behind you. \tTake the next turn and keep the gold?";
const char* const TIP_MESSAGE = "Tap a turn button as your car nears a crossing.";

/// Runs the gallery: reacts to its widgets and keeps the summary of what the player did.
class GalleryDirector : public Behaviour {
 public:
  // The builder fills these in, some only at its very end. Each is checked before use, so the
  // director also runs with parts of the gallery left out.
  Ref<ui::DialogBoxManager> dialogs;
  Ref<ui::Toast> toast;
  Ref<ui::ToastMessageBox> tip;
  Ref<ui::RadioButtonGroup> difficulty;
  Ref<ui::ToggleButton> music;
  Ref<ui::ToggleButton> sound;
  Ref<ui::AdCard> adCard;
  Ref<GameObject> rippleAt;
  /// The gallery made its own game managers (started alone), so its sample scores go to a
  /// board kept for this run only.
  bool ownManagers = false;

  // Subscribes to the events first and only then asks for a video, so that no reward can come
  // before there is a handler for it.
  void Start() override {
    if (ui::DialogBoxManager* d = dialogs.Get()) {
      // The handler goes through a checked reference, so a dialog that closes after the director
      // is gone reports nothing.
      Ref<GalleryDirector> self(this);
      d->DialogHided.Subscribe(this, [self](ui::DialogBox*, const std::string& result) {
        if (GalleryDirector* g = self.Get()) g->Report("dialog_result", result);
      });
    }
    if (GameManager* game = GameManager::instance) {
      Ref<GalleryDirector> self(this);
      game->AdRewarded.Subscribe(this, [self] {
        if (GalleryDirector* g = self.Get()) g->Rewarded();
      });
      // Asked for ahead of the first tap, because RewardedAd can only post a notice while no video
      // is ready.
      game->PrefloadRewardedInterstitial();
    }
    // Skipped with managers from an earlier scene, whose board would otherwise take in the
    // invented scores.
    if (ownManagers) SeedSampleScores();
    // Written at once, so the summary has both counts even if nothing is ever tapped.
    Report("toasts", "0");
    Report("taps", "0");
  }

  // Toasts and the ad card are watched by comparing them with the state of the last frame, so a
  // report is written only when something changes.
  void Update() override {
    if (!reported) {
      // The widgets have their first values once they have all started.
      reported = true;
      Report("radio", SelectedDifficulty());
      Report("music", music && music->GetToggleValue() ? "1" : "0");
      Report("sound", sound && sound->GetToggleValue() ? "1" : "0");
    }
    // Reports the toast's own count, so notices posted from elsewhere are included and several in
    // one frame give one report with the latest number.
    if (ui::Toast* t = toast.Get(); t && t->ShownCount() != toastsShown) {
      toastsShown = t->ShownCount();
      Report("toasts", std::to_string(toastsShown));
    }
    // A missing card counts as closed. Only the step from open to closed writes a result, so
    // nothing is reported while the card stays open or before it has first been opened.
    bool adOpen = adCard && adCard->IsOpen();
    if (adOpen != adWasOpen) {
      adWasOpen = adOpen;
      if (!adOpen) Report("ad", rewards > 0 ? "rewarded" : "closed");
    }
    // The back key with nothing open that takes it: the gallery only says so.
    if (ui::BackKey::Take(nullptr)) ui::Toast::ShowToast("Back: nothing to close", ui::Toast::TOAST_NORMAL_DISPLAY);
  }

  // The count rises before it is written, so the first tap reports "1". Handlers call this before
  // they do anything that can fail, so a tap counts even when nothing opens.
  void Tapped(const std::string& what) {
    Report("taps", std::to_string(++taps));
    Report("last_tap", what);
  }

  // The ripple starts from where the button is now, as the layout may have moved it since it was
  // made.
  void Play() {
    Tapped("Play");
    if (GameObject* at = rippleAt.Get()) SpawnRipple(at->transform.Position());
    ui::Toast::ShowToast("Play: the run would start here", ui::Toast::TOAST_NORMAL_DISPLAY);
  }

  // The tap is reported at once, while the notices follow over the next seconds in a routine that
  // runs beside Update.
  void PostToasts() {
    Tapped("Toasts");
    StartRoutine(ToastQueue());
  }

  // Asks the box whether it is showing instead of keeping a flag, because the box's own button can
  // close it too.
  void ToggleTip() {
    Tapped("Tip");
    ui::ToastMessageBox* box = tip.Get();
    if (!box) return;
    if (box->IsShowing()) {
      box->HideToastMessage();
    } else {
      box->ShowToastMessage(TIP_MESSAGE, true);
    }
  }

  // The name must match the one in the dialog's spec in BuildUiGallery. The answer does not come
  // back here but through the DialogHided handler set in Start.
  void ShowDialog() {
    Tapped("Dialog");
    if (ui::DialogBoxManager* d = dialogs.Get()) d->ShowDialog("Question", std::string(DIALOG_MESSAGE));
  }

  // Gets the button's name, not the translated word on it, so the choice works the same in every
  // language.
  void DifficultyChosen(const std::string& name) {
    if (GameManager* game = GameManager::instance) game->GameDifficultyChanged(name);
    Report("radio", name);
  }

  // The setting is changed before it is saved, and the report is written even when there is no
  // game manager.
  void MusicSwitched(bool on) {
    if (GameManager* game = GameManager::instance) {
      game->gameSettings.musicOn = on;
      game->SaveGameSettings();
    }
    Report("music", on ? "1" : "0");
  }

  void SoundSwitched(bool on) {
    if (GameManager* game = GameManager::instance) {
      game->gameSettings.soundEffectOn = on;
      game->SaveGameSettings();
    }
    Report("sound", on ? "1" : "0");
  }

  // A false result means that no video was shown. The reward itself is not given here: it comes
  // later through the AdRewarded event and is counted in Rewarded.
  void RewardedAd() {
    Tapped("RewardAd");
    GameManager* game = GameManager::instance;
    if (!game) return;
    if (!game->ShowRewardedInterstitial()) {
      ui::Toast::ShowToast("No video is ready yet: try again in a moment", ui::Toast::TOAST_LONG_DISPLAY);
    }
  }

  void AdBreak() {
    Tapped("AdBreak");
    if (GameManager* game = GameManager::instance) game->ShowInterstitialAd();
  }

  // With `specific` set it opens the board of the difficulty in the settings at the time of the
  // tap; otherwise the call names no board.
  void Scores(bool specific) {
    Tapped(specific ? "Trophy" : "Scores");
    GameManager* game = GameManager::instance;
    if (!game) return;
    if (specific) {
      game->ShowLeaderBoard(game->gameSettings.difficulty);
    } else {
      game->ShowLeaderBoard();
    }
  }

 private:
  // Gives "none" both when the group is gone and when it has no chosen button, so the summary gets
  // a readable value either way.
  std::string SelectedDifficulty() const {
    ui::RadioButtonGroup* group = difficulty.Get();
    ui::RadioButton* chosen = group ? group->GetSelectedButton() : nullptr;
    return chosen ? chosen->buttonName : "none";
  }

  // Does nothing without a running engine, so handlers may report without checking for one.
  void Report(const std::string& key, const std::string& value) {
    if (Engine* engine = Engine::CurrentOrNull()) engine->SetSummaryValue(key, value);
  }

  // The count is raised here, and Update reads it to tell a rewarded ad from one that was just
  // closed.
  void Rewarded() {
    ++rewards;
    Report("ad_rewards", std::to_string(rewards));
    ui::Toast::ShowToast("Reward earned: one more run", ui::Toast::TOAST_LONG_DISPLAY);
  }

  /// Three notices in a row, each posted while the one before still shows, so that each waits
  /// its turn (toasts posted together would collapse to the newest).
  Routine ToastQueue() {
    // Posted at 0, about 0.9 and about 2.4 seconds after the tap, as the two waits add up.
    ui::Toast::ShowToast("+50 coins", ui::Toast::TOAST_NORMAL_DISPLAY);
    co_await WaitRealSeconds{0.9f};
    ui::Toast::ShowToast("Gold bar found: +250", ui::Toast::TOAST_NORMAL_DISPLAY);
    co_await WaitRealSeconds{1.5f};
    ui::Toast::ShowToast("The key! The end point is open", ui::Toast::TOAST_LONG_DISPLAY);
  }

  void SpawnRipple(const Vec3& at) {
    GameObject* ripple = GameObject::Create("Ripple");
    ripple->SetLayer(Layers::UI);
    // Moved along z in the direction that puts the title's pill behind its text, so the disc does
    // not cover the button.
    ripple->transform.SetPosition(at + Vec3(0, 0, 0.06f));
    MeshPtr disc = UiShapes::Cached("disc", [] { return UiShapes().Disc({}, 0.5f, Color::White(), 40).Build("Disc"); });
    ripple->AddComponent<MeshRenderer>()->Set(disc, UiShapes::Tinted("RippleEffect", UiStyle::ACCENT));
    // Grows from 1.2 to 3.2 times the disc's size while its alpha falls from 0.55 to 0, so it has
    // faded out by its full size.
    ripple->AddComponent<ui::RippleEffect>()->StartRippleEffect(
        {1.2f, 1.2f, 1}, {3.2f, 3.2f, 1}, UiStyle::ACCENT.WithAlpha(0.55f), UiStyle::ACCENT.WithAlpha(0), 0.45f);
  }

  // Plays each sample through the normal score report under a borrowed name and clock, then puts
  // both back.
  void SeedSampleScores() {
    GameManager* game = GameManager::instance;
    GameServiceManager* service = game ? game->gameServiceManager.Get() : nullptr;
    // Only the local service has a name and a clock to borrow. With another service, or with
    // nobody signed in, the boards stay as they are.
    auto* local = service ? dynamic_cast<LocalGamesServiceSdk*>(service->sdk.get()) : nullptr;
    if (!local || !local->IsSignedIn()) return;
    struct Sample {
      GameDifficulty difficulty;
      const char* player;
      int score;
      int day;
    };
    const Sample samples[] = {
        {GameDifficulty::Normal, "Dune Fox", 48210, 2},   {GameDifficulty::Normal, "Player", 31875, 9},
        {GameDifficulty::Normal, "Sunburn", 27400, 4},    {GameDifficulty::Normal, "Player", 19650, 5},
        {GameDifficulty::Normal, "Mirage", 15120, 1},     {GameDifficulty::Normal, "Sidewinder", 9800, 3},
        {GameDifficulty::Normal, "Cactus Jack", 4300, 6}, {GameDifficulty::Hard, "Dune Fox", 61000, 8},
        {GameDifficulty::Hard, "Player", 22500, 10},      {GameDifficulty::Hard, "Tumbleweed", 12750, 7},
        {GameDifficulty::Extreme, "Mirage", 88400, 11},
    };
    // Kept so that scores reported after the samples go under the real player's name again.
    std::string name = local->playerName;
    int day = 0;
    // The clock reads `day` by reference, so each sample moves it just by setting that variable:
    // day 2 gives the base time plus 172800 seconds.
    local->clock = [&day] { return int64_t{1740787200} + int64_t{day} * 86400; };  // March 2025
    for (const Sample& s : samples) {
      // Name and day are set before the report, which reads them for the entry it makes.
      local->playerName = s.player;
      day = s.day;
      local->ReportScore(s.score, service->GetLeaderBoardId(s.difficulty), nullptr);
    }
    local->playerName = name;
    // Must be cleared before the return, because the function still refers to the local `day`.
    local->clock = nullptr;
  }

  int taps = 0;
  // The toast's count at the last report, not the number of toasts this class has posted.
  int toastsShown = 0;
  int rewards = 0;
  // The card's state in the last frame, from which Update sees it open and close.
  bool adWasOpen = false;
  bool reported = false;
};

/// A section of the gallery: an ink card with a heading, laid out as a column.
struct Section {
  // The card and its heading are separate objects under the screen; they come together only when
  // SectionColumn puts them in a column.
  GameObject* panel = nullptr;
  GameObject* heading = nullptr;
};

// Places nothing: the section can be seen in the right spot only after LayOut has run.
Section MakeSection(const ScreenUi& ui, const std::string& name, const std::string& title) {
  Section s;
  s.panel = CreateStretchPanel(&ui.Screen()->transform, name + "Card", UiStyle::INK, UiStyle::PANEL_RADIUS);
  s.heading = ui.Object(name + "Heading");
  CreateText(&s.heading->transform, "Text", title, UiStyle::CAPTION * 1.1f, UiStyle::GOLD, TextAnchor::MiddleCenter);
  return s;
}

// Makes an empty layout object under the parent. The order of the calls is the order in which
// nodes join the parent, so callers create them from first to last.
ui::LinearLayout* Node(GameObject* parent, LO stack, H horizontal, V vertical) {
  GameObject* o = GameObject::Create(stack == LO::vertical ? "Column" : "Row", &parent->transform);
  o->SetLayer(Layers::UI);
  auto* node = o->AddComponent<ui::LinearLayout>();
  node->layoutOrientation = stack;
  node->horizontalAlign = horizontal;
  node->verticalAlign = vertical;
  return node;
}

/// A section's column: its heading first, on its panel, with room round it.
ui::LinearLayout* SectionColumn(const ScreenUi& ui, ui::LayoutContainer* parent, const Section& s) {
  // The card sits in the middle of what it is given; its rows keep to its left.
  ui::LinearLayout* column = Node(parent->GetGameObject(), LO::vertical, H::center, V::top);
  // Called once for each orientation, so two columns name the same panel as their background.
  column->backgroundObject = s.panel;
  column->layoutMargin = {10, 10, 10, 10};
  ui.Place(column, s.heading, 1, 10)->horizontalAlign = H::left;
  return column;
}

// Returns the row so that the caller can change its alignment, as the portrait layout does to
// centre the counters.
ui::LinearLayout* RowOf(const ScreenUi& ui, ui::LayoutContainer* parent, const std::vector<GameObject*>& objects,
                        float gap = 8) {
  ui::LinearLayout* row = Node(parent->GetGameObject(), LO::horizontal, H::left, V::center);
  row->layoutMargin = {0, 6, 6, 0};
  for (GameObject* o : objects) {
    ui.Place(row, o, 1, gap);
  }
  return row;
}

// Every widget is made once and kept here for both layouts. LayOut reads chips 0 to 3 and actions
// 0 to 5 without a check, so those lists must be full before it is called.
struct GalleryParts {
  GameObject* title = nullptr;
  std::vector<GameObject*> counters;
  Section buttons, choices, overlays;
  GameObject* play = nullptr;
  GameObject* locked = nullptr;
  std::vector<GameObject*> icons;
  std::vector<GameObject*> chips;
  std::vector<GameObject*> toggles;
  std::vector<GameObject*> actions;
};

// Builds the layout tree for one orientation out of the shared widgets; the sections are put
// together by the same code in both.
void LayOut(const ScreenUi& ui, const GalleryParts& p, O o) {
  bool wide = o == O::Landscape;
  ui::LinearLayout* area = nullptr;
  if (wide) {
    // The title at the top left, the counters at the top right, the sections above the bottom
    // edge: buttons and choices side by side, the overlays under them.
    ui.Place(ui.Group(o, V::top, H::left), p.title)->horizontalAlign = H::left;
    ui::LinearLayout* counters = ui.Group(o, V::top, H::right);
    for (GameObject* c : p.counters) {
      ui.Place(counters, c, 1, 6);
    }
    area = ui.Row(ui.Root(o, V::bottom), H::center, LO::vertical);
  } else {
    // One column from the top: the title, the counters, then the sections one above the other.
    area = ui.Group(o, V::top, H::center, LO::vertical);
    ui.Place(area, p.title);
    RowOf(ui, area, p.counters, 6)->horizontalAlign = H::center;
  }
  area->horizontalAlign = H::center;
  // In landscape a row of its own sets buttons and choices side by side. In portrait this is the
  // main column itself, so the same calls stack them.
  ui::LinearLayout* upper = wide ? Node(area->GetGameObject(), LO::horizontal, H::center, V::top) : area;

  ui::LinearLayout* buttons = SectionColumn(ui, upper, p.buttons);
  RowOf(ui, buttons, {p.play, p.locked});
  RowOf(ui, buttons, p.icons);

  ui::LinearLayout* choices = SectionColumn(ui, upper, p.choices);
  ui::LinearLayout* choiceRow = Node(choices->GetGameObject(), LO::horizontal, H::left, V::center);
  ui::LinearLayout* grid = Node(choiceRow->GetGameObject(), LO::vertical, H::left, V::center);
  // Two rows of two: Easy and Normal above Hard and Extreme, in the order of DIFFICULTIES.
  RowOf(ui, grid, {p.chips[0], p.chips[1]}, 5);
  RowOf(ui, grid, {p.chips[2], p.chips[3]}, 5);
  ui::LinearLayout* switches = Node(choiceRow->GetGameObject(), LO::vertical, H::left, V::center);
  switches->layoutMargin = {0, 8, 0, 0};
  for (GameObject* t : p.toggles) {
    ui.Place(switches, t, 1, 5);
  }

  ui::LinearLayout* overlays = SectionColumn(ui, area, p.overlays);
  // The rows follow the order of the `actions` array: dialog, toasts and tip box above reward ad,
  // ad break and scores.
  RowOf(ui, overlays, {p.actions[0], p.actions[1], p.actions[2]});
  RowOf(ui, overlays, {p.actions[3], p.actions[4], p.actions[5]});
}

void BuildWorld() {
  DesertEnvironment::Create(24, 24);
  GameObject* cameraObject = GameObject::Create("MainCamera");
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<Camera>();
  DesertEnvironment::SetUpWorldCamera(*camera);
  // Set after the shared camera setup, so that this angle holds whatever the setup has chosen.
  camera->SetFieldOfView(50);
  // The view is almost level: from here to the point aimed at it drops 0.2 over about 10.5 units
  // of ground.
  cameraObject->transform.SetPosition({4.5f, 2.6f, -6.5f});
  // Aimed above the car, so that it stands in the lower part of the picture, under the cards.
  cameraObject->transform.LookAt({-1.6f, 2.4f, 2});
  Instantiate(TurnTestCarTemplate());
}

void BuildUiGallery(Scene&) {
  // Started alone, the gallery brings the first scene's managers (they wake once the scene is
  // built, so their blocker is taken from what was made).
  UiWiring wiring;
  // Read before anything is created, as it decides both who makes the managers and whether sample
  // scores are added.
  bool ownManagers = GameManager::instance == nullptr;
  if (ownManagers) {
    PersistentManagerOptions options;
    // SQLite's name for a database in memory, so the sample scores leave no file behind.
    options.leaderboardDatabasePath = ":memory:";
    options.language = LaunchLanguage();
    wiring.inputBlocker = CreatePersistentManagers(options).gameManager->inputBlocker;
  } else {
    wiring.inputBlocker = GameManager::instance->inputBlocker;
    // An existing game manager does not mean there is a sound manager, so that one is checked
    // separately.
    if (!SoundManager::instance) CreateSoundManager();
  }
  // Fetched only now, when both branches have made sure that a sound manager was created.
  wiring.uiSound = SoundManager::UiSounds();
  BuildWorld();

  ScreenUi ui("UiGalleryScreen");

  GameObject* directorObject = GameObject::Create("UiGallery");
  auto* director = directorObject->AddComponent<GalleryDirector>();
  director->ownManagers = ownManagers;
  Ref<GalleryDirector> g(director);
  // Turns a director method without arguments into a button callback that looks the director up at
  // each click. Methods that take an argument need a lambda of their own, as the score buttons
  // show.
  auto call = [g](void (GalleryDirector::*what)()) {
    return [g, what] {
      if (GalleryDirector* d = g.Get()) (d->*what)();
    };
  };

  GalleryParts parts;
  // The title on an ink pill like the counters', so that it reads over a bright sky.
  parts.title = ui.Object("GalleryTitle");
  TextLabel* title =
      CreateText(&parts.title->transform, "Title", "UI Gallery", UiStyle::HEADING * 1.15f, UiStyle::TEXT_LIGHT);
  // The pill is sized from the drawn text: a title 4 units wide gets one of 4.9. The radius of
  // 0.42 is half the height of 0.84, which makes the ends fully round.
  float titleWidth = title->RenderedWidth() + 0.9f;
  UiPart("TitleShadow", &parts.title->transform, UiShapes::Panel(titleWidth, 0.84f, 0.42f),
         UiShapes::Tinted("CounterPill", UiStyle::INK), {0, 0, 0.04f});
  for (auto [icon, name, count] : {std::tuple{UiIcon::Coin, "Coins", "1,250"},
                                   std::tuple{UiIcon::GoldBar, "Gold", "12"}, std::tuple{UiIcon::Key, "Keys", "1"}}) {
    // The call gives back a part inside the counter, so its parent is taken: the layout has to
    // move the whole counter.
    parts.counters.push_back(CreateCounter(&ui.Screen()->transform, std::string(name) + "Counter", icon, count)
                                 ->GetTransform()
                                 .Parent()
                                 ->GetGameObject());
  }

  parts.buttons = MakeSection(ui, "Buttons", "BUTTONS");
  ui::Button* play =
      CreateButton(&ui.Screen()->transform, {"PlayButton", "Play", ButtonLook::Primary, true, UiIcon::Play});
  play->callback = call(&GalleryDirector::Play);
  director->rippleAt = play->GetGameObject();
  ui::Button* locked = CreateButton(&ui.Screen()->transform, {"LockedButton", "Locked", ButtonLook::Secondary});
  // The callback is set all the same, so a click that got through would show up in the summary as
  // "Locked".
  locked->enableState = false;
  locked->callback = [g] {
    if (GalleryDirector* d = g.Get()) d->Tapped("Locked");
  };
  parts.play = play->GetGameObject();
  parts.locked = locked->GetGameObject();
  for (auto [icon, name] : {std::pair{UiIcon::Pause, "Pause"}, std::pair{UiIcon::Home, "Home"},
                            std::pair{UiIcon::Replay, "Replay"}, std::pair{UiIcon::Trophy, "Trophy"}}) {
    ui::Button* b = CreateIconButton(&ui.Screen()->transform, std::string(name) + "Button", icon);
    std::string word = name;
    // The trophy opens a score board instead of posting a toast. Scores counts the tap itself, so
    // counting it here too would double it.
    if (word == "Trophy") {
      b->callback = [g] {
        if (GalleryDirector* d = g.Get()) d->Scores(true);
      };
    } else {
      b->callback = [g, word] {
        if (GalleryDirector* d = g.Get()) {
          d->Tapped(word);
          ui::Toast::ShowToast(word + " tapped", ui::Toast::TOAST_NORMAL_DISPLAY);
        }
      };
    }
    parts.icons.push_back(b->GetGameObject());
  }

  parts.choices = MakeSection(ui, "Choices", "DIFFICULTY  \xC2\xB7  SOUND");
  std::vector<ui::RadioButton*> chips;
  // One group for all four chips. Each chip is made as a bar of its own, and without a shared
  // group choosing one would not clear the others.
  auto* group = ui.Object("DifficultyChoice")->AddComponent<ui::RadioButtonGroup>();
  for (const char* name : DIFFICULTIES) {
    std::vector<ui::RadioButton*> one;
    // The width is worked out from all four names and not from this one, so every chip gets the
    // same width and the grid lines up.
    ui::RadioButtonGroup* chip = CreateChoiceBar(&ui.Screen()->transform, std::string(name) + "Chip", {name}, &one, "",
                                                 ChoiceWidth({std::begin(DIFFICULTIES), std::end(DIFFICULTIES)}));
    for (ui::RadioButton* r : one) {
      r->radioButtonGroup = group;
      // Without a game manager "Normal" is the one chosen at the start, so exactly one chip is on.
      r->initialValue = [](const std::string& n) {
        return GameManager::instance ? GameManager::instance->GetRadioButtonInitialValue(n) : n == "Normal";
      };
      r->radioCallBack = [g](const std::string& n) {
        if (GalleryDirector* d = g.Get()) d->DifficultyChosen(n);
      };
      chips.push_back(r);
    }
    // The difficulty's word in the player's language (the button keeps its name).
    std::string key = LocalizationManager::KeyOf("difficulty.", name);
    for (TextLabel* label : chip->GetGameObject()->GetComponentsInChildren<TextLabel>(true)) {
      label->GetGameObject()->AddComponent<LocalizedText>()->key = key;
    }
    parts.chips.push_back(chip->GetGameObject());
  }
  director->difficulty = group;
  for (auto [icon, name] : {std::pair{UiIcon::Music, "Music"}, std::pair{UiIcon::Sound, "Sound"}}) {
    ui::ToggleButton* t = CreateIconToggle(&ui.Screen()->transform, std::string(name) + "Toggle", icon);
    t->buttonName = name;
    // Both switches start on when there is no game manager to ask.
    t->initialValue = [](const std::string& n) {
      return GameManager::instance ? GameManager::instance->GetToggleButtonInitialValue(n) : true;
    };
    // Worked out once and copied into the callback, so the two switches can share this loop and
    // still reach different settings.
    bool isMusic = std::string(name) == "Music";
    t->toggleCallBack = [g, isMusic](bool on) {
      if (GalleryDirector* d = g.Get()) isMusic ? d->MusicSwitched(on) : d->SoundSwitched(on);
    };
    (isMusic ? director->music : director->sound) = t;
    parts.toggles.push_back(t->GetGameObject());
  }

  parts.overlays = MakeSection(ui, "Overlays", "DIALOGS  \xC2\xB7  TOASTS  \xC2\xB7  SERVICES");
  struct Action {
    const char* name;
    const char* text;
    ButtonLook look;
    std::function<void()> run;
  };
  // The order matters: LayOut picks these by index, so a new entry in the middle would move the
  // later buttons to other places.
  const Action actions[] = {
      {"DialogButton", "Dialog", ButtonLook::Quiet, call(&GalleryDirector::ShowDialog)},
      {"ToastsButton", "Toasts", ButtonLook::Quiet, call(&GalleryDirector::PostToasts)},
      {"TipButtonOpen", "Tip box", ButtonLook::Quiet, call(&GalleryDirector::ToggleTip)},
      {"RewardAdButton", "Reward ad", ButtonLook::Primary, call(&GalleryDirector::RewardedAd)},
      {"AdBreakButton", "Ad break", ButtonLook::Secondary, call(&GalleryDirector::AdBreak)},
      {"ScoresButton", "Scores", ButtonLook::Secondary,
       [g] {
         if (GalleryDirector* d = g.Get()) d->Scores(false);
       }},
  };
  for (const Action& a : actions) {
    ui::Button* b = CreateButton(&ui.Screen()->transform, {a.name, a.text, a.look, false, UiIcon::Play, 2.7f});
    b->callback = a.run;
    parts.actions.push_back(b->GetGameObject());
  }

  // Both trees are filled before the screen is first shown, so either orientation has its layout
  // ready.
  for (O o : {O::Landscape, O::Portrait}) {
    LayOut(ui, parts, o);
  }
  ui.Layout()->Show(true);

  // The overlays, each on a screen of its own.
  DialogSpec question{"Question",
                      DialogSpec::Kind::AnimText,
                      "Keep driving?",
                      "",
                      {{"No", "No", ButtonLook::Quiet}, {"Yes", "Yes", ButtonLook::Primary}},
                      3};
  ui::DialogBox* dialog = CreateDialog(ui, question);
  director->toast = CreateToast(ui);
  ui::ToastMessageBox* tip = CreateTipBox(ui, "Got it");
  Ref<ui::ToastMessageBox> tipRef(tip);
  // The check keeps a second click from hiding a box that is already closed.
  tip->button->callback = [tipRef] {
    if (ui::ToastMessageBox* box = tipRef.Get(); box && box->IsShowing()) box->HideToastMessage();
  };
  director->tip = tip;
  // Takes the wiring as an argument, which is why these screens are not in the list wired below.
  ServiceScreens services = CreateServiceScreens(ui, wiring);
  director->adCard = services.adCard;

  director->dialogs = directorObject->AddComponent<ui::DialogBoxManager>();
  // Comes after the buttons have been made, so that the wiring can reach all those on the three
  // screens.
  for (GameObject* screen : {ui.Screen(), dialog->GetGameObject(), tip->GetGameObject()}) {
    wiring.Wire(screen);
  }
  // The toast is not among the wired screens and gets its sound directly.
  director->toast->uiSound = wiring.uiSound;
}

}  // namespace

// The builder already has the signature the engine asks for, so it is passed as it is.
void RegisterUiGalleryScene(Engine& engine) { engine.RegisterScene("UiGallery", BuildUiGallery); }

}  // namespace mr
