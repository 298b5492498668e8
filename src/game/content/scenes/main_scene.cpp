/*
 * Builds the menu in two stages. The part the player touches is made at once: widgets are created
 * under one screen object, laid out for both orientations, wired, and then joined by the dialogs,
 * service screens and fade. The heavy part is queued as build steps that hand results on through
 * the shared Build struct and the scene manager: the map file, then the map, then the desert and
 * the camera tour sized to it. Callbacks and steps hold Refs and test them, because they run after
 * the builder has returned.
 */
#include "game/content/scenes/main_scene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/sound_library.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/launch_options.h"
#include "engine/render/camera.h"
#include "engine/render/layers.h"
#include "engine/render/text_label.h"
#include "game/content/art/desert_environment.h"
#include "game/content/art/look_variation.h"
#include "game/content/art/ui_shapes.h"
#include "game/content/art/ui_style.h"
#include "game/content/scenes/game_ui_wiring.h"
#include "game/content/scenes/localized_label.h"
#include "game/content/scenes/scene_fade.h"
#include "game/content/scenes/screen_ui.h"
#include "game/content/scenes/startup_scene.h"
#include "game/content/templates/map_templates.h"
#include "game/content/templates/menu_dialogs.h"
#include "game/content/templates/menu_widgets.h"
#include "game/content/templates/service_screens.h"
#include "game/content/templates/ui_widgets.h"
#include "game/core/difficulty_level_button.h"
#include "game/core/directional_light_rotater.h"
#include "game/core/engine_start_button.h"
#include "game/core/game_manager.h"
#include "game/core/main_menu_auto_player.h"
#include "game/core/main_scene_manager.h"
#include "game/core/scene_changer.h"
#include "game/level_play/camera_position.h"
#include "game/level_play/camera_position_switcher.h"
#include "game/map/level_map.h"
#include "game/map/level_map_generator.h"
#include "game/map/level_map_loader.h"
#include "game/ui/button.h"
#include "game/ui/dialog_box_manager.h"
#include "game/ui/layout_object.h"
#include "game/ui/localization_manager.h"
#include "game/ui/radio_button.h"
#include "game/ui/screen_layout.h"
#include "game/ui/screen_layout_host.h"
#include "game/ui/toggle_button.h"

