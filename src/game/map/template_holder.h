// Named templates a scene spawns by name — the items, the end point and the decorations of a map
// file — gathered by the map generator into its template dictionary.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/prefab.h"
#include "game/map/item_type.h"

namespace mr {

struct TemplateInfo {
  ItemType itemType = ItemType::Decoration;
  std::string templateName;
  /// An empty prefab is "no template": decorations naming it are skipped.
  Prefab templateObject;
};

class TemplateHolder : public Behaviour {
 public:
  std::vector<TemplateInfo> templates;
};

}  // namespace mr
