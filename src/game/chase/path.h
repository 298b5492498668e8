// A forecasting police car's plan: one way point per cell in travel order, the exits the plan
// has taken, and what the plan was made for (the target cell, the player's cell and the
// direction opposite the player's heading). The path finder fills it step by step; the police
// car then aligns it once with the cell it is really on and consumes a way point per cell.
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "game/chase/turn_info.h"
#include "game/chase/way_point.h"
#include "game/map/vec2i.h"

namespace mr {

class Path {
 public:
  /// False while the plan is being built; true once building has ended, whatever the reason.
  bool foundPath = false;
  /// Opposite to the player's heading when the plan started.
  Vec3 targetDirection;
  Vec2i targetCoords;
  /// The cell the player was about to enter when the plan started.
  Vec2i playerCoords;
  /// In travel order; the first is where the car will be next.
  std::deque<WayPoint> wayPointList;
  /// Every intersection exit the plan has taken, in order.
  std::vector<TurnInfo> turnList;
  /// Set once the way points have been aligned with the car's actual cell.
  bool IsSynchronized = false;
  /// Set when the planner has made its one detour.
  bool hasDetoured = false;

  /// Number of way points left.
  int cost() const { return static_cast<int>(wayPointList.size()); }
  /// The last way point; mr::Error "path has no way point." on an empty path.
  const WayPoint& lastPoint() const;

  void AddWayPoint(const WayPoint& wayPoint) { wayPointList.push_back(wayPoint); }
  void AddTurnInfo(const TurnInfo& turnInfo) { turnList.push_back(turnInfo); }
  /// Whether the plan already took this exit (same direction into the same cell).
  bool IsAlreadyTurnedDirection(const TurnInfo& turnInfo) const;
  /// Removes and returns the first way point; none when the list is empty.
  std::optional<WayPoint> ConsumeWayPoint();
  /// Drops every way point before the first one on mapCoords and marks the path synchronised;
  /// false (and nothing changed) when no way point is on mapCoords.
  bool SynchronizeWayPoints(Vec2i mapCoords);
};

}  // namespace mr
