// Supplies an item's sizing at run time instead of its scene settings (the toast box sizes
// itself by the screen this way). An item asks whenever it prepares or measures, and overwrites
// its five size settings with the answers.
#pragma once

#include "engine/core/behaviour.h"
#include "game/ui/layout_types.h"

namespace mr::ui {

class LayoutItem;

class LayoutSizeCalculator : public Behaviour {
 public:
  /// Each operation receives the item that asks.
  virtual LayoutSize GetLayoutWidth(LayoutItem& parent) = 0;
  virtual LayoutSize GetLayoutHeight(LayoutItem& parent) = 0;
  virtual FixedPercentCriteria GetFixedPercentCriteria(LayoutItem& parent) = 0;
  virtual float GetFixedWidth(LayoutItem& parent) = 0;
  virtual float GetFixedHeight(LayoutItem& parent) = 0;
};

}  // namespace mr::ui
