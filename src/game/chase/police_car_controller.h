// The behaviour of every police car. It rides the road grid like the player's car and turns
// only at intersections, by a 90-degree turn animation; what it adds is the chase. Behind
// chasing heads for the exit nearest the player at every intersection; forecast chasing plans
// a path to the crossing ahead of the player at a fixed interval and follows it cell by cell.
// It also takes its start place beside the lane, keeps to its line, escapes when stuck, catches
// the player on contact and sounds its siren. The level scene creates, numbers and configures
// the cars (PoliceCarSpawner).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/cars/car_controller.h"
#include "game/chase/path.h"
#include "game/chase/turn_info.h"
#include "game/level/turn_anim_info.h"
#include "game/level_data/chasing_type.h"
#include "game/map/vec2i.h"

namespace mr {

class AudioSource;
class CarBodyRollAnimation;
class MapBlock;
class PolicarCarAnimation_Turn;

class PoliceCarController : public CarController {
 public:
  /// Angle and length of every police turn.
  static constexpr float TURN_ANGLE = 90.0f;
  static constexpr float TURN_DURATION = 1.0f;
  /// Real seconds a plan may take in one frame before it waits for the next.
  static constexpr double PLAN_SLICE_SECONDS = 0.03;
  /// A cell counts as entered only when the step into it lies within about 78 degrees of the
  /// car's travel; a push back or a sideways shove (0, give or take float noise) does not.
  static constexpr float ENTRY_MIN_COSINE = 0.2f;
  /// Pitch range of the sirens, so that a pack of cars does not wail in unison.
  static constexpr float SIREN_MIN_PITCH = 0.9f;
  static constexpr float SIREN_MAX_PITCH = 1.2f;
  /// World units per second at which a car drifts back onto its line after a turn.
  static constexpr float LANE_KEEPING_SPEED = 0.8f;

  /// Car n plays clip n modulo the count.
  std::vector<AudioClipPtr> sirenAudioClips;
  /// Played once when the car catches the player.
  AudioClipPtr carCrashAudioClip;
  ChasingType chasingType = ChasingType::BehindChasing;
  /// Seconds between two forecast plans.
  float chasingPathUpdateInterval = 3.0f;
  /// The car's own siren source, fetched when first activated.
  Ref<AudioSource> sirenSfx;
  /// Throttle held during a turn.
  float turnThrottle = 0.75f;
  int policeCarNo = 0;
  /// Sideways offset from the start cell's centre, world units.
  float positionOffset = 0.3f;
  bool isPlayerCaught = false;
  /// Speed before the car's first turn; maxSpeed afterwards.
  float startSpeed = 3;
  bool isChasingOn = false;
  bool isFindingPath = false;
  bool didFirstTurn = false;
  std::shared_ptr<Path> chasingPath;
  std::unique_ptr<PolicarCarAnimation_Turn> turnAnim;
  std::unique_ptr<CarBodyRollAnimation> rollAnim;
  /// Countdown to the next forecast plan.
  float currPathUpdateInterval = 0;
  /// Sense ("Left" or "Right") of the car's first turn: the side of the lane it starts on.
  Vec3 firstTurnDirection = Vec3::Left();
  RoutineHandle chasingPathUpdater;
  std::vector<Ref<PoliceCarController>> otherCars;
  /// Scratch list of the candidate exits of a crossing, reused between decisions.
  std::vector<TurnInfo> turnDirectionList;

  PoliceCarController();
  ~PoliceCarController() override;

  /// "PoliceCar[n]"; starts the car's messages.
  std::string carName() const;

  // Set up by the level scene ---------------------------------------------------------------
  void SetStartValues(int policeCarNo, LevelSceneContract* sceneManager, const Vec3& direction, Vec2i startCoords);
  void ResetStartPosition(const Vec3& direction, Vec2i startCoords) override;
  void SetPoliceCars(const std::vector<PoliceCarController*>& policeCars);
  void LevelStarted() override;
  void PlayerGotCaught() override;
  /// "already paused." when paused.
  void Pause() override;
  /// "cannot resume." when not paused.
  void Resume() override;
  void PlaySiren();
  void StopSiren();
  void FadeOutSiren(float fadeTime);

  // Read by others ----------------------------------------------------------------------------
  bool IsInAnimation() const override;
  /// The running turn's description, or a car driving on from its cell along carDirection.
  TurnAnimInfo GetTurnAnimInfo() const;
  void SetPath(std::shared_ptr<Path> path);

  /// The exit of turnBlock nearest (Manhattan) to playerCoords for a car heading direction:
  /// left, right, straight in that order of preference on ties; none when the block lists none.
  std::optional<TurnInfo> GetClosestTurnDirection(const Vec3& direction, const MapBlock& turnBlock, Vec2i playerCoords);

  // Engine callbacks --------------------------------------------------------------------------
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnTriggerEnter(Collider& other) override;
  void OnCollisionEnter(const Collision& collision) override;
  void TurnAnimationEnded(CarTurnAnimation& anim) override;
  void OnDisable() override;

 private:
  /// Whether the chase is on: a level scene, a player who has made its first turn, no catch.
  bool ChaseOn() const;
  /// The road block under the car's front end, or nullptr.
  MapBlock* BlockUnderFront() const;
  /// Whether the car's own travel leads from currBlock into block (not a push back or sideways).
  bool DrivesInto(const MapBlock& block) const;
  /// When the car's front has entered another road cell: the block change and the chase
  /// decision there. Run in every physics step and on every road trigger contact.
  void CheckBlockChange();
  void PlaceBesideLane(const Vec3& direction);
  /// +1 for odd cars (beside the lane towards +x, or -z), -1 for even ones.
  float LaneSide() const;
  /// Brings the car back to the nearer of its two lines, positionOffset either side of the
  /// road's centre line.
  void KeepLane();
  void StuckHandling();
  void BehindChasing();
  void ForecastChasing();
  /// The first turn, at the first crossing after the player's first turn.
  void FirstTurn();
  /// At an intersection, turns towards the exit nearest the player's cell (straight on when that
  /// is straight ahead), completing a turn still running.
  void TurnNearestPlayer(bool skipOnPlayersCell);
  /// Starts the turn at turnCoords from heading `from` onto newDirection; false when that is
  /// straight on or a reversal, or a turn is running already.
  bool StartTurn(Vec2i turnCoords, const Vec3& from, const Vec3& newDirection);
  bool StartTurnSense(Vec2i turnCoords, const Vec3& from, const Vec3& sense);
  Routine UpdateChasingPath();
  Routine BodyRoll();
  Routine FadeSiren(float fadeTime);
  static bool SoundEffectsOn();
  void PlayCrash();

  RoutineHandle rollRoutine;
  RoutineHandle sirenFade;
};

}  // namespace mr
