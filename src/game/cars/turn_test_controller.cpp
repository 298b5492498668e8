#include "game/cars/turn_test_controller.h"

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/physics_body.h"

namespace mr {

void TurnTestController::Start() {
  carPhysicsBody = GetGameObject()->GetComponent<PhysicsBody>();
  if (PhysicsBody* body = carPhysicsBody.Get()) body->SetFreezeRotation(true);
  // A turned transform's forward vector can lie an ulp outside the unit range, which the
  // direction check would refuse.
  Vec3 forward = GetTransform().Forward();
  SetCarDirection({Clamp(forward.x, -1, 1), Clamp(forward.y, -1, 1), Clamp(forward.z, -1, 1)}, true);
  driftTurnAnim = std::make_unique<CarAnimation_DriftTurn>(*this);
}

void TurnTestController::Pause() {
  if (isPaused) throw Error("already paused.");
  isPaused = true;
  pausedTime = Time::GameTime();
}

void TurnTestController::Resume() {
  if (!isPaused) throw Error("cannot resume.");
  isPaused = false;
}

void TurnTestController::FixedUpdate() {
  if (IsInAnimation()) driftTurnAnim->UpdateAnimation();
}

void TurnTestController::LateUpdate() { UpdateSteer(); }

}  // namespace mr
