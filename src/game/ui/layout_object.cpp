/*
 * Fits one UI object into the rectangle its parent assigns. Bind records the object's real size
 * and scale, from which the natural size at scale 1 follows; the content measures turn that and
 * the size settings into a wanted box; SetBoundsRect aligns the box and computes layoutPosition
 * and layoutScale; UpdateLayout writes both to the object. The steps run in that order, since each
 * reads what the earlier ones stored. A dummy has no object and just takes up room.
 */
#include "game/ui/layout_object.h"

#include <algorithm>

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/ui/utility.h"

namespace mr::ui {
namespace {

/// The centre of a content box of `size` in [from, to], aligned by `align` (0 start, 1 centre,
/// 2 end); `sign` is +1 along x and -1 along y (from the top edge down).
float AlignedCentre(float from, float to, float size, int align, float sign) {
  // From 5 down to 1 with size 2 and sign -1, the start gives 4, the centre 3 and the end 2.
  if (align == 1) return (from + to) * 0.5f;
  if (align == 2) return to - sign * size * 0.5f;
  return from + sign * size * 0.5f;
}

/// content / natural, or the fallback when the object has no extent on that axis (an empty
/// text), so that an empty object keeps its scale instead of becoming infinitely large.
float ScaleFor(float content, float natural, float fallback) { return natural > 0 ? content / natural : fallback; }

}  // namespace

bool LayoutObject::PrepareLayout(int itemDepth) {
  // Runs first, since the checks below read the sizes it takes from a size calculator, and
  // IsDebugMode needs the link to the root.
  LayoutItem::PrepareLayout(itemDepth);
  if (GetTransform().ChildCount() > 0) throw Error("LayoutObject cannot have child.[" + Name() + "]");
  if (layoutBindingType == LayoutBindingType::DynamicBinding) {
    if (isDummy) throw Error(Name() + " : Dynamic binding must not be Dummy.");
    if (!layoutObject) {
      isLayoutPrepared = false;
      if (IsDebugMode()) Log::Warning(Name() + " waits for its UI object to be bound");
      return false;
    }
    Bind();
    isLayoutPrepared = true;
    return true;
  }
  if (!isDummy) {
    if (!layoutObject) throw Error(Name() + " : static binding type must have layoutObject. null reference.");
    Bind();
    isLayoutPrepared = true;
    return true;
  }
  // With no object there is no natural size to wrap, so both axes have to be fixed.
  if (!IsFixed(layoutWidth) || !IsFixed(layoutHeight)) {
    throw Error(Name() + " : invalid layout size for Dummy object. Please use fixedXXX.");
  }
  if (layoutObject) throw Error(Name() + " : dummy must have null reference of layoutObject.");
  isLayoutPrepared = true;
  return true;
}

// Needs layoutObject to be set. Dividing the real size by the scale undoes the scale an earlier
// layout wrote: an object 4 wide at scale 2 has a natural width of 2, and still has it when scale
// 3 makes it 6. Without this, repeated layouts would build on each other's scale. A zero scale
// gives 0 instead of a division by zero.
void LayoutObject::Bind() {
  GameObject* object = layoutObject.Get();
  layoutObjectRealSize = Utility::GetRealSize(*object);
  layoutObjectLocalScale = object->transform.LocalScale();
  const Vec3& s = layoutObjectRealSize.size;
  const Vec3& k = layoutObjectLocalScale;
  layoutObjectOrgSize = {k.x != 0 ? s.x / k.x : 0, k.y != 0 ? s.y / k.y : 0, k.z != 0 ? s.z / k.z : 0};
  freshlyBound = true;
  ForgetMeasures();
}

void LayoutObject::BindDinamically(GameObject* object) {
  if (layoutBindingType != LayoutBindingType::DynamicBinding) throw Error(Name() + " is not dynamic binding type.");
  layoutObject = object;
  // A null object unbinds the leaf; the next preparation then returns false for it until another
  // is bound.
  if (object) Bind();
  LayoutPreparationRequird(Name());
}

void LayoutObject::SetLayoutEnabled(bool enabled) {
  if (layoutEnabled == enabled) return;
  layoutEnabled = enabled;
  // The object is switched here because LayoutManager::UpdateLayout skips disabled top-level items
  // and so would not hide it.
  if (GameObject* object = layoutObject.Get()) {
    // Switching a leaf back on shows its object again, as switching it off hid it.
    object->SetActive(enabled && (!applyLayoutActive || layoutActive));
  }
  LayoutPreparationRequird(Name());
}

float LayoutObject::NaturalWidth() const {
  float k = layoutObjectLocalScale.x;
  return k != 0 ? layoutObjectRealSize.size.x / k : 0;
}

float LayoutObject::NaturalHeight() const {
  float k = layoutObjectLocalScale.y;
  return k != 0 ? layoutObjectRealSize.size.y / k : 0;
}

float LayoutObject::ContentWidth() {
  const float px = GetPixelSize();
  switch (layoutWidth) {
    case LayoutSize::wrapContents:
      if (IsFixed(layoutHeight)) {
        // Keeps the object's proportions: the width follows the fixed height.
        float nh = NaturalHeight();
        // A natural size of 2 by 1 with a fixed height of 3 gives width 6. ContentHeight takes a
        // fixed case here, so the two methods do not call each other endlessly.
        return nh > 0 ? ContentHeight() / nh * NaturalWidth() : 0;
      }
      return NaturalWidth() * wrapCotnentsScale.x;
    case LayoutSize::matchParent:
      // The parent's inner size holds the margins too.
      return ParentInnerWidth() - (layoutMargin.left + layoutMargin.right) * px;
    case LayoutSize::fixedPercent:
      return fixedWidth * PercentBase();
    case LayoutSize::fixedPixels:
      return fixedWidth * px;
  }
  return 0;
}

float LayoutObject::ContentHeight() {
  const float px = GetPixelSize();
  switch (layoutHeight) {
    case LayoutSize::wrapContents:
      if (IsFixed(layoutWidth)) {
        float nw = NaturalWidth();
        return nw > 0 ? ContentWidth() / nw * NaturalHeight() : 0;
      }
      return NaturalHeight() * wrapCotnentsScale.y;
    case LayoutSize::matchParent:
      // GetPreferredHeight adds the margins back, so the item fills the parent exactly: 10 less
      // margins of 0.5 and 0.5 is 9, then 10 again.
      return ParentInnerHeight() - (layoutMargin.top + layoutMargin.bottom) * px;
    case LayoutSize::fixedPercent:
      return fixedHeight * PercentBase();
    case LayoutSize::fixedPixels:
      return fixedHeight * px;
  }
  return 0;
}

float LayoutObject::GetPreferredWidth() {
  float width;
  // The memo does not know which settings it came from, so code that changes one during a pass has
  // to call ForgetMeasures.
  if (Recall(widthMemo, width)) return width;
  return Remember(widthMemo, ContentWidth() + (layoutMargin.left + layoutMargin.right) * GetPixelSize());
}

float LayoutObject::GetPreferredHeight() {
  float height;
  if (Recall(heightMemo, height)) return height;
  return Remember(heightMemo, ContentHeight() + (layoutMargin.top + layoutMargin.bottom) * GetPixelSize());
}

LayoutExtent LayoutObject::GetPreferredSize() {
  if (!isDummy && !layoutObject) throw Error(Name() + " layoutObject is null.");
  RefreshFromSizeCalculator();
  return {GetPreferredWidth(), GetPreferredHeight()};
}

void LayoutObject::AdjustLayoutSizeWithParentSize(LayoutSize parentWidth, LayoutSize parentHeight) {
  if (parentWidth == LayoutSize::wrapContents && layoutWidth == LayoutSize::matchParent) {
    // Overwrites the setting itself, so later passes see wrapContents until something sets the
    // size again.
    layoutWidth = LayoutSize::wrapContents;
  }
  if (parentHeight == LayoutSize::wrapContents && layoutHeight == LayoutSize::matchParent) {
    layoutHeight = LayoutSize::wrapContents;
  }
}

void LayoutObject::SetBoundsRect(const Rect& rect) {
  boundsRect = rect;
  // A hidden leaf keeps its earlier position and scale, though its rectangle is recorded.
  if (applyLayoutActive && !layoutActive) return;
  // Measured again, unless the preparation of this very pass has just measured it.
  if (!isDummy && !freshlyBound) {
    if (GameObject* object = layoutObject.Get()) {
      Bounds measured = Utility::GetRealSize(*object);
      Vec3 scale = object->transform.LocalScale();
      // Forgetting only on a real change spares the rest of the pass from measuring its nodes
      // anew.
      if (!(measured.size == layoutObjectRealSize.size) || !(scale == layoutObjectLocalScale)) ForgetMeasures();
      layoutObjectRealSize = measured;
      layoutObjectLocalScale = scale;
    }
  }
  freshlyBound = false;
  const float px = GetPixelSize();
  const LayoutMargin& m = layoutMargin;
  float left = rect.x + m.left * px, right = rect.Right() - m.right * px;
  float top = rect.y - m.top * px, bottom = rect.Bottom() + m.bottom * px;

  // The content never takes more than the rectangle less the margins.
  float width = std::clamp(ContentWidth(), 0.0f, std::max(0.0f, right - left));
  // The inner max matters when the margins exceed the rectangle: std::clamp needs an upper limit
  // that is not below the lower one.
  float height = std::clamp(ContentHeight(), 0.0f, std::max(0.0f, top - bottom));
  int hAlign = horizontalAlign == LayoutHorizontalAlignment::left
                   ? 0
                   : (horizontalAlign == LayoutHorizontalAlignment::center ? 1 : 2);
  int vAlign =
      verticalAlign == LayoutVerticalAlignment::top ? 0 : (verticalAlign == LayoutVerticalAlignment::center ? 1 : 2);
  float cx = AlignedCentre(left, right, width, hAlign, 1);
  float cy = AlignedCentre(top, bottom, height, vAlign, -1);

  layoutPosition = Vec3(cx, cy, 0) + GetPositionOffset();
  if (isDummy) {
    layoutScale = Vec3::One();
  } else {
    layoutScale = {ScaleFor(width, NaturalWidth(), layoutObjectLocalScale.x),
                   ScaleFor(height, NaturalHeight(), layoutObjectLocalScale.y), wrapCotnentsScale.z};
    if (preserveAspect && layoutObjectLocalScale.x != 0 && layoutObjectLocalScale.y != 0) {
      // The smaller ratio wins so that both axes fit: from scale 2 by 1 to a computed 6 by 2 the
      // ratios are 3 and 2, so the result is 4 by 2.
      float factor = std::min(layoutScale.x / layoutObjectLocalScale.x, layoutScale.y / layoutObjectLocalScale.y);
      layoutScale = {layoutObjectLocalScale.x * factor, layoutObjectLocalScale.y * factor, wrapCotnentsScale.z};
    }
  }
}

void LayoutObject::UpdateLayout() {
  if (!isLayoutPrepared) throw Error(Name() + " is not prepared.");
  if (!isDummy) {
    if (GameObject* object = layoutObject.Get()) {
      object->transform.SetLocalPosition(layoutPosition);
      object->transform.SetLocalScale(layoutScale);
      // A switched-off leaf keeps its object hidden.
      if (applyLayoutActive) object->SetActive(layoutActive && layoutEnabled);
    }
  }
  // Dummies are outlined too, which shows the room they reserve.
  if (IsDebugMode()) DrawOwnOutline();
}

}  // namespace mr::ui
