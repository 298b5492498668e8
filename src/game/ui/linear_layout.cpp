#include "game/ui/linear_layout.h"

#include <algorithm>

namespace mr::ui {
namespace {

/// Where a box of `size` starts along an axis running from `from` towards `to`, aligned by
/// `align` (0 start, 1 centre, 2 end); at the start when it does not fit. `sign` is +1 for x
/// (left to right) and -1 for y (top to bottom).
float AlignedStart(float from, float to, float size, int align, float sign) {
  float room = (to - from) * sign;
  if (size >= room) return from;
  if (align == 1) return from + sign * (room - size) * 0.5f;
  if (align == 2) return to - sign * size;
  return from;
}

int Order(LayoutHorizontalAlignment a) {
  return a == LayoutHorizontalAlignment::left ? 0 : (a == LayoutHorizontalAlignment::center ? 1 : 2);
}
int Order(LayoutVerticalAlignment a) {
  return a == LayoutVerticalAlignment::top ? 0 : (a == LayoutVerticalAlignment::center ? 1 : 2);
}

}  // namespace

float LinearLayout::GetChildrenPreferredWidth() {
  float total = 0;
  for (const Ref<LayoutItem>& child : layoutItemList) {
    float w = child->GetPreferredWidth();
    total = layoutOrientation == LayoutOrientation::horizontal ? total + w : std::max(total, w);
  }
  return total;
}

float LinearLayout::GetChildrenPreferredHeight() {
  float total = 0;
  for (const Ref<LayoutItem>& child : layoutItemList) {
    float h = child->GetPreferredHeight();
    total = layoutOrientation == LayoutOrientation::vertical ? total + h : std::max(total, h);
  }
  return total;
}

float LinearLayout::GetContainerPreferredWidth() {
  float px = GetPixelSize();
  switch (layoutWidth) {
    case LayoutSize::wrapContents:
      return GetChildrenPreferredWidth();
    case LayoutSize::matchParent:
      return ParentInnerWidth() - (layoutMargin.left + layoutMargin.right) * px;
    case LayoutSize::fixedPercent:
      return fixedWidth * PercentBase();
    case LayoutSize::fixedPixels:
      return fixedWidth * px;
  }
  return 0;
}

float LinearLayout::GetContainerPreferredHeight() {
  float px = GetPixelSize();
  switch (layoutHeight) {
    case LayoutSize::wrapContents:
      return GetChildrenPreferredHeight();
    case LayoutSize::matchParent:
      return ParentInnerHeight() - (layoutMargin.top + layoutMargin.bottom) * px;
    case LayoutSize::fixedPercent:
      return fixedHeight * PercentBase();
    case LayoutSize::fixedPixels:
      return fixedHeight * px;
  }
  return 0;
}

float LinearLayout::GetPreferredWidth() {
  return GetContainerPreferredWidth() + (layoutMargin.left + layoutMargin.right) * GetPixelSize();
}

float LinearLayout::GetPreferredHeight() {
  return GetContainerPreferredHeight() + (layoutMargin.top + layoutMargin.bottom) * GetPixelSize();
}

void LinearLayout::SetBoundsRect(const Rect& rect) {
  boundsRect = rect;
  const float px = GetPixelSize();
  const LayoutMargin& m = layoutMargin;
  const LayoutExtent c = GetContainerPreferredSize();
  const LayoutExtent k = GetChildrenPreferredSize();

  // The container's own box: its inner size, aligned in the rectangle less the margins.
  float left = rect.x + m.left * px, right = rect.Right() - m.right * px;
  float top = rect.y - m.top * px, bottom = rect.Bottom() + m.bottom * px;
  int hAlign = Order(horizontalAlign), vAlign = Order(verticalAlign);
  Rect box(AlignedStart(left, right, c.width, hAlign, 1), AlignedStart(top, bottom, c.height, vAlign, -1), c.width,
           c.height);

  // The stack is aligned in the box along its direction; across it, every child gets the box.
  Rect previous;
  if (layoutOrientation == LayoutOrientation::vertical) {
    previous = Rect(box.x, AlignedStart(box.y, box.Bottom(), k.height, vAlign, -1), 0, 0);
    for (const Ref<LayoutItem>& child : layoutItemList) {
      float h = child->layoutHeight == LayoutSize::matchParent ? c.height : child->GetPreferredHeight();
      Rect r(previous.x, previous.y - previous.height, c.width, h);
      child->SetBoundsRect(r);
      previous = r;
    }
  } else {
    previous = Rect(AlignedStart(box.x, box.Right(), k.width, hAlign, 1), box.y, 0, 0);
    for (const Ref<LayoutItem>& child : layoutItemList) {
      float w = child->layoutWidth == LayoutSize::matchParent ? c.width : child->GetPreferredWidth();
      Rect r(previous.x + previous.width, previous.y, w, c.height);
      child->SetBoundsRect(r);
      previous = r;
    }
  }
  SetupBackgroundObject(box, c);
}

}  // namespace mr::ui
