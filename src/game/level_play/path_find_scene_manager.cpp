/*
 * Runs a chase that needs no player: Start builds the map, then the player's car, then the police
 * cars with one plan line each, and StartChase sets them all moving. A press of the pointer sends
 * the same cars through ReplaceCars to new cells and back into StartChase, so nothing is created
 * twice. LateUpdate redraws the plans from the paths the police cars hold at that moment. The two
 * counters go to the run's summary whenever a chase starts or the player is caught.
 */
#include "game/level_play/path_find_scene_manager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/render/line_renderer.h"
#include "game/cars/player_car_controller.h"
#include "game/chase/police_car_controller.h"
#include "game/map/level_map.h"
#include "game/map/level_map_cell.h"
#include "game/map/level_map_generator.h"

namespace mr {
namespace {

/// The plan colours of the police cars, by number (only forecasting cars have plans).
const Color PLAN_COLORS[] = {Color(1.0f, 0.25f, 0.2f, 0.85f), Color(0.2f, 0.45f, 1.0f, 0.85f),
                             Color(0.97f, 0.97f, 0.97f, 0.85f)};
constexpr float PLAN_HEIGHT = 0.12f;

// The inside test comes first, so cells off the map are never looked up; a cell with no entry
// counts as no road.
bool IsRoad(const LevelMap& map, Vec2i c) {
  return map.IsInside(c) && map.GetMapCell(c) && map.GetMapCell(c)->BlockType() == MapBlockType::Road;
}

}  // namespace

Vec2i PathFindSceneManager::FindRoadCellAround(const LevelMap& levelMap, Vec2i drawn) {
  if (IsRoad(levelMap, drawn)) return drawn;
  // Squares as large as the map cover it from any cell on it.
  int largest = std::max(levelMap.mapSize.x, levelMap.mapSize.y);
  // Each pass scans the whole square again, inner cells included, and takes the first road in row
  // order, not the nearest. From (5,5) with roads at (3,3) and (7,5), the square of c = 2 returns
  // (3,3), although (7,5) is closer.
  for (int c = 1; c <= largest; ++c) {
    for (int y = drawn.y - c; y < drawn.y + c + 1; ++y) {
      for (int x = drawn.x - c; x < drawn.x + c + 1; ++x) {
        if (IsRoad(levelMap, {x, y})) return {x, y};
      }
    }
  }
  throw Error("no road cell.");
}

Vec2i PathFindSceneManager::GetRandomRoadCell(const LevelMap& levelMap) {
  // The upper bound is exclusive, as the index draw in GetRandomDirection relies on: a map 20 wide
  // gives x from 3 to 16, and 16 is three cells from the last column, 19.
  int x = Random::Range(EDGE_MARGIN, levelMap.mapSize.x - EDGE_MARGIN);
  int y = Random::Range(EDGE_MARGIN, levelMap.mapSize.y - EDGE_MARGIN);
  return FindRoadCellAround(levelMap, {x, y});
}

Vec3 PathFindSceneManager::GetRandomDirection(const LevelMap& levelMap, Vec2i cell) {
  std::vector<Vec3> directions = levelMap.GetPossibleMoveDirections(cell);
  if (directions.empty()) throw Error("no possible directions");
  return directions[static_cast<size_t>(Random::Range(0, static_cast<int>(directions.size())))];
}

void PathFindSceneManager::Start() {
  // The map comes first, because the random cells and directions of the police cars below are read
  // from it.
  levelMap = mapGenerator->GenerateLevelMap(MAP_FILE);

  GameObject* player = Instantiate(playerCarTemplate);
  playerCar = player->GetComponent<PlayerCarController>();
  if (!playerCar) throw Error("the player car template has no PlayerCarController.");
  playerCar->SetStartValues(this, Vec3::Forward(), PLAYER_START);
  playerCar->maxSpeed = playerSpeed;
  // Turning at random at every crossing, the car leads the police all over the map.
  playerCar->autoDrivingMode = true;

  std::vector<PoliceCarController*> cars;
  for (int n = 0; n < POLICE_CAR_COUNT; ++n) {
    auto* car = Instantiate(policeCarTemplate)->GetComponent<PoliceCarController>();
    if (!car) throw Error("the police car template has no PoliceCarController.");
    Vec2i cell = GetRandomRoadCell(*levelMap);
    car->SetStartValues(n, this, GetRandomDirection(*levelMap, cell), cell);
    car->chasingType = policeChasingTypes[n];
    car->maxSpeed = playerSpeed + policeSpeedOffsets[n];
    // All police cars share the start speed of the slowest: with the defaults 4.0 - 0.6 = 3.4,
    // while their top speeds are 3.7, 3.5 and 3.4.
    car->startSpeed = playerSpeed + *std::min_element(policeSpeedOffsets, policeSpeedOffsets + POLICE_CAR_COUNT);
    cars.push_back(car);
    policeCars.push_back(car);

    GameObject* line = GameObject::Create("PlanLine" + std::to_string(n));
    auto* renderer = line->AddComponent<LineRenderer>();
    renderer->SetWidth(0.35f);
    renderer->SetColor(PLAN_COLORS[n % 3]);
    // Pushed in step with policeCars, since LateUpdate pairs a line with its car by index.
    planLines.push_back(renderer);
  }
  // A second loop, because the list is complete only once every car exists; handed over earlier,
  // it would lack the later cars.
  for (PoliceCarController* car : cars)
    car->SetPoliceCars(cars);
  if (onLevelBuilt) onLevelBuilt(*this);
  StartChase();
}

void PathFindSceneManager::StartChase() {
  playerCar->throttle = 1;
  for (const Ref<PoliceCarController>& car : policeCars) {
    if (car) car->throttle = 1;
  }
  // Raised for every new chase, so listeners hear it again after each replacement and not just
  // once per scene.
  if (LevelStarted.HasListeners()) LevelStarted.Invoke();
  ReportSummary();
}

void PathFindSceneManager::ReplaceCars() {
  Vec2i playerCell = GetRandomRoadCell(*levelMap);
  // The cars are moved, not created anew, so the player, the police list and the plan lines stay
  // paired as Start left them.
  playerCar->ResetStartPosition(GetRandomDirection(*levelMap, playerCell), playerCell);
  for (const Ref<PoliceCarController>& car : policeCars) {
    if (!car) continue;
    Vec2i cell = GetRandomRoadCell(*levelMap);
    car->ResetStartPosition(GetRandomDirection(*levelMap, cell), cell);
  }
  ++replacements;
  StartChase();
}

void PathFindSceneManager::Update() {
  if (Input::GetPointerDown()) ReplaceCars();
}

void PathFindSceneManager::LateUpdate() {
  for (size_t i = 0; i < planLines.size() && i < policeCars.size(); ++i) {
    LineRenderer* line = planLines[i].Get();
    const PoliceCarController* car = policeCars[i].Get();
    if (!line) continue;
    std::vector<Vec3> points;
    // Without a plan to show, points stays empty and is still handed to the line below, so a path
    // from an earlier frame does not stay on the road.
    if (showPlans && car && car->isChasingOn && car->chasingPath) {
      // The line begins at the car itself, not at a cell's centre, so its near end moves with the
      // car between way points.
      points.push_back(car->GetTransform().Position() + Vec3(0, PLAN_HEIGHT, 0));
      for (const WayPoint& w : car->chasingPath->wayPointList) {
        points.push_back(levelMap->GetMapCellPosition(w.mapCoords) + Vec3(0, PLAN_HEIGHT, 0));
      }
    }
    line->SetPositions(std::move(points));
  }
}

void PathFindSceneManager::CatchPlayer() {
  // Counted before the base class handles the catch, so any summary written from here on has the
  // new number.
  ++catches;
  Log::Info("PathFind: the police caught the player; tap to put the cars on new cells");
  LevelSceneManager::CatchPlayer();
  ReportSummary();
}

void PathFindSceneManager::LeftTurnClicked() { playerCar->TurnLeft(); }

void PathFindSceneManager::RightTurnClicked() { playerCar->TurnRight(); }

void PathFindSceneManager::ReportSummary() {
  Engine::Current().SetSummaryValue("caught", std::to_string(catches));
  Engine::Current().SetSummaryValue("replacements", std::to_string(replacements));
}

}  // namespace mr
