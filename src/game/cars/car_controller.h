// What every car of a level has in common — the player's car, the police cars and the turn test
// car: where it stands on the grid, speed and throttle, its grid heading (carDirection) and its
// direction of travel (movingDirection), the steering and body-roll limits the turn animations
// use, its wheels, the pause bookkeeping of its physics body, and the direction and distance
// operations that the turn logic of each kind of car is built from. The subclasses run the
// straight movement rule (MoveStraight) in their own physics-step handler and add their turns.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/map/vec2i.h"

namespace mr {

class CarTurnAnimation;
class GameObject;
class LevelMap;
class LevelSceneContract;
class MapBlock;
class PhysicsBody;
class WheelController;

class CarController : public Behaviour {
 public:
  /// Wheels spin this many degrees per second at full throttle.
  static constexpr float WHEEL_SPIN_DEGREES_PER_SECOND = 270.0f;

  /// The level's scene manager; set by SetStartValues.
  Ref<LevelSceneContract> levelSceneManager;
  /// World y at which the car stands on a cell.
  float defaultYPosition = 0;
  Ref<LevelMap> levelMap;
  /// The block the car is on.
  Ref<MapBlock> currBlock;
  /// World units per second at throttle 1.
  float maxSpeed = 3;
  /// 0 (standing) to 1 (full speed).
  float throttle = 0;
  /// Front wheel angle in degrees, negative to the left.
  float steer = 0;
  /// Steering angle of a full turn, degrees.
  float maxSteer = 30;
  /// Body roll of a full turn, degrees.
  float maxBodyRoll = 6;
  /// The visible body; body-roll animations turn it about its own forward axis.
  Ref<GameObject> carBody;
  /// A marker at the front of the car; every "distance to" is measured from here.
  Ref<GameObject> frontEnd;
  /// Elements 0 and 1 are the steered front wheels.
  std::vector<Ref<WheelController>> wheels;
  /// Head start of the direction sweep of a turn, as a fraction of the turn.
  float turnDirectionPreset = 0;
  /// Factor on the duration of the direction sweep of a turn.
  float turnDirectionAnimPercent = 1;
  /// The grid heading: always one of the four map directions.
  Vec3 carDirection = Vec3::Forward();
  /// The direction of travel; between grid directions while a turn sweeps it.
  Vec3 movingDirection = Vec3::Forward();
  /// Seconds a car must stay on the same spot before it counts as stuck.
  float STUCK_DECISION_INTERVAL = 1.0f;
  bool isStuck = false;

  // Where the car is ----------------------------------------------------------------------
  /// currBlock's map coordinates.
  Vec2i location() const;
  /// location, or while currBlock is none the cell under the car's world position.
  Vec2i mapCoords() const;
  Vec2i GetLocation() const { return location(); }
  Vec2i GetMapCoordinates() const { return mapCoords(); }

  // The car's life in a level ---------------------------------------------------------------
  /// Whether a turn or recovery animation is steering the car.
  virtual bool IsInAnimation() const = 0;
  /// Places the car on the centre of startCoords facing direction and subscribes it to the
  /// scene's LevelStarted and PlayerGotCaught notifications.
  virtual void SetStartValues(LevelSceneContract* sceneManager, const Vec3& direction, Vec2i startCoords);
  /// Undoes the two subscriptions of SetStartValues.
  void ClearActionEvent();
  /// Puts the car back on a start cell, standing, level, unpaused and not yet started.
  virtual void ResetStartPosition(const Vec3& direction, Vec2i startCoords);
  virtual void LevelStarted();
  bool IsLevelStarted() const { return isLevelStarted; }
  virtual void PlayerGotCaught() {}
  virtual bool IsTurnAllowed() const { return isLevelStarted; }
  /// Called by a turn animation when it starts and when it ends normally (not when aborted).
  virtual void TurnAnimationStarted(CarTurnAnimation& turnAnim);
  virtual void TurnAnimationEnded(CarTurnAnimation& turnAnim);
  /// Sets the front wheels to steer and spins every wheel by the throttle.
  virtual void UpdateSteer();
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  bool IsPaused() const { return isPaused; }

