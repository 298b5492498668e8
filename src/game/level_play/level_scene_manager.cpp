/*
 * Holds the set-up and play steps that level scenes share, working on the map, the player car, the
 * police cars and the item list. Placing anything follows one path: a list of distant cells is
 * drawn from at random, IsThereAnything rejects taken cells, and PlaceItem instantiates the
 * template and records it in itemList, which makes that cell taken for the next draw. The map and
 * the player car must therefore be in place before items are laid out, and police cars are avoided
 * only if they have been spawned by then. Pausing, resuming and the siren switch reach the police
 * through ForEachPoliceCar.
 */
#include "game/level_play/level_scene_manager.h"

#include <algorithm>
#include <sstream>

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "game/cars/player_car_controller.h"
#include "game/chase/police_car_controller.h"
#include "game/core/game_manager.h"
#include "game/core/sound_manager.h"
#include "game/level/item.h"
#include "game/level_data/level_config.h"
#include "game/level_play/camera_position.h"
#include "game/level_play/camera_position_switcher.h"
#include "game/level_play/police_car_spawner.h"
#include "game/map/grid_direction.h"
#include "game/map/level_map.h"
#include "game/map/level_map_cell.h"
#include "game/map/level_map_generator.h"
#include "game/ui/camera_setting.h"
#include "game/ui/dialog_box_manager.h"
#include "game/ui/layout_object.h"
#include "game/ui/screen_layout.h"
#include "game/ui/screen_layout_host.h"

