// What a good player knows when choosing a way at a crossing: where the key (or, once it is
// taken, the end point) lies, the roads that lead there, where the police cars are, and which
// coins lie on the way. It rates each open exit of a crossing by the cheapest way from it to the
// target, a way near a police car costing more the nearer it comes, and prefers ways past coins
// among those about as short. The level bot (LevelAutoPlayer) asks it at every crossing; a
// balance simulator can ask it too.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "game/map/vec2i.h"

namespace mr {

class LevelSceneManager;
class MapBlock;

class LevelRoutePlanner {
 public:
  /// What a cell near a police car adds to a way through it: on or next to the car, within three
  /// cells (Manhattan).
  static constexpr float POLICE_NEAR_COST = 24;
  static constexpr float POLICE_CLOSE_COST = 7;
  static constexpr int POLICE_CLOSE_CELLS = 3;
  /// What a coin or a gold bar on the first stretch of an exit takes off its cost.
  static constexpr float COIN_BONUS = 0.4f;
  static constexpr float GOLD_BONUS = 2.0f;

  struct Choice {
    /// The grid direction to leave by.
    Vec3 direction;
    /// -1 a left turn, 0 straight on, +1 a right turn.
    int side = 0;
    /// The way's cost in cells (danger and coins counted).
    float cost = 0;
  };

  /// The cell the player goes for: the key while it lies on the road, then the end point; none
  /// when neither is there (the end point passed, or a layout that failed).
  static std::optional<Vec2i> Target(const LevelSceneManager& scene);
  /// The cost of the cheapest way from every road cell to target, per cell index (x + y * width);
  /// cells that cannot reach it are infinite.
  static std::vector<float> CostsTo(const LevelSceneManager& scene, Vec2i target);
  /// The exit of block to take arriving with heading: the cheapest open way that is not back the
  /// way the car came (straight on, left or right). None when no way is open.
  static std::optional<Choice> ChooseExit(const LevelSceneManager& scene, MapBlock& block, const Vec3& heading);
  /// The same when the car stands still against a wall at block: only left or right.
  static std::optional<Choice> ChooseTurn(const LevelSceneManager& scene, MapBlock& block, const Vec3& heading);

 private:
  static std::optional<Choice> Choose(const LevelSceneManager& scene, MapBlock& block, const Vec3& heading,
                                      bool straightAllowed);
};

}  // namespace mr
