/*
 * Stores each way point's direction only after Utility::ClampDirectionVector has snapped it; the
 * fields are public, so a direction assigned later bypasses that step.
 */
#include "game/chase/way_point.h"

#include "engine/core/format.h"
#include "game/map/utility.h"

namespace mr {

WayPoint::WayPoint(Vec2i mapCoords, const Vec3& direction)
    : mapCoords(mapCoords), direction(Utility::ClampDirectionVector(direction)) {}

WayPoint::WayPoint(Vec2i mapCoords, bool turnRequired, const Vec3& direction)
    : mapCoords(mapCoords), direction(Utility::ClampDirectionVector(direction)), turnRequired(turnRequired) {}

std::string WayPoint::ToString() const { return "WP" + mapCoords.ToString() + "DIR:" + Format::Vector(direction); }

}  // namespace mr
