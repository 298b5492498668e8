/*
 * Works out which road shape a cell's exits form and how far that shape must be turned, then tells
 * a listener. Exits become a four-bit mask that is compared with turned copies of a few base
 * shapes.
 */
#include "game/map/road_piece.h"

#include "engine/core/game_object.h"
#include "game/map/grid_direction.h"
#include "game/map/level_map_cell.h"
#include "game/map/map_block.h"

namespace mr {
namespace {

// Exits as bits in the order Forward, Back, Left, Right.
unsigned ExitMask(const std::vector<Vec3>& exits) {
  unsigned mask = 0;
  for (const Vec3& e : exits) {
    int i = GridDirection::IndexOf(e);
    if (i >= 0) mask |= 1u << i;
  }
  return mask;
}

// Makes one quarter turn to the right per call and recurses for the rest, so degrees must be 90,
// 180 or 270; 0 would still turn once.
unsigned RotateMask(unsigned mask, float degrees) {
  unsigned out = 0;
  for (int i = 0; i < 4; ++i) {
    if (mask & (1u << i))
      out |= 1u << GridDirection::IndexOf(GridDirection::Turn(GridDirection::ALL[i], Vec3::Right()));
  }
  if (degrees > 90.0f) return RotateMask(out, degrees - 90.0f);
  return out;
}

}  // namespace

void RoadPiece::Classify(const std::vector<Vec3>& exits, RoadShape& shape, float& yaw) {
  constexpr unsigned F = 1, B = 2, L = 4, R = 8;
  struct Canonical {
    RoadShape shape;
    unsigned mask;
  };
  static constexpr Canonical CANONICAL[] = {
      {RoadShape::DeadEnd, F},           {RoadShape::Straight, F | B},         {RoadShape::Corner, F | R},
      {RoadShape::TJunction, B | L | R}, {RoadShape::Crossing, F | B | L | R},
  };
  unsigned mask = ExitMask(exits);
  yaw = 0;
  shape = RoadShape::Isolated;
  if (mask == 0) return;
  // The lowest matching yaw wins. Exits Back and Right give mask 10; Corner is 9 (Forward and
  // Right) and becomes 10 after one turn, so yaw is 90.
  for (const Canonical& c : CANONICAL) {
    for (float turn : {0.0f, 90.0f, 180.0f, 270.0f}) {
      unsigned turned = turn == 0 ? c.mask : RotateMask(c.mask, turn);
      if (turned == mask) {
        shape = c.shape;
        yaw = turn;
        return;
      }
    }
  }
}

void RoadPiece::Refresh() {
  const MapBlock* block = GetGameObject()->GetComponent<MapBlock>();
  const LevelMapCell* cell = block ? block->levelMapCell.Get() : nullptr;
  if (!cell) return;
  Classify(cell->GetPossibleMoveDirections(), shape, markingsYaw);
}

void RoadPiece::Start() {
  if (!announced) AnnounceShape();
}

void RoadPiece::AnnounceShape() {
  Refresh();
  // With no linked cell Refresh changes nothing; a shape still Unknown leaves announced false, so
  // a later call can try again.
  if (shape == RoadShape::Unknown) return;
  announced = true;
  if (onShapeKnown) onShapeKnown(*this);
}

}  // namespace mr
