// A layout leaf: places one UI object that lives elsewhere in the scene, by moving it to the
// centre of its content box and scaling it so that its natural size (its measured size at
// scale 1) fills that box. A dummy leaf is a spacer of fixed size with no object.
#pragma once

#include <string>

#include "engine/render/bounds.h"
#include "game/ui/layout_item.h"

namespace mr {
class GameObject;
}

namespace mr::ui {

class LayoutObject : public LayoutItem {
 public:
  LayoutBindingType layoutBindingType = LayoutBindingType::StaticBinding;
  /// The UI object this leaf places.
  Ref<GameObject> layoutObject;
  /// A spacer with a fixed size and no UI object.
  bool isDummy = false;
  /// Whether this leaf also sets the UI object's active state (to layoutActive).
  bool applyLayoutActive = false;
  bool layoutActive = true;
  /// Scales the object by one factor on both sides (the smaller of the two its box allows), so
  /// a box of another shape never squashes what it places; the object is centred in its box.
  bool preserveAspect = false;
  /// Multiplies the natural size for wrapContents; its z is the z scale given to the object.
  Vec3 wrapCotnentsScale{1, 1, 1};
  /// Natural size of the UI object at scale 1, as bound.
  Vec3 layoutObjectOrgSize;
  /// Measured bounds of the UI object.
  Bounds layoutObjectRealSize;
  /// The UI object's local scale when measured.
  Vec3 layoutObjectLocalScale{1, 1, 1};
  /// Computed local position and scale of the UI object.
  Vec3 layoutPosition;
  Vec3 layoutScale{1, 1, 1};

  bool PrepareLayout(int depth) override;
  void SetLayoutEnabled(bool enabled) override;
  LayoutExtent GetPreferredSize() override;
  float GetPreferredWidth() override;
  float GetPreferredHeight() override;
  void AdjustLayoutSizeWithParentSize(LayoutSize parentWidth, LayoutSize parentHeight) override;
  void SetBoundsRect(const Rect& rect) override;
  void UpdateLayout() override;

  /// Hands a UI object to a dynamic leaf and lays the whole tree out again with it.
  void BindDinamically(GameObject* object);

 private:
  void Bind();
  float NaturalWidth() const;
  float NaturalHeight() const;
  /// Preferred sizes without the margins.
  float ContentWidth();
  float ContentHeight();

  Memo widthMemo, heightMemo;
  /// Measured by the preparation of the pass that now places it.
  bool freshlyBound = false;
};

}  // namespace mr::ui
