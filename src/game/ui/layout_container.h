// A layout node that holds other layout nodes (its child scene objects, in child order) and
// may stretch a background object behind them. Containers cannot be switched off.
#pragma once

#include <vector>

#include "game/ui/layout_item.h"

namespace mr {
class GameObject;
}

namespace mr::ui {

class LayoutContainer : public LayoutItem {
 public:
  LayoutOrientation layoutOrientation = LayoutOrientation::vertical;
  /// Stretched over the container's own box behind its children (a panel).
  Ref<GameObject> backgroundObject;
  /// Computed when placed.
  Vec3 backgroundObjectScale{1, 1, 1};
  Vec3 backgroundObjectPosition;
  /// Kept with the settings; no pass reads it.
  LayoutExtent childrenPreferredSize;
  /// The child items, in child order; rebuilt at every preparation.
  std::vector<Ref<LayoutItem>> layoutItemList;
  /// Kept with the settings; no pass reads it.
  Rect childrenBoundsRect;

  bool PrepareLayout(int depth) override;
  /// Fails: a container is always laid out.
  void SetLayoutEnabled(bool enabled) override;
  LayoutExtent GetPreferredSize() override;
  void AdjustLayoutSizeWithParentSize(LayoutSize parentWidth, LayoutSize parentHeight) override;
  void UpdateLayout() override;
  void DrawOutline() override;
  void EraseOutline() override;

  /// Inner size (without the own margins).
  virtual float GetContainerPreferredWidth() = 0;
  virtual float GetContainerPreferredHeight() = 0;
  /// What the children need together.
  virtual float GetChildrenPreferredWidth() = 0;
  virtual float GetChildrenPreferredHeight() = 0;
  LayoutExtent GetContainerPreferredSize();
  LayoutExtent GetChildrenPreferredSize();

  /// Computes where the background goes: centred on boundRect, stretched to containerSize.
  void SetupBackgroundObject(const Rect& boundRect, const LayoutExtent& containerSize);
  /// Applies the computed background scale and position.
  void ShowBackgroundObject();
};

}  // namespace mr::ui
