/*
 * Runs a bare drive on one generated map. Start builds the level's configuration and map, places a
 * car and marks the scene ready; until then Update does nothing. Update adds up scene time to
 * release the throttle, turns arrow keys into button taps and, with autoTurn, taps by itself. Taps
 * go to the turn buttons, while the click handlers are what steer the car. Turns and the catch are
 * kept in counters that ReportSummary hands to the engine, and pick-ups are merely logged.
 */
#include "game/level_play/drive_test_scene_manager.h"

#include <limits>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "game/cars/player_car_controller_easy.h"
#include "game/cars/player_car_controller_hard.h"
#include "game/level_data/level_config.h"
#include "game/level_data/level_difficulty.h"
#include "game/map/level_map.h"
#include "game/map/level_map_generator.h"
#include "game/map/map_block.h"
#include "game/map/turn_zone_controller.h"
#include "game/ui/turn_button.h"

namespace mr {
namespace {

// An automatic tap comes once the front end is this close to the zone's centre.
constexpr float AUTO_TURN_DISTANCE = 0.3f;

}  // namespace

void DriveTestSceneManager::Start() {
  // Written before anything can fail, so a run that ends on a bad map still has its summary
  // values, with 0 turns and not caught.
  ReportSummary();
  const LevelDifficulty& preset = LevelDifficulty::GetLevelDifficulty(difficulty);
  levelConfig = std::make_shared<LevelConfig>(preset, LevelDesign{}, 1, nullptr, 0, ScoreDesign::NewInstance(0), false);
  LevelMapGenerator* generator = mapGenerator.Get();
  if (!generator) throw Error("DriveTest: the scene has no map generator");
  try {
    levelMap = generator->GenerateLevelMap(mapFile);
  } catch (const std::exception& e) {
    Log::Error("DriveTest: cannot build the map " + mapFile + ": " + e.what());
    // Returning here leaves ready false, so Update stays idle in whatever frames still run before
    // the quit and never touches the missing map or car.
    Engine::Current().RequestQuit();
    return;
  }
  // A developer scene keeps every turn zone visible.
  TurnZoneController::turnZoneShowUpCount = std::numeric_limits<int>::min() / 2;

  bool hardHandling = difficulty == GameDifficulty::Hard || difficulty == GameDifficulty::Extreme;
  GameObject* car = Instantiate(hardHandling ? carTemplate_Hard : carTemplate_Easy);
  playerCar = car->GetComponent<PlayerCarController>();
  if (!playerCar) throw Error("DriveTest: the car template has no player car controller");
  playerCar->maxSpeed = levelConfig->playerCarSpeed();
  playerCar->turnDirectionPreset = preset.playerCarTurnDirectionPreset;
  playerCar->turnDirectionAnimPercent = preset.playerCarTurnDirectionAnimPercent;
  const StartPoint& start = levelMap->GetRandomStartPoint();
  playerCar->SetStartValues(this, start.direction, start.mapCoords);
  currStartSec = levelStartSec;
  // Set before the callback, so onLevelBuilt already sees IsReady() as true, with the map and car
  // in place.
  ready = true;
  if (onLevelBuilt) onLevelBuilt(*this);
  Log::Info("DriveTest: " + mapFile + " (" + GameDifficultyName(difficulty) + "), start " + start.mapCoords.ToString() +
            " heading " + Format::Vector(start.direction));
}

void DriveTestSceneManager::Update() {
  if (!ready) return;
  sceneTime += Time::DeltaTime();
  // throttleGiven makes this happen a single time; a throttle changed later, at a wall for
  // instance, is not pushed back to 1. With a delay of 0.5 and frames of 0.2 s the sums are 0.2,
  // 0.4 and 0.6, so the third frame releases the car.
  if (!throttleGiven && sceneTime >= throttleDelay) {
    playerCar->throttle = 1;
    throttleGiven = true;
  }
  // The start countdown waits for the throttle and begins in the same frame, running until
  // currStartSec is used up.
  if (throttleGiven && currStartSec > 0) UpdateLevelStartSec();

  if (Input::GetKeyDown(Key::Left)) {
    if (ui::TurnButton* button = leftTurnButton.Get()) button->OnTap();
  }
  if (Input::GetKeyDown(Key::Right)) {
    if (ui::TurnButton* button = rightTurnButton.Get()) button->OnTap();
  }
  if (autoTurn) AutoTurn();
  // Picks up a catch that shows only as the car's flag. reportedCaught keeps it from being
  // reported again in every following frame.
  if (playerCar->isCaught && !reportedCaught) {
    reportedCaught = true;
    ReportSummary();
  }
}

void DriveTestSceneManager::AutoTurn() {
  // The hard car is tapped by distance over several frames, which hardAutoTurn keeps track of; the
  // rest of this method is for the easy car.
  if (auto* hard = dynamic_cast<PlayerCarController_Hard*>(playerCar.Get())) {
    hardAutoTurn.Update(*hard, *this, Time::DeltaTime());
    return;
  }
  auto* car = dynamic_cast<PlayerCarController_Easy*>(playerCar.Get());
  if (!car || car->IsInAnimation()) return;
  bool left = IsLeftTurnButtonEnable();
  bool right = IsRightTurnButtonEnable();
  // The enabled buttons are the only sign used here that a side is open, so with both off there is
  // nothing to decide.
  if (!left && !right) return;
  // Standing at a wall, or near the zone's centre: take an open side.
  if (car->throttle > 0 && car->GetDistanceToTurnZone(car->movingDirection) > AUTO_TURN_DISTANCE) return;
  // The random draw matters only when both sides are open. With left alone the middle term is true
  // at once, and with right alone the whole expression is false.
  bool takeLeft = left && (!right || Random::Range(0, 2) == 0);
  ui::TurnButton* button = takeLeft ? leftTurnButton.Get() : rightTurnButton.Get();
  if (button) button->OnTap();
}

void DriveTestSceneManager::LeftTurnClicked() {
  if (PlayerCarController* car = playerCar.Get()) car->TurnLeft();
}

void DriveTestSceneManager::RightTurnClicked() {
  if (PlayerCarController* car = playerCar.Get()) car->TurnRight();
}

// Sets the flag itself, so Update does not report the same catch a second time.
void DriveTestSceneManager::CatchPlayer() {
  LevelSceneManager::CatchPlayer();
  reportedCaught = true;
  ReportSummary();
}

void DriveTestSceneManager::ObtainGold(GameObject* goldObject) { Log::Info("DriveTest: gold " + goldObject->Name()); }

void DriveTestSceneManager::ObtainBanana(GameObject* bananaObject) {
  Log::Info("DriveTest: banana " + bananaObject->Name());
}

void DriveTestSceneManager::ObtainCoin(GameObject* coinObject) { Log::Info("DriveTest: coin " + coinObject->Name()); }

void DriveTestSceneManager::ObtainDiamond(GameObject* diaObject) {
  Log::Info("DriveTest: diamond " + diaObject->Name());
}

// A turn without a block still counts and is logged with "?" for its place. The counter rises
// first, so the first turn is logged as number 1.
void DriveTestSceneManager::Turned(MapBlock* mapBlock, TurnQuality turnQuality) {
  ++turnCount;
  turnQualities.Add(turnQuality);
  if (levelConfig) levelConfig->Turned(turnQuality);
  Log::Debug("DriveTest: turn " + std::to_string(turnCount) + " at " +
             (mapBlock ? mapBlock->GetMapCoords().ToString() : std::string("?")) + " " +
             TurnQualityTally::SummaryKey(turnQuality) + " at " + Format::F(Time::GameTime(), 2) + " s");
  ReportSummary();
}

void DriveTestSceneManager::GotKey(GameObject* keyObject) { Log::Info("DriveTest: key " + keyObject->Name()); }

void DriveTestSceneManager::PassedEndPoint() { Log::Info("DriveTest: end point passed"); }

// Writes running totals under fixed keys, so it can be called after any change and needs no final
// call at the end of the run.
void DriveTestSceneManager::ReportSummary() {
  Engine& engine = Engine::Current();
  engine.SetSummaryValue("turns", std::to_string(turnCount));
  turnQualities.WriteSummary(engine);
  engine.SetSummaryValue("caught", reportedCaught ? "1" : "0");
}

}  // namespace mr