  /// Diagnostics only (when debug logging is on).
  void OnTriggerEnter(Collider& other) override;
  void OnCollisionEnter(const Collision& collision) override;

  // Directions ------------------------------------------------------------------------------
  /// "Invalid direction vector :" (eight decimals) unless every component lies in [-1, 1].
  void SetCarDirection(const Vec3& direction, bool syncWithMovingDirection);
  Vec3 GetCarDirection() const { return carDirection; }
  Vec3 GetMovingDirection() const { return movingDirection; }
  /// Keeps carDirection in line with a sideways step between prevBlock and currBlock; true
  /// when the heading changed. Called when the car enters a new block.
  bool ConsiderCarDirectionChange();
  /// The signed turn in degrees from heading dirA to heading dirB (a reversal is +180).
  static float GetDirectionAngle(const Vec3& dirA, const Vec3& dirB);
  /// The same angle and, in turnDir, its sense: Forward (straight on), Left, Right or Back.
  static void GetTurnDirectionAngle(const Vec3& dirA, const Vec3& dirB, float& angle, Vec3& turnDir);
  /// dir after a turn to the sense turnDir ("Left" or "Right"; "only left or right." otherwise).
  static Vec3 GetTurnDirection(const Vec3& dir, const Vec3& turnDir);
  /// currDir rotated by angle degrees and snapped to its dominant axis.
  static Vec3 GetClampedDirAfterTurn(const Vec3& currDir, float angle);
  /// A random turn sense ("Left" or "Right") that the block's turning point allows when the
  /// side drawn first does; the other side otherwise (not tested).
  static Vec3 GetRandomTurnDirection(const Vec3& dir, const MapBlock& mapBlock);
  static Vec3 ClampDirectionVector(const Vec3& direction);

  // Map queries -----------------------------------------------------------------------------
  /// The block of the cell under the car now.
  MapBlock* GetCurrentBlock() const;
  /// The next intersection's block along direction from currBlock, or nullptr.
  MapBlock* GetTurningPointBlockAhead(const Vec3& direction) const;
  /// Signed distance from the front end to the centre of currBlock when it is an intersection,
  /// else the distance to the next intersection ahead along carDirection; -1 (and nullptr)
  /// when there is none.
  float GetDistanceToTurningPointBlock(const Vec3& direction, MapBlock*& turningPointBlock) const;
  /// standard - theshold <= value <= standard + theshold.
  static bool Approximately(float value, float theshold, float standard);

  // Physics body ----------------------------------------------------------------------------
  void PausePhysicsBody();
  void ResumePhysicsBody();
  void ResetPhysicsBody();
  PhysicsBody* GetPhysicsBody() const;

  /// Where the car's front end is (its own position without a marker).
  Vec3 FrontEndPosition() const;
  MapBlock* GetPrevBlock() const;

 protected:
  /// The straight movement rule: on along movingDirection by throttle x speed x step.
  void MoveStraight(float speed);
  /// Places the car on a cell's centre at defaultYPosition without sweeping the way there.
  void PlaceOnCell(Vec2i coords);

  /// The block before currBlock; none until the first block change.
  Ref<MapBlock> prevBlock;
  bool isPaused = false;
  Ref<PhysicsBody> carPhysicsBody;
  Vec3 carPhysicsBody_pausedVelocity;
  Vec3 carPhysicsBody_pausedAngularVelocity;
  float pausedTime = 0;
  /// Game time when the car was first seen not moving; -1 while not measuring.
  float stuckStartTime = -1;
  Vec3 previousStuckPos;

 private:
  bool isLevelStarted = false;
  Ref<LevelSceneContract> subscribedTo;
};

}  // namespace mr
