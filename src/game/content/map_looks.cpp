#include "game/content/map_looks.h"

// Every function here is where the procedural art will be attached once the render model
// exists; until then the templates are complete in every other respect and draw nothing.

namespace mr {

void AddRoadLook(RoadPiece& /*road*/) {}
void AddTurnZoneLook(TurnZoneController& /*controller*/) {}
void AddBuildingLook(GameObject& /*building*/, const std::string& /*style*/, Vec2i /*size*/, float /*height*/) {}
void AddWallLook(GameObject& /*wall*/) {}
void AddForceFieldLook(GameObject& /*field*/, float /*length*/) {}
void AddDecorationLook(GameObject& /*decoration*/, const std::string& /*kind*/) {}
void AddItemLook(GameObject& /*model*/, ItemType /*type*/) {}
void AddMiniMapMarkLook(GameObject& /*mark*/, ItemType /*type*/) {}
void AddEndPointLook(GameObject& /*gate*/) {}

}  // namespace mr
