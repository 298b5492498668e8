// Plain looks for a generated map whose block templates draw nothing yet: asphalt with lane
// dashes on the roads (intersections a shade lighter), adobe boxes for the buildings, red rock
// for the border walls, translucent paint for the turn zones and a sand ground under it all.
// Blocks that already carry a renderer keep their own look. The developer scenes use it.
#pragma once

namespace mr {

class LevelMap;

/// Adds the looks to every block of the map without a renderer, and the ground once.
void AddPlainMapLooks(LevelMap& map);

}  // namespace mr
