/*
 * Builds the small world in which the police tests run: an engine with physics and audio, a map, a
 * scene and one player, to which a test adds police cars before stepping frames. The player is
 * either scripted, placed by hand, or the easy controller, which drives itself.
 */
#include "police_test_support.h"

#include "engine/audio/audio_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_world.h"
#include "game/cars/player_car_controller_easy.h"
#include "game/content/templates/police_car_template.h"
#include "game/map/level_map.h"
#include "game/map/level_map_cell.h"

namespace mr::test {

// Sets the position, both directions and the block together, since the police read the player's
// block and not just its body.
void ScriptedPlayer::StandOn(Vec2i cell, const Vec3& direction) {
  if (PhysicsBody* body = GetPhysicsBody()) {
    Vec3 p = levelMap->GetMapCellPosition(cell);
    p.y = defaultYPosition;
    body->Teleport(p);
  }
  GetTransform().SetRotation(Quat::LookRotation(direction));
  carDirection = direction;
  movingDirection = direction;
  currBlock = levelMap->GetMapCell(cell)->mapBlock;
  didFirstTurn = true;
}

void ScriptedPlayer::Park() {
  // Only the body moves; currBlock stays, so police cars still head for the player's cell but
  // cannot hit it.
  if (PhysicsBody* body = GetPhysicsBody()) body->Teleport({500, 0, 500});
}

ChaseHarness::ChaseHarness(const std::string& mapName, Vec2i playerCell, const Vec3& playerDirection,
                           const MapEdit& edit)
    : ChaseHarness(mapName, playerCell, playerDirection, false, edit) {}

std::unique_ptr<ChaseHarness> ChaseHarness::WithEasyPlayer(const std::string& mapName, Vec2i playerCell,
                                                           const Vec3& playerDirection) {
  return std::unique_ptr<ChaseHarness>(new ChaseHarness(mapName, playerCell, playerDirection, true, {}));
}

ChaseHarness::ChaseHarness(const std::string& mapName, Vec2i playerCell, const Vec3& playerDirection, bool easy,
                           const MapEdit& edit)
    : engine(std::make_unique<Engine>()) {
  // The systems are added before any game object is made, so that bodies and audio sources find
  // them.
  engine->AddSystem(std::make_unique<PhysicsWorld>());
  engine->AddSystem(std::make_unique<AudioSystem>());
  map = LoadChaseMap(mapName, edit);
  scene = GameObject::Create("LevelScene")->AddComponent<TestLevelScene>();
  scene->levelMap = map;

  GameObject* car = GameObject::Create("PlayerCar");
  car->SetTag("Player");
  car->AddComponent<PhysicsBody>()->SetFreezeRotation(true);
  auto* box = car->AddComponent<BoxCollider>();
  box->SetCenter({0, 0.5f, 0});
  box->SetSize({0.9f, 1.0f, 1.8f});
  if (easy) {
    player = car->AddComponent<PlayerCarController_Easy>();
  } else {
    scripted = car->AddComponent<ScriptedPlayer>();
    player = scripted;
  }
  scene->playerCar = player;
  player->SetStartValues(scene, playerDirection, playerCell);
  player->maxSpeed = 2;
  if (scripted) scripted->didFirstTurn = true;
}

PoliceCarController* ChaseHarness::AddPolice(int policeCarNo, ChasingType type, Vec2i cell, const Vec3& direction,
                                             float speed) {
  GameObject* object = Instantiate(PoliceCarTemplate());
  auto* police = object->GetComponent<PoliceCarController>();
  // Comes first so that the values set below replace those from the start. startSpeed equals
  // maxSpeed here; a test that needs them apart changes one afterwards.
  police->SetStartValues(policeCarNo, scene, direction, cell);
  police->chasingType = type;
  police->maxSpeed = speed;
  police->startSpeed = speed;
  police->throttle = 1;
  scene->policeCars.push_back(police);
  return police;
}

void ChaseHarness::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i)
    engine->RunFrame(FRAME);
}

// Adding 0.5 rounds to the nearest frame, as the division may fall just below a whole number.
void ChaseHarness::RunSeconds(float seconds) { RunFrames(static_cast<int>(seconds / FRAME + 0.5f)); }

bool ChaseHarness::RunUntil(const std::function<bool()>& done, float maxSeconds) {
  int frames = static_cast<int>(maxSeconds / FRAME + 0.5f);
  // The condition is tested before each frame and once after the last, so one that already holds
  // runs no frame.
  for (int i = 0; i < frames; ++i) {
    if (done()) return true;
    engine->RunFrame(FRAME);
  }
  return done();
}

}  // namespace mr::test
