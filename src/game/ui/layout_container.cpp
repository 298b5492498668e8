/*
 * Passes each layout step from a container down to its child items. PrepareLayout builds the child
 * list that the other steps walk, and it must succeed before UpdateLayout may run. The background
 * is handled in two stages: SetupBackgroundObject computes and stores its scale and position, and
 * ShowBackgroundObject applies them during UpdateLayout.
 */
#include "game/ui/layout_container.h"

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/ui/utility.h"

namespace mr::ui {

bool LayoutContainer::PrepareLayout(int itemDepth) {
  LayoutItem::PrepareLayout(itemDepth);
  RebuildItemList(GetTransform(), layoutItemList);
  isLayoutPrepared = true;
  for (const Ref<LayoutItem>& child : layoutItemList) {
    // Children are prepared one level deeper. The first failure ends the loop, so the siblings
    // after it are not prepared in this pass.
    if (!child->PrepareLayout(depth + 1)) {
      Log::Warning(child->Name() + " is not prepared for layout. So, Container is not prepared.");
      isLayoutPrepared = false;
      break;
    }
  }
  return isLayoutPrepared;
}

void LayoutContainer::SetLayoutEnabled(bool /*enabled*/) { throw Error("Not Implemented."); }

LayoutExtent LayoutContainer::GetPreferredSize() {
  RefreshFromSizeCalculator();
  return {GetPreferredWidth(), GetPreferredHeight()};
}

void LayoutContainer::AdjustLayoutSizeWithParentSize(LayoutSize parentWidth, LayoutSize parentHeight) {
  if (depth > 0) {
    // A parent that wraps its contents takes its size from its children, so a child matching that
    // parent would be circular; it wraps its own contents instead. The root, at depth 0, is
    // exempt. The change overwrites layoutWidth itself and must precede the loop below, which
    // hands the new value to the children.
    if (parentWidth == LayoutSize::wrapContents && layoutWidth == LayoutSize::matchParent) {
      layoutWidth = LayoutSize::wrapContents;
    }
    if (parentHeight == LayoutSize::wrapContents && layoutHeight == LayoutSize::matchParent) {
      layoutHeight = LayoutSize::wrapContents;
    }
  }
  int count = 0;
  std::string names;
  for (const Ref<LayoutItem>& child : layoutItemList) {
    child->AdjustLayoutSizeWithParentSize(layoutWidth, layoutHeight);
    // Tested after the child has adjusted itself, so a nested container that just switched to
    // wrapContents is not counted. A child matching both ways counts once, but one matching in
    // width and another in height make 2 and fail.
    if (child->layoutWidth == LayoutSize::matchParent || child->layoutHeight == LayoutSize::matchParent) {
      ++count;
      names += child->Name() + " ";
    }
  }
  if (count > 1) throw Error("invalid layoutSize.matchParent count=" + std::to_string(count) + " ::: " + names);
}

LayoutExtent LayoutContainer::GetContainerPreferredSize() {
  return {GetContainerPreferredWidth(), GetContainerPreferredHeight()};
}

LayoutExtent LayoutContainer::GetChildrenPreferredSize() {
  return {GetChildrenPreferredWidth(), GetChildrenPreferredHeight()};
}

void LayoutContainer::SetupBackgroundObject(const Rect& boundRect, const LayoutExtent& containerSize) {
  GameObject* background = backgroundObject.Get();
  if (!background) return;
  Vec3 s = Utility::GetRealSize(*background).size;
  Vec3 k = background->transform.LocalScale();
  auto stretch = [](float target, float size, float scale, float fallback) {
    // Dividing out the current scale gives the unscaled size: 4 units at scale 2 is 2 natural, so
    // a target of 6 needs scale 3. When no positive natural size results, the current scale is
    // kept.
    float natural = scale != 0 ? size / scale : 0;
    return natural > 0 ? target / natural : fallback;
  };
  backgroundObjectScale = {stretch(containerSize.width, s.x, k.x, k.x), stretch(containerSize.height, s.y, k.y, k.y),
                           k.z};
  backgroundObjectPosition = Vec3(boundRect.CenterX(), boundRect.CenterY(), 0) + GetPositionOffset();
}

void LayoutContainer::ShowBackgroundObject() {
  GameObject* background = backgroundObject.Get();
  if (!background) return;
  background->transform.SetLocalScale(backgroundObjectScale);
  background->transform.SetLocalPosition(backgroundObjectPosition);
}

void LayoutContainer::UpdateLayout() {
  // An unprepared container is an error here, whereas DrawOutline and EraseOutline just return.
  if (!isLayoutPrepared) throw Error(Name() + " is not prepared.");
  if (IsDebugMode()) DrawOwnOutline();
  // Uses what SetupBackgroundObject stored last, so that has to run again after the container's
  // size changes.
  ShowBackgroundObject();
  for (const Ref<LayoutItem>& child : layoutItemList) {
    child->UpdateLayout();
  }
}

void LayoutContainer::DrawOutline() {
  if (!isLayoutPrepared) return;
  DrawOwnOutline();
  for (const Ref<LayoutItem>& child : layoutItemList) {
    child->DrawOutline();
  }
}

void LayoutContainer::EraseOutline() {
  if (!isLayoutPrepared) return;
  LayoutItem::EraseOutline();
  for (const Ref<LayoutItem>& child : layoutItemList) {
    child->EraseOutline();
  }
}

}  // namespace mr::ui
