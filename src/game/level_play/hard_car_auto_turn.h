// Drives the hard-handling car the way a good player does, for scripted runs (DriveTest's
// --autoturn) and for a bot: once per intersection ahead it taps a turn button of an open side
// on the first frame in which the car is at its ideal turn distance, so the turn is clean and
// rated Normal; a stuck car is tapped towards an open side. It taps the scene's turn buttons,
// so, like a finger, it does nothing while the car keeps them off.
#pragma once

#include <functional>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace mr {

class LevelSceneContract;
class MapBlock;
class PlayerCarController_Hard;

class HardCarAutoTurn {
 public:
  /// A less careful player (soak tests): each tap comes at the ideal distance plus a random
  /// error drawn from [-tapSpread, tapSpread] world units...
  float tapSpread = 0;
  /// ...and with this chance on a random side, open or not.
  float anySideChance = 0;

  /// Taps up to 0.9 before or after the ideal distance, one in five to any side: most turns
  /// rate too early or too late and many end against a wall.
  void BeCareless() {
    tapSpread = 0.9f;
    anySideChance = 0.2f;
  }

  /// Which way to tap at block for a car heading `heading` (stuck: standing still there):
  /// -1 left, +1 right, 0 no tap (straight on). Without it the tap goes to a random open side.
  std::function<int(MapBlock& block, const Vec3& heading, bool stuck)> chooseSide;

  /// Call once a frame (frameSeconds: the frame's duration), after the car has moved.
  void Update(PlayerCarController_Hard& car, LevelSceneContract& scene, float frameSeconds);
  /// The intersection of the last tap, none before the first.
  MapBlock* LastTapped() const;

 private:
  /// Taps the side chooseSide asks for, or an open side out of block (any side when none is
  /// open, or by anySideChance).
  void TapOpenSide(PlayerCarController_Hard& car, LevelSceneContract& scene, MapBlock* block, bool stuck) const;

  Ref<MapBlock> approached;
  float approachDistance = 0;
  /// This approach's tap distance.
  float tapDistance = 0;
  Ref<MapBlock> tapped;
};

}  // namespace mr
