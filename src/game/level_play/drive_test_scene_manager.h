// The scene manager of the developer scene "DriveTest": one generated map and the player car of
// the difficulty's handling (easy for Easy and Normal, hard for Hard and Extreme) on a start
// point. The Left and Right arrow keys tap the turn buttons, which the car enables as it asks;
// the level starts after a short moment, as in the level scene. It counts the turns the car
// reports by rating and whether the player was caught, for the run's summary.
#pragma once

#include <functional>
#include <string>

#include "game/level_data/game_difficulty.h"
#include "game/level_play/hard_car_auto_turn.h"
#include "game/level_play/level_scene_manager.h"
#include "game/level_play/turn_quality_tally.h"

namespace mr {

class DriveTestSceneManager : public LevelSceneManager {
 public:
  /// The map file (of the data folder) to drive on.
  std::string mapFile = "DesertMap_01.csv";
  GameDifficulty difficulty = GameDifficulty::Easy;
  /// Seconds from the scene's start to full throttle (where the level scene's fade-in ends).
  float throttleDelay = 0.5f;
  /// Tap a turn button by itself: the easy car in every turn zone, the hard car at every
  /// crossing at its ideal distance and when stuck (for screenshots and scripted runs).
  bool autoTurn = false;
  /// How --autoturn taps the hard-handling car.
  HardCarAutoTurn hardAutoTurn;

  /// Called once the map is built and the car placed (the scene adds looks and aims its camera).
  std::function<void(DriveTestSceneManager&)> onLevelBuilt;

  /// Turns the car reported (requested turns only).
  int turnCount = 0;
  /// The same turns by rating.
  TurnQualityTally turnQualities;

  void Start() override;
  void Update() override;

  void LeftTurnClicked() override;
  void RightTurnClicked() override;
  void CatchPlayer() override;
  void ObtainGold(GameObject* goldObject) override;
  void ObtainBanana(GameObject* bananaObject) override;
  void ObtainCoin(GameObject* coinObject) override;
  void ObtainDiamond(GameObject* diaObject) override;
  void Turned(MapBlock* mapBlock, TurnQuality turnQuality) override;
  void GotKey(GameObject* keyObject) override;
  void PassedEndPoint() override;

  /// Whether the map was built and the car placed.
  bool IsReady() const { return ready; }

 private:
  void ReportSummary();
  void AutoTurn();

  bool ready = false;
  bool throttleGiven = false;
  float sceneTime = 0;
  bool reportedCaught = false;
};

}  // namespace mr
