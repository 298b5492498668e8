// The templates the level scenes spawn by name through the map generator's dictionary: the key,
// the score items ("Diamond", "Gold", "Coin", "Banana"), the end point ("EndPoint2x2"), and the
// decorations map files may name ("Cactus", "SaguaroCactus", "Rock", "Boulder", "Dune", "Palm").
#pragma once

#include <string>
#include <vector>

#include "engine/core/prefab.h"
#include "game/map/item_type.h"
#include "game/map/template_holder.h"

namespace mr {

/// A takeable item: a trigger at its root (tag "Key" for the key, "Item" for the others), an
/// ItemVanisher, a spinning "Model", a "MiniMapMark" and, for the shiny ones, a "Sparkle".
Prefab ItemTemplate(const std::string& name, ItemType type);
/// The end point: tag "EndPoint", a trigger, a "Gate", a spinning "Beacon" and a "MiniMapMark".
Prefab EndPointTemplate();
/// A decoration of the open sand, without a collider.
Prefab DecorationTemplate(const std::string& name);

std::vector<TemplateInfo> ItemTemplateInfos();
std::vector<TemplateInfo> DecorationTemplateInfos();
std::vector<std::string> DecorationTemplateNames();

}  // namespace mr
