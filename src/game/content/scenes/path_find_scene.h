// The developer scene "PathFind": the path-finding test scene on "DesertMap_01.csv", seen from
// above, with the player's car leading three chasing police cars whose plans are drawn on the
// road. A tap or click anywhere puts all four cars on new random road cells.
#pragma once

namespace mr {

class Engine;

void RegisterPathFindScene(Engine& engine);

}  // namespace mr