namespace mr {
namespace {

using O = ScreenUi::Orientation;
using V = ScreenUi::Vertical;
using H = ScreenUi::Horizontal;
using LO = ui::LayoutOrientation;

// Read by the map-loading step through the manager, and also reported in the run's summary.
constexpr const char* MAIN_SCENE_MAP = "DesertMap_02.csv";
// Each word is a button's name, the end of its localization key and the value handed to
// DifficultyLevelChanged, so it must stay untranslated. The order is the order on screen, and the
// upright layout indexes four chips.
const char* const DIFFICULTIES[] = {"Easy", "Normal", "Hard", "Extreme"};
/// Degrees a second the sun turns about the town while the menu shows.
constexpr float SUN_TURN_SPEED = 2;

/// Four views from the corners, high and low in turn, each gliding to the next round the town.
void PlaceTour(const LevelMap& map, CameraPositionSwitcher& rig) {
  // The map's size in world units. The views stand round the world origin and look at it, not at
  // the map's own position, so the backdrop has to be centred there.
  const float w = static_cast<float>(map.mapSize.x) * map.mapCellUnit;
  const float h = static_cast<float>(map.mapSize.y) * map.mapCellUnit;
  // A map of 100 by 80 units gives a radius of 62, with views 0 and 2 at a height of 34.1 and
  // views 1 and 3 at 19.84.
  const float radius = std::max(w, h) * 0.62f;
  for (int i = 0; i < 4; ++i) {
    GameObject* marker = GameObject::Create("TourView" + std::to_string(i));
    float angle = 45.0f + 90.0f * static_cast<float>(i);
    float height = i % 2 == 0 ? radius * 0.55f : radius * 0.32f;
    // The yaw swings a point straight behind the origin to 45, 135, 225 and 315 degrees. The
    // height is added after the turn, so the ground distance stays equal to the radius.
    Vec3 at = Quat::Euler(0, angle, 0) * Vec3(0, 0, -radius) + Vec3(0, height, 0);
    marker->transform.SetPosition(at);
    marker->transform.SetRotation(Quat::LookRotation((Vec3(0, 0, 0) - at).Normalized()));
    auto* view = marker->AddComponent<CameraPosition>();
    view->stayingTime = 2.5f;
    view->switchMethodToNext = CameraSwitchMethod::Slerp;
    view->switchDuration = 6;
    view->nearClipPlane = 0.5f;
    rig.AddCameraPosition(view);
  }
}

/// What the menu screen is made of, for the two layouts.
struct MenuParts {
  // Plain pointers are enough here: the struct lives no longer than the build function, and no
  // callback keeps it.
  GameObject* title = nullptr;
  GameObject* purse = nullptr;
  std::vector<GameObject*> corner;  // music, sound, settings, information
  std::vector<GameObject*> chips;   // the four difficulties
  GameObject* start = nullptr;
  GameObject* tutorial = nullptr;
  GameObject* leaderboard = nullptr;
};

/// The game's name, large, on an ink pill.
GameObject* Title(const ScreenUi& ui) {
  GameObject* title = ui.Object("MenuTitle");
  TextLabel* name = CreateLocalizedText(&title->transform, "Title", "app.title", UiStyle::TITLE * 1.25f, UiStyle::GOLD,
                                        TextAnchor::MiddleCenter, {0, 0.03f, 0});
  // The label is made first because the pill is cut to its measured width, whatever the language:
  // 0.65 of margin at either end. Half the height as corner radius makes the ends round.
  float w = name->RenderedWidth() + 1.3f, h = 1.35f;
  UiPart("TitlePill", &title->transform, UiShapes::Panel(w, h, h / 2), UiShapes::Tinted("CounterPill", UiStyle::INK),
         {0, 0, 0.04f});
  // The stripe runs 0.2 wider than the text: a name 5 wide gives a pill of 6.3 and a stripe of
  // 5.2. A larger z lies further back, so the text at 0 is in front of the stripe at 0.03 and the
  // pill at 0.04.
  UiPart("TitleStripe", &title->transform, UiShapes::Panel(w - 1.1f, 0.07f, 0.035f),
         UiShapes::Tinted("TitleStripe", UiStyle::ACCENT), {0, -h / 2 + 0.2f, 0.03f});
  return title;
}

// Adds one row at the end of the column and places the objects in the order of the list, with the
// same scale and gap for the whole row.
ui::LinearLayout* RowIn(const ScreenUi& ui, ui::LinearLayout* column, const std::vector<GameObject*>& objects,
                        float scale = 1, float gap = ScreenUi::GAP) {
  // Each row as wide as its objects, centred in the column.
  ui::LinearLayout* row = ui.Row(column, H::center);
  row->layoutWidth = ui::LayoutSize::wrapContents;
  row->verticalAlign = V::center;
  for (GameObject* o : objects) {
    ui.Place(row, o, scale, gap);
  }
  return row;
}

// Runs once per orientation with the same parts, so one widget sits in both layouts and keeps its
// state when the screen turns. A widget left out of one branch would be missing from that
// orientation.
void LayOut(const ScreenUi& ui, const MenuParts& p, O o) {
  bool wide = o == O::Landscape;
  std::vector<GameObject*> top{p.purse};
  top.insert(top.end(), p.corner.begin(), p.corner.end());
  if (wide) {
    // The name at the top left, the purse and the switches at the top right; the dashboard
    // along the bottom: the difficulties over the tutorial, the start and the leaderboards.
    ui.Place(ui.Group(o, V::top, H::left), p.title)->horizontalAlign = H::left;
    // The purse over the round buttons, at the right: room for the name also on a 4:3 screen.
    ui::LinearLayout* right = ui.Group(o, V::top, H::right, LO::vertical);
    right->horizontalAlign = H::right;
    ui.Place(right, p.purse, 1, 6)->horizontalAlign = H::right;
    ui::LinearLayout* buttons = ui.Row(right, H::right);
    buttons->layoutWidth = ui::LayoutSize::wrapContents;
    for (GameObject* g : p.corner) {
      ui.Place(buttons, g, 1, 6);
    }
    ui::LinearLayout* dash = ui.Group(o, V::bottom, H::center, LO::vertical);
    RowIn(ui, dash, p.chips, 1, 6);
    RowIn(ui, dash, {p.tutorial, p.start, p.leaderboard}, 1, 14);
    return;
  }
  // Upright: the name, then the purse and the switches in a row under it; the difficulties two by
  // two over the start, the tutorial and the leaderboards along the bottom.
  ui::LinearLayout* head = ui.Group(o, V::top, H::center, LO::vertical);
  ui.Place(head, p.title);
  RowIn(ui, head, top, 1, 5);
  ui::LinearLayout* dash = ui.Group(o, V::bottom, H::center, LO::vertical);
  // Easy and Normal share the first row, Hard and Extreme the second.
  RowIn(ui, dash, {p.chips[0], p.chips[1]}, 1, 5);
  RowIn(ui, dash, {p.chips[2], p.chips[3]}, 1, 5);
  RowIn(ui, dash, {p.start}, 1, 12);
  RowIn(ui, dash, {p.tutorial, p.leaderboard}, 1, 8);
}

void BuildMainScene(Scene& scene) {
  // Must come before the instance is read below, since this scene can be the first one a run
  // opens.
  EnsurePersistentManagers();
  GameManager* game = GameManager::instance;

  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->SetFieldOfView(50);
  // The pose the camera keeps until the tour starts. From 120 up and pitched 35 degrees down, its
  // centre line meets the ground about 171 units ahead, at z = 11, close to the origin.
  cameraObject->transform.SetPosition({0, 120, -160});
  cameraObject->transform.SetEulerAngles({35, 0, 0});
  auto* rig = cameraObject->AddComponent<CameraPositionSwitcher>();
  rig->switchType = CameraPositionSwitcher::SwitchType::Automatic;
  rig->circulation = CameraPositionSwitcher::Circulation::On;
  GameObject* generator = CreateMapGenerator();

  ScreenUi ui("MainScreen");
  UiWiring wiring = GameUiWiring(game);
  GameObject* screen = ui.Screen();
  GameObject* managerObject = GameObject::Create("MainSceneManager");
  managerObject->AddComponent<ui::DialogBoxManager>();
  auto* manager = managerObject->AddComponent<MainSceneManager>();
  // Button callbacks and build steps capture this Ref instead of the raw pointer, so that one
  // arriving after the manager is gone does nothing.
  Ref<MainSceneManager> menu(manager);

  MenuParts parts;
  parts.title = Title(ui);
  // Room for six digits: the purse's pill is sized for its widest count.
  TextLabel* coins = CreateCounter(&screen->transform, "CoinPurse", UiIcon::Coin, "888,888");
  coins->SetText("0");
  // The counter returns its text label, but the layout has to move the pill with it, so the
  // label's parent is the part that is placed.
  parts.purse = coins->GetTransform().Parent()->GetGameObject();
  manager->coinsText = coins;

  // The switches of the menu's corner; the settings dialog has a pair of its own, kept alike.
  auto switchOf = [&](const char* name, UiIcon icon, bool music) {
    ui::ToggleButton* t = CreateIconToggle(&screen->transform, name, icon);
    // The loop that attaches the toggle callbacks further down tells music from sound by this
    // name, so "Music" must match there exactly.
    t->buttonName = name;
    parts.corner.push_back(t->GetGameObject());
    (music ? manager->musicToggles : manager->soundToggles).emplace_back(t);
    return t;
  };
  switchOf("Music", UiIcon::Music, true);
  switchOf("Sound", UiIcon::Sound, false);
  ui::Button* config = CreateIconButton(&screen->transform, "Config", UiIcon::Gear);
  config->callback = [menu] {
    if (menu) menu->ShowConfigDialog();
  };
  ui::Button* information = CreateIconButton(&screen->transform, "Information", UiIcon::Info);
  information->callback = [menu] {
    if (menu) menu->ShowInformationDialog();
  };
  // Added after the two switches, which fixes the order in the corner: music, sound, settings,
  // information.
  parts.corner.push_back(config->GetGameObject());
  parts.corner.push_back(information->GetGameObject());

  // The difficulties: lit chips in one radio group, each named after its difficulty.
  std::vector<std::string> words;
  // The words are gathered before any chip is made, because the chips share one width worked out
  // from the whole set.
  for (const char* name : DIFFICULTIES) {
    words.push_back(LocalizedTextNow(LocalizationManager::KeyOf("difficulty.", name)));
  }
  float chipWidth = DifficultyButtonWidth(words);
  auto* group = ui.Object("DifficultyChoice")->AddComponent<ui::RadioButtonGroup>();
  for (size_t i = 0; i < words.size(); ++i) {
    DifficultyLevelButton* chip = CreateDifficultyButton(&screen->transform, DIFFICULTIES[i], words[i], chipWidth);
    chip->radioButtonGroup = group;
    // Looks the manager up when asked rather than when built. Without one, Normal is the chip that
    // starts lit.
    chip->initialValue = [](const std::string& n) {
      return GameManager::instance ? GameManager::instance->GetRadioButtonInitialValue(n) : n == "Normal";
    };
    chip->radioCallBack = [menu](const std::string& n) {
      if (menu) menu->DifficultyLevelChanged(n);
    };
    // The same chip goes into two lists: one for the layouts here, one for the manager to work
    // with while the menu runs.
    parts.chips.push_back(chip->GetGameObject());
    manager->levelButtons.emplace_back(chip->GetGameObject());
  }

  EngineStartButton* start = CreateEngineStartButton(&screen->transform, "Start", LocalizedTextNow("menu.start"));
  start->callback = [menu] {
    if (menu) menu->StartEngine();
  };
  parts.start = start->GetGameObject();
  ui::Button* tutorial = CreateButton(
      &screen->transform, {"Tutorial", LocalizedTextNow("menu.tutorial"), ButtonLook::Secondary, true, UiIcon::Help});
  tutorial->callback = [menu] {
    if (menu) menu->GoToTutorial();
  };
  parts.tutorial = tutorial->GetGameObject();
  ui::Button* leaderboard = CreateButton(&screen->transform, {"LeaderBoard", LocalizedTextNow("menu.leaderboard"),
                                                              ButtonLook::Secondary, true, UiIcon::Trophy});
  leaderboard->callback = [menu] {
    if (menu) menu->ShowLeaderBoard();
  };
  parts.leaderboard = leaderboard->GetGameObject();

  for (O o : {O::Landscape, O::Portrait}) {
    LayOut(ui, parts, o);
  }
  // Comes after the menu's widgets have been created under the screen; the dialogs and service
  // screens made later are handed the wiring themselves.
  wiring.Wire(screen);
  ui.Layout()->Show(true);

  // Over the menu: its dialogs, the toast, the ad card, the banner and the leaderboards.
  MenuDialogs dialogs = CreateMenuDialogs(ui, wiring);
  // The dialog's switches join the manager's lists before the loop below, so both pairs get the
  // same starting value and the same callbacks.
  manager->musicToggles.emplace_back(dialogs.music);
  manager->soundToggles.emplace_back(dialogs.sound);
  std::vector<ui::ToggleButton*> switches;
  for (const auto& t : manager->musicToggles)
    switches.push_back(t.Get());
  for (const auto& t : manager->soundToggles)
    switches.push_back(t.Get());
  for (ui::ToggleButton* t : switches) {
    bool music = t->buttonName == "Music";
    // Without a game manager a switch starts on.
    t->initialValue = [](const std::string& n) {
      return GameManager::instance ? GameManager::instance->GetToggleButtonInitialValue(n) : true;
    };
    Ref<ui::ToggleButton> self(t);
    // The new value is ignored and the switch itself is passed on, so the manager can tell which
    // of the paired switches was tapped.
    t->toggleCallBack = [menu, self, music](bool) {
      if (!menu || !self) return;
      if (music) {
        menu->MusicButtonClicked(*self);
      } else {
        menu->SoundButtonClicked(*self);
      }
    };
  }
  manager->languageChoice = dialogs.language;
  for (ui::RadioButton* language : dialogs.languageButtons) {
    // A language button is lit when its code equals the current language; with no localization
    // manager none is.
    language->initialValue = [](const std::string& code) {
      return LocalizationManager::instance && LocalizationManager::instance->Language() == code;
    };
    language->radioCallBack = [menu](const std::string& code) {
      if (menu) menu->LanguageChanged(code);
    };
  }
  CreateServiceScreens(ui, wiring);
  SceneChanger* fade = CreateSceneFade(*ui.UiCamera());

  // The build steps reach the map's name and the generator through the manager, so these fields
  // must be filled before the steps run.
  manager->mainSceneMap = MAIN_SCENE_MAP;
  manager->sceneChanger = fade;
  manager->layoutHost = ui.Host();
  manager->mapGenerator = generator->GetComponent<LevelMapGenerator>();
  // The backdrop's tour starts once the player sees the menu.
  Ref<CameraPositionSwitcher> tour(rig);
  // The tour has views only if the map was built. If not, the list is empty and the camera stays
  // in its opening pose.
  manager->MenuShown.Subscribe(rig, [tour] {
    if (tour && !tour->camPositions.empty()) tour->StartSwitcher();
  });
  // A scripted player (--input) makes the menu's choices itself; the bot plays only the levels.
  if (LaunchOptions::Has("autoplay") && !LaunchOptions::Has("input")) {
    auto* bot = managerObject->AddComponent<MainMenuAutoPlayer>();
    bot->menu = manager;
    bot->startButton = start;
  }
  Engine::Current().SetSummaryValue("map", MAIN_SCENE_MAP);

  // The heavy part, a slice per frame behind the loading screen: music, the map file, the map's
  // rows, the desert round it (weighed by what each costs).
  struct Build {
    // Filled by the second step and read by the third. It stays null when no loader is found, and
    // the third step then does nothing. Shared ownership keeps it alive between frames for both
    // steps.
    std::shared_ptr<LevelMapConfig> config;
  };
  auto build = std::make_shared<Build>();
  Ref<CameraPositionSwitcher> rigRef(rig);
  scene.AddBuildStep(1, [menu] {
    if (menu) menu->backgroundMusic = SoundLibrary::Get("menu_music");
  });
  scene.AddBuildStep(1, [menu, build] {
    LevelMapGenerator* maps = menu ? menu->mapGenerator.Get() : nullptr;
    // The loader sits on the same object as the generator.
    LevelMapLoader* loader = maps ? maps->GetGameObject()->GetComponent<LevelMapLoader>() : nullptr;
    if (loader) build->config = std::make_shared<LevelMapConfig>(loader->LoadLevelMap(menu->mainSceneMap));
  });
  // The weights 1, 1, 5 and 1 add up to 8, so this step stands for five eighths of the weight
  // queued here.
  scene.AddBuildStep(5, [menu, build] {
    if (!menu || !menu->mapGenerator || !build->config || !Scene::Building()) return;
    // The last step picks the map up from backdrop; without it that step returns early and there
    // is no desert, turning sun or tour.
    menu->backdrop = menu->mapGenerator->GenerateLevelMapInSteps(build->config, *Scene::Building(), 1);
  });
  Ref<Camera> cameraRef(camera);
  scene.AddBuildStep(1, [menu, cameraRef, rigRef] {
    LevelMap* map = menu ? menu->backdrop.Get() : nullptr;
    if (!map || !cameraRef) return;
    GameObject* desert = DesertEnvironment::Create(*map);
    // Runs after the desert has been created, so its objects are already in the scene.
    if (Scene* building = Scene::Building()) LookVariation::ApplyIn(*building);
    DesertEnvironment::SetUpWorldCamera(*cameraRef);
    // The sun is found by its name directly under the desert. At 2 degrees a second it takes 180
    // seconds to go round once.
    if (Transform* sun = desert->transform.Find("Sun")) {
      auto* turn = sun->GetGameObject()->AddComponent<DirectionalLightRotater>();
      turn->rotationSpeed = SUN_TURN_SPEED;
      turn->isRotating = true;
    }
    // The views can be placed no earlier than this step, because their distance depends on the
    // size of the finished map.
    if (CameraPositionSwitcher* r = rigRef.Get()) PlaceTour(*map, *r);
  });
}

}  // namespace

// Registering builds nothing yet; the engine calls the builder with the scene it is to fill.
void RegisterMainScene(Engine& engine) {
  engine.RegisterScene("Main", [](Scene& scene) { BuildMainScene(scene); });
}

}  // namespace mr
