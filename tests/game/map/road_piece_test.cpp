/*
 * Checks how a road cell picks its shape and the turn of its markings from the directions it can
 * be left by. One test feeds exit lists straight to the static Classify, without an engine. The
 * other generates a small map, runs a frame and reads the results off the RoadPiece components on
 * the cells' blocks.
 */
#include "game/map/road_piece.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/map/level_map.h"
#include "game/map/level_map_cell.h"
#include "game/map/map_block.h"
#include "map_test_support.h"

namespace mr {
namespace {

const Vec3 F = Vec3::Forward(), B = Vec3::Back(), L = Vec3::Left(), R = Vec3::Right();

TEST(RoadPieceTest, ShapesAndTheTurnOfTheirMarkingsFollowTheExits) {
  struct Case {
    std::vector<Vec3> exits;
    RoadShape shape;
    float yaw;
  };
  // Yaw turns clockwise from the pose at 0. A T-junction at 0 lacks only the forward exit, so {F,
  // B, L}, which lacks the right one, is the same piece turned by 90.
  const Case cases[] = {
      {{}, RoadShape::Isolated, 0},           {{F}, RoadShape::DeadEnd, 0},
      {{R}, RoadShape::DeadEnd, 90},          {{B}, RoadShape::DeadEnd, 180},
      {{L}, RoadShape::DeadEnd, 270},         {{F, B}, RoadShape::Straight, 0},
      {{L, R}, RoadShape::Straight, 90},      {{F, R}, RoadShape::Corner, 0},
      {{B, R}, RoadShape::Corner, 90},        {{B, L}, RoadShape::Corner, 180},
      {{F, L}, RoadShape::Corner, 270},       {{B, L, R}, RoadShape::TJunction, 0},
      {{F, B, L}, RoadShape::TJunction, 90},  {{F, L, R}, RoadShape::TJunction, 180},
      {{F, B, R}, RoadShape::TJunction, 270}, {{F, B, L, R}, RoadShape::Crossing, 0},
  };
  for (const auto& c : cases) {
    RoadShape shape;
    float yaw;
    RoadPiece::Classify(c.exits, shape, yaw);
    EXPECT_EQ(c.shape, shape) << c.exits.size() << " exits, yaw " << c.yaw;
    EXPECT_EQ(c.yaw, yaw) << c.exits.size() << " exits";
  }
}

TEST(RoadPieceTest, ARoadLearnsItsShapeInItsFirstFrame) {
  Engine engine;
  // Dots are road. The centre (1, 1) has road on all four sides, while the west cell (0, 1)
  // touches road only on its right, which makes it a dead end with yaw 90.
  LevelMap* map = test::Generate(test::AsciiMap({"B.B", "...", "B.B"}));
  engine.RunFrame(1.0f / 60);
  auto* centre = map->GetMapCell(1, 1)->mapBlock->GetGameObject()->GetComponent<RoadPiece>();
  auto* west = map->GetMapCell(0, 1)->mapBlock->GetGameObject()->GetComponent<RoadPiece>();
  ASSERT_NE(nullptr, centre);
  EXPECT_EQ(RoadShape::Crossing, centre->shape);
  EXPECT_EQ(RoadShape::DeadEnd, west->shape);
  EXPECT_EQ(90.0f, west->markingsYaw);
}

}  // namespace
}  // namespace mr
