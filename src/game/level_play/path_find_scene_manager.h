// The developer scene for watching the chase on a generated map: the player's car and three
// police cars on "DesertMap_01.csv". The player's car drives by itself and turns at random at
// every crossing; the police really chase it (one behind, two forecasting, their plans drawn on
// the road). Every tap or click puts all four cars on new random road cells and starts over.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/prefab.h"
#include "game/level_data/chasing_type.h"
#include "game/level_play/level_scene_manager.h"
#include "game/map/vec2i.h"

namespace mr {

class LineRenderer;

class PathFindSceneManager : public LevelSceneManager {
 public:
  static constexpr const char* MAP_FILE = "DesertMap_01.csv";
  static constexpr int POLICE_CAR_COUNT = 3;
  /// Where the player's car starts, heading Forward.
  static constexpr Vec2i PLAYER_START{9, 5};
  /// Cells kept clear of the map's edge when a cell is drawn.
  static constexpr int EDGE_MARGIN = 3;

  Prefab playerCarTemplate;
  /// The chase kind and speed offset (to the player's speed) of each police car.
  ChasingType policeChasingTypes[POLICE_CAR_COUNT] = {ChasingType::BehindChasing, ChasingType::ForecastChasing,
                                                      ChasingType::ForecastChasing};
  float policeSpeedOffsets[POLICE_CAR_COUNT] = {-0.3f, -0.5f, -0.6f};
  float playerSpeed = 4.0f;
  /// Draws each forecasting car's plan on the road.
  bool showPlans = true;
  /// Called once the map is built and the cars placed (the scene adds looks).
  std::function<void(PathFindSceneManager&)> onLevelBuilt;
  /// Times the cars were put on new cells, and catches, for the run's summary.
  int replacements = 0;
  int catches = 0;

  /// A road cell drawn at random: a cell at least EDGE_MARGIN from every edge, or, when that is
  /// not a road, the first road cell of the squares of growing size around it. mr::Error "no
  /// road cell." when the map has none.
  static Vec2i GetRandomRoadCell(const LevelMap& levelMap);
  /// The first road cell of the squares of growing size around drawn, row by row from the top
  /// left of each square; cells off the map are skipped.
  static Vec2i FindRoadCellAround(const LevelMap& levelMap, Vec2i drawn);
  /// One of the cell's open directions, drawn at random; "no possible directions" when none.
  static Vec3 GetRandomDirection(const LevelMap& levelMap, Vec2i cell);

  /// Puts the player's car and every police car on new random road cells and starts the chase
  /// again.
  void ReplaceCars();

  void Start() override;
  void Update() override;
  void LateUpdate() override;

  void CatchPlayer() override;
  void LeftTurnClicked() override;
  void RightTurnClicked() override;
  void ObtainGold(GameObject*) override {}
  void ObtainBanana(GameObject*) override {}
  void ObtainCoin(GameObject*) override {}
  void ObtainDiamond(GameObject*) override {}
  void Turned(MapBlock*, TurnQuality) override {}
  void GotKey(GameObject*) override {}
  void PassedEndPoint() override {}

 private:
  void StartChase();
  void ReportSummary();

  std::vector<Ref<LineRenderer>> planLines;
};

}  // namespace mr
