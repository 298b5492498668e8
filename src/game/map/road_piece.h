// The shape of a road block — straight, corner, T junction, crossing or dead end — read from the
// open exits of its cell once the map is complete, with the turn that lays the shape's markings
// onto those exits. Every road template carries one; the road art is laid when the shape is known.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace mr {

enum class RoadShape { Unknown, Isolated, DeadEnd, Straight, Corner, TJunction, Crossing };

class RoadPiece : public Behaviour {
 public:
  RoadShape shape = RoadShape::Unknown;
  /// Degrees about the up axis (0, 90, 180 or 270) that turn the shape's canonical exits onto the
  /// cell's: a dead end opens Forward, a straight runs Forward-Back, a corner opens Forward and
  /// Right, a T junction is closed Forward.
  float markingsYaw = 0;
  /// Called once the shape is known (the road art hangs here).
  std::function<void(RoadPiece&)> onShapeKnown;

  /// Reads the shape from the cell of the block this piece belongs to, unless AnnounceShape
  /// already did.
  void Start() override;
  /// Reads the shape again, e.g. for a map built by hand.
  void Refresh();
  /// Reads the shape and calls onShapeKnown with it now, once the whole map exists (a map built
  /// behind the loading screen hangs its road art there, not in its first frame).
  void AnnounceShape();

  /// The shape of a cell with these open exits, and the turn of its markings.
  static void Classify(const std::vector<Vec3>& exits, RoadShape& shape, float& yaw);

 private:
  bool announced = false;
};

}  // namespace mr
