// The base of every playable scene's manager: what a level holds at run time (the map, the player
// car, the police cars, the items, the start countdown) and the set-up work the level scenes
// share: choosing a map file, placing the police behind the player, laying out the key and the
// score items on free road cells, placing the end point once the key is taken, pausing and
// resuming every car, sizing the mini map and preparing the screen layouts. It answers the
// cars' questions about the player from its player car; each concrete scene decides what the
// cars' and buttons' reports do.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/prefab.h"
#include "game/level/level_scene_contract.h"
#include "game/map/item_type.h"
#include "game/ui/screen_orientation.h"

namespace mr {

class Camera;
class CameraPosition;
class CameraPositionSwitcher;
class CarController;
class Item;
class LevelMapCell;
class LevelMapGenerator;
class PlayerCarController;
class PoliceCarController;

namespace ui {
class CameraSetting;
class DialogBox;
class DialogBoxManager;
class LayoutObject;
class ScreenLayout;
class ScreenLayoutHost;
}  // namespace ui

/// The mini map's size, as shares of the screen's side (the layout's fixed percent sizes).
struct MiniMapSize {
  float width = 0;
  float height = 0;
};

class LevelSceneManager : public LevelSceneContract {
 public:
  /// The share of the map's size the far-cell search starts with, and its step down.
  static constexpr float FAR_CELL_START_PERCENT = 0.4f;
  static constexpr float FAR_CELL_PERCENT_STEP = 0.1f;
  /// Score items stand farther than this (Manhattan) from the player's start.
  static constexpr int SCORE_ITEM_MIN_DISTANCE = 4;

  /// Map files this scene may play.
  std::vector<std::string> mapFiles;
  Ref<LevelMapGenerator> mapGenerator;
  /// Parent of every laid-out item.
  Ref<GameObject> itemHolder;
  /// Every laid-out item, end point included.
  std::vector<Ref<Item>> itemList;
  Prefab carTemplate_Easy;
  Prefab carTemplate_Hard;
  Ref<PlayerCarController> playerCar;
  Prefab policeCarTemplate;
  /// Index = police car number.
  std::vector<Ref<PoliceCarController>> policeCars;
  /// Seconds of the start countdown.
  float levelStartSec = 3;
  /// Seconds left of it.
  float currStartSec = 0;
  /// The cars are paused by the scene.
  bool isPaused = false;

  Vec2i GetPlayerMapCoordinates() const override;
  TurnAnimInfo GetPlayerTurnAnimInfo() const override;
  bool DidPlayerCarFirstTurn() const override;
  bool IsPlayerCaught() const override;
  CarController* GetPlayer() const;
  void AddItem(Item* item);

  // Set-up ---------------------------------------------------------------------------------
  /// An entry of mapFiles drawn at random; mr::Error when the list is empty.
  std::string GetRandomMapFile() const;
  /// Creates the level's police cars behind startCoords (the player's start and heading).
  void SpawnPoliceCars(const LevelConfig& config, const Vec3& direction, Vec2i startCoords);
  /// Calls visit for every police car still there, in number order.
  void ForEachPoliceCar(const std::function<void(PoliceCarController&)>& visit) const;
  /// Stops every police car listening to the scene and destroys it (a level restarting).
  void DestroyPoliceCars();
  /// The level's sound switch: stored at once, the police sirens follow it.
  void SwitchSoundEffects(bool on);
  /// The level's music switch: stored at once; switched on, music starts again.
  void SwitchMusic(bool on, const AudioClipPtr& music);
  /// The key on a far free cell, then the level's diamonds, gold bars, coins and bananas on free
  /// road cells more than SCORE_ITEM_MIN_DISTANCE from the player; when the cells run out, the
  /// layout stops with a log line and the level is played with fewer items. mr::Error when a
  /// template is missing or no road cell is free for the key.
  virtual void LayoutItems(LevelMapGenerator& generator, const LevelConfig& config);
  /// The end point on a far free cell, measured from where the player is now.
  void LayoutEndPoint(LevelMapGenerator& generator);
  /// Destroys the item holder with every item and empties itemList.
  void ClearItems();
  /// The player, a police car or an item stands on coords.
  bool IsThereAnything(Vec2i coords) const;
  /// A free road cell far from the player: farther than 40 % of the map's size on both axes,
  /// then 30 %, 20 %, ... until the share admits every road cell. mr::Error naming `what` when
  /// even then none is free (a map the layout cannot use).
  LevelMapCell* FindFarFreeCell(const std::string& what) const;

  // Play -----------------------------------------------------------------------------------
  /// One step of the start countdown (called each frame while it runs): at 0 the level starts
  /// (LevelStarted) and its play time begins.
  void UpdateLevelStartSec();
  /// isPaused, then the player car and every police car paused (resumed in the same order).
  void PauseCars();
  void ResumeCars();

  // Screen ---------------------------------------------------------------------------------
  /// The mini map's layout size for a map of mapSize cells: its height grows with the rows up to
  /// 0.65, its width keeps the map's shape.
  static MiniMapSize GetMiniMapSize(Vec2i mapSize);
  /// Prepares every screen layout of the scene for the orientation and the UI camera's setting,
  /// applies it, and returns them.
  std::vector<ui::ScreenLayout*> PrepareLayouts(ui::SCREEN_ORIENTATION screenOrientation,
                                                const std::shared_ptr<ui::CameraSetting>& uiCameraSetting);

 protected:
  /// The camera setting of the camera tagged "UICamera" (none without one), for screens laid out
  /// without a layout host.
  static std::shared_ptr<ui::CameraSetting> UiCameraSettingFromTag();
  /// The scene's dialog manager (this object's when the scene set none), whose shown and hidden
  /// dialogs reach the two handlers; a level scene cannot run without one.
  ui::DialogBoxManager& ListenToDialogs(Ref<ui::DialogBoxManager>& dialogManager, const std::string& sceneName,
                                        std::function<void(ui::DialogBox*)> shown,
                                        std::function<void(ui::DialogBox*, const std::string&)> hidden);
  /// Sizes the mini map's camera and its places in the screen trees for the map, then prepares
  /// every screen layout through layoutHost (or, without one, once with uiCameraSetting) and
  /// keeps them in screenLayouts.
  void PrepareLevelScreens(Ref<Camera>& miniMapCamera, const std::vector<Ref<ui::LayoutObject>>& miniMapObjects,
                           ui::ScreenLayoutHost* layoutHost, std::shared_ptr<ui::CameraSetting>& uiCameraSetting,
                           ui::SCREEN_ORIENTATION& screenOrientation,
                           std::vector<Ref<ui::ScreenLayout>>& screenLayouts);
  /// The opening tour's markers: the player car's own ones, then the chase views that follow
  /// it, the one looking the way it starts first (the tour ends at whichever comes first).
  void PlacePlayerCameraPositions(CameraPositionSwitcher& rig, CameraPosition* forward, CameraPosition* backward,
                                  const Vec3& startDirection);
  /// A copy of the named template under itemHolder on cell, marked as an item of type.
  Item* PlaceItem(LevelMapGenerator& generator, const std::string& templateName, ItemType type,
                  const LevelMapCell& cell);
};

}  // namespace mr
