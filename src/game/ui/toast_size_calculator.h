// Sizes a toast message box's layout item by the screen: 90 % of the frustum's shorter side
// wide and 7 % of its longer side high, whichever way the screen is held.
#pragma once

#include "game/ui/layout_size_calculator.h"

namespace mr::ui {

class ToastSizeCalculator : public LayoutSizeCalculator {
 public:
  static constexpr float WIDTH_SHARE = 0.9f;
  static constexpr float HEIGHT_SHARE = 0.07f;

  /// The share of the longer side the box may take in height (a box for long messages, taller).
  float heightShare = HEIGHT_SHARE;

  LayoutSize GetLayoutWidth(LayoutItem& parent) override;
  LayoutSize GetLayoutHeight(LayoutItem& parent) override;
  /// The longer side: the height upright, the width held wide.
  FixedPercentCriteria GetFixedPercentCriteria(LayoutItem& parent) override;
  float GetFixedWidth(LayoutItem& parent) override;
  float GetFixedHeight(LayoutItem& parent) override;
};

}  // namespace mr::ui