namespace mr {
namespace {

/// The share as the log line writes it: 0.3, 0.2, 1.49012e-08, -0.1.
std::string ShareText(float share) {
  // Stream output drops trailing zeros, where std::to_string would write 0.300000 and show the
  // tiny remainder as 0.000000.
  std::ostringstream text;
  text << share;
  return text.str();
}

/// The kinds of score item in the order they are laid out, with the word of the log line.
struct ScoreItemKind {
  // Key of the template in the map generator's templateDictionary; PlaceItem throws when it is
  // absent.
  const char* templateName;
  ItemType type;
  const char* logWord;
  // Which LevelConfig getter tells how many to lay out, so one loop can serve every kind.
  int (LevelConfig::*count)() const;
};

// The order is also a priority: when free cells run out, the kinds further down are the ones that
// go short.
const ScoreItemKind SCORE_ITEM_KINDS[] = {
    {"Diamond", ItemType::Diamond, "DIAMONDS", &LevelConfig::layoutDiamonds},
    {"Gold", ItemType::Gold, "GOLD", &LevelConfig::layoutGolds},
    {"Coin", ItemType::Coin, "COINS", &LevelConfig::layoutCoins},
    {"Banana", ItemType::Banana, "BANANA", &LevelConfig::layoutBananas},
};

}  // namespace

// The player queries that go through playerCar need it to be set; GetPlayer hands out the bare
// pointer, so its callers can test for null.
Vec2i LevelSceneManager::GetPlayerMapCoordinates() const { return playerCar->GetMapCoordinates(); }

TurnAnimInfo LevelSceneManager::GetPlayerTurnAnimInfo() const { return playerCar->GetTurnAnimInfo(); }

CarController* LevelSceneManager::GetPlayer() const { return playerCar.Get(); }

bool LevelSceneManager::DidPlayerCarFirstTurn() const { return playerCar->didFirstTurn; }

bool LevelSceneManager::IsPlayerCaught() const { return playerCar->isCaught; }

void LevelSceneManager::AddItem(Item* item) { itemList.emplace_back(item); }

// Set-up ---------------------------------------------------------------------------------------

std::string LevelSceneManager::GetRandomMapFile() const {
  if (mapFiles.empty()) throw Error(Name() + " has no map files to play.");
  return mapFiles[static_cast<size_t>(Random::Range(0, static_cast<int>(mapFiles.size())))];
}

void LevelSceneManager::SpawnPoliceCars(const LevelConfig& config, const Vec3& direction, Vec2i startCoords) {
  PoliceCarSpawner::SpawnPoliceCars(*this, config, direction, startCoords);
}

// Entries whose car is gone are skipped. The visitor must not add to or remove from policeCars,
// since the loop is walking that vector.
void LevelSceneManager::ForEachPoliceCar(const std::function<void(PoliceCarController&)>& visit) const {
  for (const Ref<PoliceCarController>& ref : policeCars) {
    if (PoliceCarController* car = ref.Get()) visit(*car);
  }
}

void LevelSceneManager::DestroyPoliceCars() {
  ForEachPoliceCar([](PoliceCarController& car) {
    car.ClearActionEvent();
    Destroy(car.GetGameObject());
  });
  // Emptied only after the loop, which still iterates over the list.
  policeCars.clear();
}

// Cars count where they are now, items at the cell they were laid on. An item that still exists
// holds its cell even if its object is switched off, as only the reference is tested here.
bool LevelSceneManager::IsThereAnything(Vec2i coords) const {
  if (const PlayerCarController* car = playerCar.Get(); car && car->GetMapCoordinates() == coords) return true;
  for (const Ref<PoliceCarController>& ref : policeCars) {
    if (const PoliceCarController* car = ref.Get(); car && car->GetMapCoordinates() == coords) return true;
  }
  for (const Ref<Item>& ref : itemList) {
    if (const Item* item = ref.Get(); item && item->mapCoords == coords) return true;
  }
  return false;
}

LevelMapCell* LevelSceneManager::FindFarFreeCell(const std::string& what) const {
  const LevelMap* map = levelMap.Get();
  if (!map) throw Error(Name() + " has no map to place the " + what + " on.");
  const Vec2i from = GetPlayerMapCoordinates();
  // The loop has no end condition of its own: it leaves by returning a cell or by the throw below.
  // Repeated float subtraction gives 0.4, 0.3, 0.2, 0.1, about 1.5e-08 and then -0.1, so there are
  // at most six rounds.
  for (float share = FAR_CELL_START_PERCENT;; share -= FAR_CELL_PERCENT_STEP) {
    std::vector<LevelMapCell*> cells = map->GetDistantCellList(from, share);
    if (cells.empty()) {
      Log::Info(" THERE IS NO DISTANT CELL. DIST[" + ShareText(share) + "]");
    }
    // Draws without putting back: a taken cell is removed from this round's list, so each cell is
    // tried at most once and the round must end.
    while (!cells.empty()) {
      size_t pick = static_cast<size_t>(Random::Range(0, static_cast<int>(cells.size())));
      LevelMapCell* cell = cells[pick];
      if (!IsThereAnything(cell->mapCoords)) return cell;
      cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    // Below zero the share admits every road cell: none of them is free.
    if (share < 0) {
      // Reached only after the negative share's cells have all been tried, so the search never
      // gives up while a wider round is left.
      throw Error("LAYOUT ERROR: no free road cell for the " + what + " on the map (" +
                  std::to_string(map->roadCellList.size()) + " road cells, every one taken).");
    }
  }
}

void LevelSceneManager::PlacePlayerCameraPositions(CameraPositionSwitcher& rig, CameraPosition* forward,
                                                   CameraPosition* backward, const Vec3& startDirection) {
  if (PlayerCarController* car = playerCar.Get()) {
    rig.AddCameraPositions(car->GetGameObject()->GetComponentsInChildren<CameraPosition>());
    // The chase markers are not the car's own children, so they are told which object to follow.
    // Without a player car they are still added to the rig below, with their target unchanged.
    for (CameraPosition* marker : {forward, backward}) {
      if (marker) marker->offsetTarget = car->GetGameObject();
    }
  }
  // Compares grid direction indices rather than raw vectors. Only a start heading of Back puts the
  // backward view first; the sideways headings use the forward one first.
  bool backFirst = GridDirection::IndexOf(startDirection) == GridDirection::IndexOf(Vec3::Back());
  CameraPosition* first = backFirst ? backward : forward;
  CameraPosition* second = backFirst ? forward : backward;
  if (first) rig.AddCameraPosition(first);
  if (second) rig.AddCameraPosition(second);
}

void LevelSceneManager::PrepareLevelScreens(Ref<Camera>& miniMapCamera,
                                            const std::vector<Ref<ui::LayoutObject>>& miniMapObjects,
                                            ui::ScreenLayoutHost* layoutHost,
                                            std::shared_ptr<ui::CameraSetting>& uiCameraSetting,
                                            ui::SCREEN_ORIENTATION& screenOrientation,
                                            std::vector<Ref<ui::ScreenLayout>>& screenLayouts) {
  // The mini map: an orthographic view of the roads, shaped like the map.
  if (!miniMapCamera) {
    // The camera found is written back through the reference, so the caller keeps it and a later
    // call skips the search.
    if (GameObject* object = GameObject::FindWithTag("MiniMapCamera")) miniMapCamera = object->GetComponent<Camera>();
  }
  if (Camera* camera = miniMapCamera.Get()) {
    // Orthographic size is half the height in view, hence the 0.5; the added 1 leaves a margin of
    // one world unit above and below. A map height of 30 with a cell unit of 2 gives 31.
    camera->SetOrthographicSize(levelMap->GetMapHeight(false) * levelMap->mapCellUnit * 0.5f + 1);
    camera->SetAspect(static_cast<float>(levelMap->mapSize.x) / static_cast<float>(levelMap->mapSize.y));
  }
  MiniMapSize size = GetMiniMapSize(levelMap->mapSize);
  // These sizes have to be set before the layouts are prepared further down, so that the
  // preparation works with them.
  for (const Ref<ui::LayoutObject>& place : miniMapObjects) {
    if (ui::LayoutObject* leaf = place.Get()) {
      leaf->fixedWidth = size.width;
      leaf->fixedHeight = size.height;
    }
  }
  // Cleared first so that preparing the screens again does not list a layout twice.
  screenLayouts.clear();
  if (ui::ScreenLayoutHost* host = layoutHost) {
    // The host prepares its layouts before its setting and orientation are read; both are then
    // copied out to the caller. With neither a host nor a camera setting, screenLayouts stays
    // empty.
    host->PrepareLayouts();
    uiCameraSetting = host->Setting();
    screenOrientation = host->Orientation();
    for (ui::ScreenLayout* screen : FindObjectsOfType<ui::ScreenLayout>(true))
      screenLayouts.emplace_back(screen);
  } else if (uiCameraSetting) {
    for (ui::ScreenLayout* screen : PrepareLayouts(screenOrientation, uiCameraSetting)) {
      screenLayouts.emplace_back(screen);
    }
  }
}

Item* LevelSceneManager::PlaceItem(LevelMapGenerator& generator, const std::string& templateName, ItemType type,
                                   const LevelMapCell& cell) {
  auto found = generator.templateDictionary.find(templateName);
  if (found == generator.templateDictionary.end()) {
    throw Error("template not found in the map generator's dictionary: " + templateName);
  }
  // LayoutItems makes a holder beforehand; this covers an item placed when there is none, such as
  // after ClearItems.
  if (!itemHolder) {
    GameObject* holder = GameObject::Create("ItemHolder");
    holder->transform.SetPosition({0, 0, 0});
    itemHolder = holder;
  }
  GameObject* object = Instantiate(found->second, levelMap->GetMapCellPosition(cell.mapCoords), Quat::Identity(),
                                   &itemHolder->transform);
  auto* item = object->AddComponent<Item>();
  item->itemType = type;
  item->mapCoords = cell.mapCoords;
  // From here on IsThereAnything reports the cell as taken, which keeps later items off it.
  AddItem(item);
  return item;
}

void LevelSceneManager::LayoutItems(LevelMapGenerator& generator, const LevelConfig& config) {
  // Empties itemList at once, so items of an earlier layout no longer block cells for the new one.
  ClearItems();
  GameObject* holder = GameObject::Create("ItemHolder");
  holder->transform.SetPosition({0, 0, 0});
  itemHolder = holder;

  // The key goes first, while the far cells are not yet used up by score items.
  PlaceItem(generator, "Key", ItemType::Key, *FindFarFreeCell("key"));

  // Fetched once and shared by all the kinds. The argument is an int distance in cells, unlike the
  // float share of the map's size that FindFarFreeCell passes.
  std::vector<LevelMapCell*> cells = levelMap->GetDistantCellList(GetPlayerMapCoordinates(), SCORE_ITEM_MIN_DISTANCE);
  for (const ScoreItemKind& kind : SCORE_ITEM_KINDS) {
    for (int n = (config.*kind.count)(); n > 0; --n) {
      LevelMapCell* chosen = nullptr;
      while (!chosen && !cells.empty()) {
        size_t pick = static_cast<size_t>(Random::Range(0, static_cast<int>(cells.size())));
        if (!IsThereAnything(cells[pick]->mapCoords)) chosen = cells[pick];
        // The drawn cell leaves the list whether it was free or taken, so it is never drawn twice.
        // The list holds pointers, so chosen stays valid after the erase.
        cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(pick));
      }
      if (!chosen) {
        Log::Warning(std::string("------------------->>> WHILE LAYOUTING ") + kind.logWord +
                     " ROAD LIST COUNT MEET ZERO.");
        // Ends the whole layout, not just this kind. With 10 free cells and 2 diamonds, 3 gold
        // bars and 8 coins wanted, 5 coins are placed and no banana is tried.
        return;
      }
      PlaceItem(generator, kind.templateName, kind.type, *chosen);
    }
  }
}

void LevelSceneManager::LayoutEndPoint(LevelMapGenerator& generator) {
  // Items still in itemList keep their cells, so the end point cannot land on one of them.
  PlaceItem(generator, "EndPoint2x2", ItemType::EndPoint, *FindFarFreeCell("end point"));
}

void LevelSceneManager::ClearItems() {
  // Items are children of the holder and go with it. The reference is then reset so that PlaceItem
  // builds a new holder instead of using the destroyed one.
  if (GameObject* holder = itemHolder.Get()) Destroy(holder);
  itemHolder.Reset();
  itemList.clear();
}

// Play ------------------------------------------------------------------------------------------

void LevelSceneManager::UpdateLevelStartSec() {
  currStartSec -= Time::DeltaTime();
  // The frame that reaches or passes zero starts the level: 0.01 s left and a frame of 0.016 s
  // gives -0.006. The caller must stop calling after that, since a further call would invoke
  // LevelStarted again.
  if (currStartSec > 0) return;
  LevelStarted.Invoke();
  // Play time begins after the LevelStarted handlers have run, and only when the scene has a level
  // config.
  if (levelConfig) levelConfig->StartPlayingTime();
}

// The flag is not a counter: one ResumeCars clears it however many times PauseCars was called.
void LevelSceneManager::PauseCars() {
  isPaused = true;
  if (PlayerCarController* car = playerCar.Get()) car->Pause();
  ForEachPoliceCar([](PoliceCarController& car) { car.Pause(); });
}

void LevelSceneManager::ResumeCars() {
  isPaused = false;
  if (PlayerCarController* car = playerCar.Get()) car->Resume();
  ForEachPoliceCar([](PoliceCarController& car) { car.Resume(); });
}

// Screen ----------------------------------------------------------------------------------------

MiniMapSize LevelSceneManager::GetMiniMapSize(Vec2i mapSize) {
  const float rows = static_cast<float>(mapSize.y);
  // 30 rows give 0.45, and the cap takes over from 44 rows (0.66 becomes 0.65). The width follows
  // the capped height, so 20 x 30 cells give 0.3 x 0.45. The map needs at least one row, as the
  // width divides by it.
  const float height = std::min(rows * 0.45f / 30.0f, 0.65f);
  return {static_cast<float>(mapSize.x) / rows * height, height};
}

std::vector<ui::ScreenLayout*> LevelSceneManager::PrepareLayouts(
    ui::SCREEN_ORIENTATION screenOrientation, const std::shared_ptr<ui::CameraSetting>& uiCameraSetting) {
  std::vector<ui::ScreenLayout*> screens = FindObjectsOfType<ui::ScreenLayout>(true);
  for (ui::ScreenLayout* screen : screens) {
    // Each layout is prepared for the orientation and camera before the update applies it.
    screen->PrepareLayout(screenOrientation, uiCameraSetting);
    screen->UpdateLayout(screenOrientation);
  }
  return screens;
}

std::shared_ptr<ui::CameraSetting> LevelSceneManager::UiCameraSettingFromTag() {
  GameObject* uiCamera = GameObject::FindWithTag("UICamera");
  Camera* camera = uiCamera ? uiCamera->GetComponent<Camera>() : nullptr;
  // Null both when no object has the tag and when the tagged object has no Camera;
  // PrepareLevelScreens then prepares nothing unless it has a host.
  return camera ? ui::CameraSetting::Create(*camera) : nullptr;
}

ui::DialogBoxManager& LevelSceneManager::ListenToDialogs(
    Ref<ui::DialogBoxManager>& dialogManager, const std::string& sceneName, std::function<void(ui::DialogBox*)> shown,
    std::function<void(ui::DialogBox*, const std::string&)> hidden) {
  // Filled in through the reference, so the scene's own field holds the manager afterwards.
  if (!dialogManager) dialogManager = GetGameObject()->GetComponent<ui::DialogBoxManager>();
  ui::DialogBoxManager* dialogs = dialogManager.Get();
  if (!dialogs) throw Error(sceneName + ": " + Name() + " has no DialogBoxManager");
  dialogs->DialogShown.Subscribe(this, std::move(shown));
  dialogs->DialogHided.Subscribe(this, std::move(hidden));
  return *dialogs;
}

void LevelSceneManager::SwitchSoundEffects(bool on) {
  GameManager* game = GameManager::instance;
  // Without a game manager there is nowhere to store the setting, and the sirens are left as they
  // are.
  if (!game) return;
  game->gameSettings.soundEffectOn = on;
  game->SaveGameSettings();
  ForEachPoliceCar([on](PoliceCarController& car) {
    if (on) {
      car.PlaySiren();
    } else {
      car.StopSiren();
    }
  });
}

void LevelSceneManager::SwitchMusic(bool on, const AudioClipPtr& music) {
  GameManager* game = GameManager::instance;
  if (!game) return;
  // Read before the new value overwrites it, because music is started only on a change from off to
  // on.
  bool wasOn = game->gameSettings.musicOn;
  game->gameSettings.musicOn = on;
  game->SaveGameSettings();
  SoundManager* sound = SoundManager::instance;
  // The setting is already saved by now, so it is kept even when there is no sound manager to act
  // on it.
  if (!sound) return;
  if (on && !wasOn) {
    if (music) sound->PlayBackgroundMusic(music);
  } else {
    sound->StopBackgroundMusic();
  }
}

}  // namespace mr
