// A headless chase for the police car tests: an engine with a physics and an audio system, a
// chase fixture map, a level scene that counts its catches, and a player car — either one the
// test moves by hand (ScriptedPlayer) or the game's easy-handling car — plus police cars built
// from the game's own template.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chase_test_support.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/cars/player_car_controller.h"
#include "game/chase/police_car_controller.h"
#include "game/level_data/chasing_type.h"
#include "game/level_play/level_scene_manager.h"

namespace mr::test {

/// A level scene that only records what the cars report.
class TestLevelScene : public LevelSceneManager {
 public:
  int catches = 0;
  void CatchPlayer() override {
    ++catches;
    LevelSceneManager::CatchPlayer();
  }
  void LeftTurnClicked() override {}
  void RightTurnClicked() override {}
  void ObtainGold(GameObject*) override {}
  void ObtainBanana(GameObject*) override {}
  void ObtainCoin(GameObject*) override {}
  void ObtainDiamond(GameObject*) override {}
  void Turned(MapBlock*, TurnQuality) override {}
  void GotKey(GameObject*) override {}
  void PassedEndPoint() override {}
};

/// A player car that goes where the test puts it and drives straight when given a throttle.
class ScriptedPlayer : public PlayerCarController {
 public:
  bool IsInAnimation() const override { return false; }
  void TurnLeft() override {}
  void TurnRight() override {}
  void Pause() override {}
  void Resume() override {}
  void FixedUpdate() override {
    if (throttle > 0 && !isCaught) MoveStraight(maxSpeed);
  }
  /// Puts the car on a cell, heading direction, with its first turn made.
  void StandOn(Vec2i cell, const Vec3& direction);
  /// Takes the car's body off the map (its cell stays as it was), so that it is never touched.
  void Park();
};

class ChaseHarness {
 public:
  static constexpr float FRAME = 1.0f / 60.0f;

  using MapEdit = std::function<void(LevelMapConfig&)>;

  /// The chase fixture map `mapName` (changed by edit), the scene, and a scripted player standing
  /// on playerCell with its first turn made.
  ChaseHarness(const std::string& mapName, Vec2i playerCell, const Vec3& playerDirection, const MapEdit& edit = {});
  /// As above with the game's easy-handling player car instead of a scripted one.
  static std::unique_ptr<ChaseHarness> WithEasyPlayer(const std::string& mapName, Vec2i playerCell,
                                                      const Vec3& playerDirection);

  /// A police car from the game's template, placed by SetStartValues, at full throttle.
  PoliceCarController* AddPolice(int policeCarNo, ChasingType type, Vec2i cell, const Vec3& direction,
                                 float speed = 4.0f);
  void RunFrames(int frames);
  void RunSeconds(float seconds);
  /// Runs frames until done() holds or the time is up; whether it held.
  bool RunUntil(const std::function<bool()>& done, float maxSeconds);

  std::unique_ptr<Engine> engine;
  LevelMap* map = nullptr;
  TestLevelScene* scene = nullptr;
  PlayerCarController* player = nullptr;
  ScriptedPlayer* scripted = nullptr;  // the player when it is scripted

 private:
  ChaseHarness(const std::string& mapName, Vec2i playerCell, const Vec3& playerDirection, bool easy,
               const MapEdit& edit);
};

}  // namespace mr::test
