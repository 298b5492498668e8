#include "game/ui/toast_size_calculator.h"

#include "game/ui/layout_item.h"

namespace mr::ui {

LayoutSize ToastSizeCalculator::GetLayoutWidth(LayoutItem& /*parent*/) { return LayoutSize::fixedPercent; }

LayoutSize ToastSizeCalculator::GetLayoutHeight(LayoutItem& /*parent*/) { return LayoutSize::fixedPercent; }

FixedPercentCriteria ToastSizeCalculator::GetFixedPercentCriteria(LayoutItem& parent) {
  return parent.GetScreenOrientation() == SCREEN_ORIENTATION::Portrait ? FixedPercentCriteria::screenHeight
                                                                       : FixedPercentCriteria::screenWidth;
}

float ToastSizeCalculator::GetFixedWidth(LayoutItem& parent) {
  Rect f = parent.GetCameraFrustum();
  if (f.width <= 0 || f.height <= 0) return 0;
  // A share of the longer side that comes to 90 % of the shorter one.
  return parent.GetScreenOrientation() == SCREEN_ORIENTATION::Portrait ? f.width * WIDTH_SHARE / f.height
                                                                       : f.height * WIDTH_SHARE / f.width;
}

float ToastSizeCalculator::GetFixedHeight(LayoutItem& /*parent*/) {
  // 7 % of the longer side both ways up (unless set otherwise); held wide the box stays inside
  // the screen.
  return heightShare;
}

}  // namespace mr::ui
