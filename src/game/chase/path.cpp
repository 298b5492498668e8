/*
 * Looks up a plan's exits and takes its way points from the front, so the first one left is the
 * next to be used.
 */
#include "game/chase/path.h"

#include <algorithm>

#include "engine/core/error.h"

namespace mr {

const WayPoint& Path::lastPoint() const {
  if (wayPointList.empty()) throw Error("path has no way point.");
  return wayPointList.back();
}

bool Path::IsAlreadyTurnedDirection(const TurnInfo& turnInfo) const {
  return std::find(turnList.begin(), turnList.end(), turnInfo) != turnList.end();
}

std::optional<WayPoint> Path::ConsumeWayPoint() {
  if (wayPointList.empty()) return std::nullopt;
  WayPoint first = wayPointList.front();
  wayPointList.pop_front();
  return first;
}

bool Path::SynchronizeWayPoints(Vec2i mapCoords) {
  auto found = std::find_if(wayPointList.begin(), wayPointList.end(),
                            [&](const WayPoint& w) { return w.mapCoords == mapCoords; });
  if (found == wayPointList.end()) return false;
  // Erases up to but not including the match: with cells A, B, C and mapCoords at B, A goes and B
  // is consumed next.
  wayPointList.erase(wayPointList.begin(), found);
  IsSynchronized = true;
  return true;
}

}  // namespace mr
