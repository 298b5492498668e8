/*
 * Chooses the frame and the side for tapping the hard car's turn buttons. Update compares the
 * distance to the turn point with that of the frame before, so it has to run every frame; a stuck
 * car is tapped without this timing. TapOpenSide takes its side from chooseSide when that is set,
 * otherwise from the block's open exits.
 */
#include "game/level_play/hard_car_auto_turn.h"

#include "engine/core/random.h"
#include "game/cars/car_controller.h"
#include "game/cars/player_car_controller_hard.h"
#include "game/level/level_scene_contract.h"
#include "game/map/map_block.h"
#include "game/map/utility.h"
#include "game/ui/turn_button.h"

namespace mr {

void HardCarAutoTurn::Update(PlayerCarController_Hard& car, LevelSceneContract& scene, float frameSeconds) {
  if (car.isCaught || car.IsPaused() || !car.IsLevelStarted()) return;
  if (car.isStuck) {
    TapOpenSide(car, scene, car.currBlock.Get(), true);
    return;
  }
  if (!car.didFirstTurn || car.IsInAnimation() || car.throttle <= 0) return;
  MapBlock* tp = nullptr;
  float distance = car.GetTurnDistance(tp);
  if (!tp) return;
  // Tap when the distance falls through the ideal one while approaching: a crossing first seen
  // nearer than that (after a recovery, say) is let go, as a player would.
  bool sameApproach = approached.Get() == tp;
  // A new crossing clears the last tap and fixes its tap distance once, random error included, so
  // the threshold does not move during the approach.
  if (!sameApproach) {
    tapped.Reset();
    tapDistance = car.GetIdealTurnDistance(frameSeconds);
    if (tapSpread > 0) tapDistance += Random::Range(-tapSpread, tapSpread);
  }
  float before = approachDistance;
  approached = tp;
  approachDistance = distance;
  // With a tap distance of 5, a frame at 5.4 followed by one at 4.9 taps, since 5.4 is above it
  // and 4.9 is not. The first frame of an approach only records its distance, as there is no
  // earlier one to compare.
  if (tapped.Get() == tp || !sameApproach || before <= tapDistance || distance > tapDistance) return;
  tapped = tp;
  TapOpenSide(car, scene, tp, false);
}

MapBlock* HardCarAutoTurn::LastTapped() const { return tapped.Get(); }

void HardCarAutoTurn::TapOpenSide(PlayerCarController_Hard& car, LevelSceneContract& scene, MapBlock* block,
                                  bool stuck) const {
  Vec3 heading = Utility::ClampDirectionVector2(car.movingDirection);
  if (chooseSide && block) {
    int side = chooseSide(*block, heading, stuck);
    if (side == 0) return;
    if (ui::TurnButton* button = side < 0 ? scene.leftTurnButton.Get() : scene.rightTurnButton.Get()) button->OnTap();
    return;
  }
  bool left = block && block->CanMove(CarController::GetClampedDirAfterTurn(heading, -90));
  bool right = block && block->CanMove(CarController::GetClampedDirAfterTurn(heading, 90));
  // With no open side both are allowed, so a tap still comes and the random draw below picks its
  // side.
  if ((!left && !right) || (anySideChance > 0 && Random::Range(0.0f, 1.0f) < anySideChance)) left = right = true;
  bool takeLeft = left && (!right || Random::Range(0, 2) == 0);
  if (ui::TurnButton* button = takeLeft ? scene.leftTurnButton.Get() : scene.rightTurnButton.Get()) button->OnTap();
}

}  // namespace mr
