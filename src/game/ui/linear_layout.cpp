/*
 * Sizes a row or column of children and then gives each child its rectangle. Measuring runs
 * upwards: children's preferred sizes make the stack size, which may set the container's inner
 * size, and margins are added last for the parent. Placement runs downwards from SetBoundsRect,
 * which reads those same measurements. Each measured size goes through its own memo, so a size
 * asked for repeatedly can be answered without walking the children again.
 */
#include "game/ui/linear_layout.h"

#include <algorithm>

namespace mr::ui {
namespace {

/// Where a box of `size` starts along an axis running from `from` towards `to`, aligned by
/// `align` (0 start, 1 centre, 2 end); at the start when it does not fit. `sign` is +1 for x
/// (left to right) and -1 for y (top to bottom).
float AlignedStart(float from, float to, float size, int align, float sign) {
  // The sign makes the room positive on both axes. For y from 100 down to 20 the room is 80; a
  // size of 30 starts at 100 when aligned to the start, at 75 when centred and at 50 when aligned
  // to the end.
  float room = (to - from) * sign;
  if (size >= room) return from;
  if (align == 1) return from + sign * (room - size) * 0.5f;
  if (align == 2) return to - sign * size;
  return from;
}

// The stored enum values put centre first, so they cannot serve as the start, centre, end order
// that AlignedStart expects.
int Order(LayoutHorizontalAlignment a) {
  return a == LayoutHorizontalAlignment::left ? 0 : (a == LayoutHorizontalAlignment::center ? 1 : 2);
}
int Order(LayoutVerticalAlignment a) {
  return a == LayoutVerticalAlignment::top ? 0 : (a == LayoutVerticalAlignment::center ? 1 : 2);
}

}  // namespace

// Adds widths along the stack and takes the widest across it: children of 30 and 50 give 80 in a
// row and 50 in a column. An empty list gives 0.
float LinearLayout::GetChildrenPreferredWidth() {
  float total = 0;
  if (Recall(childrenWidthMemo, total)) return total;
  for (const Ref<LayoutItem>& child : layoutItemList) {
    float w = child->GetPreferredWidth();
    total = layoutOrientation == LayoutOrientation::horizontal ? total + w : std::max(total, w);
  }
  return Remember(childrenWidthMemo, total);
}

float LinearLayout::GetChildrenPreferredHeight() {
  float total = 0;
  if (Recall(childrenHeightMemo, total)) return total;
  for (const Ref<LayoutItem>& child : layoutItemList) {
    float h = child->GetPreferredHeight();
    total = layoutOrientation == LayoutOrientation::vertical ? total + h : std::max(total, h);
  }
  return Remember(childrenHeightMemo, total);
}

// Inner width in world units, without this container's margins. Children are measured only for
// wrapContents; the other modes ignore their sizes.
float LinearLayout::GetContainerPreferredWidth() {
  float width = 0;
  if (Recall(innerWidthMemo, width)) return width;
  float px = GetPixelSize();
  switch (layoutWidth) {
    case LayoutSize::wrapContents:
      width = GetChildrenPreferredWidth();
      break;
    case LayoutSize::matchParent:
      // The margins come off here and GetPreferredWidth adds them back, so the outer width equals
      // the parent's inner width. With a parent of 400, margins of 10 and 10 pixels and a pixel
      // size of 0.5, the inner width is 390.
      width = ParentInnerWidth() - (layoutMargin.left + layoutMargin.right) * px;
      break;
    case LayoutSize::fixedPercent:
      width = fixedWidth * PercentBase();
      break;
    case LayoutSize::fixedPixels:
      width = fixedWidth * px;
      break;
  }
  return Remember(innerWidthMemo, width);
}

// The same rules for the height: wrapContents adds heights in a column and takes the tallest child
// in a row.
float LinearLayout::GetContainerPreferredHeight() {
  float height = 0;
  if (Recall(innerHeightMemo, height)) return height;
  float px = GetPixelSize();
  switch (layoutHeight) {
    case LayoutSize::wrapContents:
      height = GetChildrenPreferredHeight();
      break;
    case LayoutSize::matchParent:
      height = ParentInnerHeight() - (layoutMargin.top + layoutMargin.bottom) * px;
      break;
    case LayoutSize::fixedPercent:
      // The stored value is a plain factor, so 0.5 gives half of the base.
      height = fixedHeight * PercentBase();
      break;
    case LayoutSize::fixedPixels:
      height = fixedHeight * px;
      break;
  }
  return Remember(innerHeightMemo, height);
}

// The outer width, margins included; this is what a parent adds up when it stacks this container.
float LinearLayout::GetPreferredWidth() {
  float width;
  if (Recall(widthMemo, width)) return width;
  return Remember(widthMemo, GetContainerPreferredWidth() + (layoutMargin.left + layoutMargin.right) * GetPixelSize());
}

float LinearLayout::GetPreferredHeight() {
  float height;
  if (Recall(heightMemo, height)) return height;
  return Remember(heightMemo,
                  GetContainerPreferredHeight() + (layoutMargin.top + layoutMargin.bottom) * GetPixelSize());
}

// Works in two steps: it aligns the container's own box in the rectangle, then the stack in that
// box. The same two alignments serve both steps. A child that is itself a container repeats this
// inside the rectangle it gets.
void LinearLayout::SetBoundsRect(const Rect& rect) {
  MeasureScope pass;
  boundsRect = rect;
  const float px = GetPixelSize();
  const LayoutMargin& m = layoutMargin;
  const LayoutExtent c = GetContainerPreferredSize();
  const LayoutExtent k = GetChildrenPreferredSize();

  // The container's own box: its inner size, aligned in the rectangle less the margins.
  float left = rect.x + m.left * px, right = rect.Right() - m.right * px;
  // y falls from top to bottom, so the top margin is subtracted and the bottom margin is added.
  float top = rect.y - m.top * px, bottom = rect.Bottom() + m.bottom * px;
  int hAlign = Order(horizontalAlign), vAlign = Order(verticalAlign);
  Rect box(AlignedStart(left, right, c.width, hAlign, 1), AlignedStart(top, bottom, c.height, vAlign, -1), c.width,
           c.height);

  // The stack is aligned in the box along its direction; across it, every child gets the box.
  Rect previous;
  if (layoutOrientation == LayoutOrientation::vertical) {
    // A rectangle of zero height stands before the first child, so the loop needs no special first
    // step. From a start at 100, children 30 and 20 high get their tops at 100 and 70.
    previous = Rect(box.x, AlignedStart(box.y, box.Bottom(), k.height, vAlign, -1), 0, 0);
    for (const Ref<LayoutItem>& child : layoutItemList) {
      // A matchParent child takes the container's full inner height, not what its siblings leave
      // over.
      float h = child->layoutHeight == LayoutSize::matchParent ? c.height : child->GetPreferredHeight();
      Rect r(previous.x, previous.y - previous.height, c.width, h);
      child->SetBoundsRect(r);
      previous = r;
    }
  } else {
    // The same walk along x with a starting width of zero: from 10, children 40 and 60 wide start
    // at 10 and 50.
    previous = Rect(AlignedStart(box.x, box.Right(), k.width, hAlign, 1), box.y, 0, 0);
    for (const Ref<LayoutItem>& child : layoutItemList) {
      float w = child->layoutWidth == LayoutSize::matchParent ? c.width : child->GetPreferredWidth();
      Rect r(previous.x + previous.width, previous.y, w, c.height);
      child->SetBoundsRect(r);
      previous = r;
    }
  }
  // The background gets the container's box, not the extent of the stack, so it keeps its size
  // when the children fill only part of it.
  SetupBackgroundObject(box, c);
}

}  // namespace mr::ui
