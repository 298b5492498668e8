/*
 * Rates the ways out of a crossing and returns the cheapest. Choose finds the target cell, has
 * CostsTo spread costs outward from it over the road cells, then looks up the neighbour cell
 * behind each open exit and takes off the bonus for coins and gold ahead. Police cars enter only
 * through the per-cell costs, so they can push the choice onto a longer way. Nothing is kept
 * between calls: items and police positions are read afresh from the scene each time.
 */
#include "game/level_play/level_route_planner.h"

#include <cmath>
#include <functional>
#include <limits>
#include <queue>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/cars/car_controller.h"
#include "game/chase/police_car_controller.h"
#include "game/level/item.h"
#include "game/level_play/level_scene_manager.h"
#include "game/map/grid_direction.h"
#include "game/map/level_map.h"
#include "game/map/level_map_cell.h"
#include "game/map/map_block.h"
#include "game/map/utility.h"

namespace mr {
namespace {

constexpr float UNREACHABLE = std::numeric_limits<float>::infinity();

/// An item still lying on the road (not taken: its trigger is on).
bool OnTheRoad(const Item& item) {
  const GameObject* object = item.GetGameObject();
  if (!object->ActiveInHierarchy()) return false;
  const Collider* trigger = object->GetComponent<Collider>();
  return !trigger || trigger->Enabled();
}

// The bounds test comes first, so GetMapCell is asked only for cells inside the map.
bool IsRoad(const LevelMap& map, Vec2i c) {
  return map.IsInside(c) && map.GetMapCell(c)->BlockType() == MapBlockType::Road;
}

/// What passing a cell costs: one, and more near a police car.
std::vector<float> CellCosts(const LevelSceneManager& scene, const LevelMap& map) {
  // Cells are stored row by row, index x + y * width, the same indexing CostsTo and Choose use.
  std::vector<float> cost(static_cast<size_t>(map.mapSize.x) * static_cast<size_t>(map.mapSize.y), 1.0f);
  for (const Ref<PoliceCarController>& ref : scene.policeCars) {
    const PoliceCarController* police = ref.Get();
    if (!police || !police->GetGameObject()->ActiveInHierarchy()) continue;
    Vec2i at;
    if (!map.TryGetMapCoordinates(police->GetTransform().Position(), at)) continue;
    for (int dy = -LevelRoutePlanner::POLICE_CLOSE_CELLS; dy <= LevelRoutePlanner::POLICE_CLOSE_CELLS; ++dy) {
      for (int dx = -LevelRoutePlanner::POLICE_CLOSE_CELLS; dx <= LevelRoutePlanner::POLICE_CLOSE_CELLS; ++dx) {
        int d = std::abs(dx) + std::abs(dy);
        Vec2i c{at.x + dx, at.y + dy};
        if (d > LevelRoutePlanner::POLICE_CLOSE_CELLS || !map.IsInside(c)) continue;
        // Costs add up over cars: a cell next to one car and three cells from another costs 1 + 24
        // + 7 = 32.
        cost[static_cast<size_t>(c.x + c.y * map.mapSize.x)] +=
            d <= 1 ? LevelRoutePlanner::POLICE_NEAR_COST : LevelRoutePlanner::POLICE_CLOSE_COST;
      }
    }
  }
  return cost;
}

}  // namespace

std::optional<Vec2i> LevelRoutePlanner::Target(const LevelSceneManager& scene) {
  std::optional<Vec2i> endPoint;
  for (const Ref<Item>& ref : scene.itemList) {
    const Item* item = ref.Get();
    if (!item || !OnTheRoad(*item)) continue;
    // A key ends the search at once, wherever it stands in the list; an end point is only
    // remembered, since a key may still follow.
    if (item->itemType == ItemType::Key) return item->mapCoords;
    if (item->itemType == ItemType::EndPoint) endPoint = item->mapCoords;
  }
  return endPoint;
}

// Dijkstra's search run backwards from the target, so one pass gives the cost from every road
// cell. On a plain road the target has 0, its neighbour 1 and the next cell 2; if that neighbour
// lies beside a police car (cost 25), the cell behind it has 26. The scene must have a map.
std::vector<float> LevelRoutePlanner::CostsTo(const LevelSceneManager& scene, Vec2i target) {
  const LevelMap& map = *scene.levelMap;
  const int w = map.mapSize.x;
  std::vector<float> step = CellCosts(scene, map);
  std::vector<float> total(step.size(), UNREACHABLE);
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
  if (!IsRoad(map, target)) return total;
  total[static_cast<size_t>(target.x + target.y * w)] = 0;
  open.push({0, target.x + target.y * w});
  while (!open.empty()) {
    auto [cost, index] = open.top();
    open.pop();
    // A cell is pushed again whenever a cheaper way to it is found; the older, dearer entries stay
    // in the queue and are dropped here.
    if (cost > total[static_cast<size_t>(index)]) continue;
    Vec2i here{index % w, index / w};
    for (const Vec3& dir : GridDirection::ALL) {
      Vec2i next;
      if (!GridDirection::Step(dir, here, next) || !IsRoad(map, next)) continue;
      size_t n = static_cast<size_t>(next.x + next.y * w);
      // Entering `here` from `next` costs what `here` costs.
      float through = cost + step[static_cast<size_t>(index)];
      if (through < total[n]) {
        total[n] = through;
        open.push({through, static_cast<int>(n)});
      }
    }
  }
  return total;
}

std::optional<LevelRoutePlanner::Choice> LevelRoutePlanner::ChooseExit(const LevelSceneManager& scene, MapBlock& block,
                                                                       const Vec3& heading) {
  return Choose(scene, block, heading, true);
}

std::optional<LevelRoutePlanner::Choice> LevelRoutePlanner::ChooseTurn(const LevelSceneManager& scene, MapBlock& block,
                                                                       const Vec3& heading) {
  return Choose(scene, block, heading, false);
}

std::optional<LevelRoutePlanner::Choice> LevelRoutePlanner::Choose(const LevelSceneManager& scene, MapBlock& block,
                                                                   const Vec3& heading, bool straightAllowed) {
  if (!scene.levelMap) return std::nullopt;
  const LevelMap& map = *scene.levelMap;
  const Vec3 h = Utility::ClampDirectionVector2(heading);
  const Vec2i at = block.GetMapCoords();
  std::optional<Vec2i> target = Target(scene);
  std::vector<float> costs;
  if (target) costs = CostsTo(scene, *target);

  std::optional<Choice> best;
  // Straight on is tried first, then left, then right. With the strict comparison at the end,
  // equal costs go to the earlier one.
  for (int side : {0, -1, 1}) {
    if (side == 0 && !straightAllowed) continue;
    Vec3 dir = side == 0 ? h : CarController::GetClampedDirAfterTurn(h, 90.0f * static_cast<float>(side));
    if (!block.CanMove(dir)) continue;
    Vec2i next;
    if (!GridDirection::Step(dir, at, next) || !IsRoad(map, next)) continue;
    float cost = 0;
    if (target) {
      cost = next == *target ? 0 : costs[static_cast<size_t>(next.x + next.y * map.mapSize.x)];
      if (std::isinf(cost)) cost = 1e6f;
    }
    // Coins and gold on the stretch up to the next crossing.
    Vec2i c = next;
    // Follows the exit in a straight line, at most 64 cells. The crossing's own cell is counted
    // too, because the turning point is tested after the items.
    for (int i = 0; i < 64 && IsRoad(map, c); ++i) {
      for (const Ref<Item>& ref : scene.itemList) {
        const Item* item = ref.Get();
        if (!item || item->mapCoords != c || !OnTheRoad(*item)) continue;
        if (item->itemType == ItemType::Coin) cost -= COIN_BONUS;
        if (item->itemType == ItemType::Gold) cost -= GOLD_BONUS;
      }
      if (map.GetMapCell(c)->HasTurningPoint()) break;
      Vec2i after;
      if (!GridDirection::Step(dir, c, after)) break;
      c = after;
    }
    // Bonuses can turn the order: 10 cells with one gold bar and two coins come to 10 - 2 - 0.8 =
    // 7.2 and beat a bare way of 8. Without a target the cost starts at 0, so the richest stretch
    // wins.
    if (!best || cost < best->cost) best = Choice{dir, side, cost};
  }
  return best;
}

}  // namespace mr
