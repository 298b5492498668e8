// The base of every layout node. A layout tree hangs under a LayoutManager; containers stack
// their child items and leaves (LayoutObject) move and scale one UI object each. The root runs
// the passes: PrepareLayout (build, check, bind), AdjustLayoutSizeWithParentSize (resolve
// matchParent), the measures, SetBoundsRect (place) and UpdateLayout (apply).
//
// Sizes and rectangles are world units on the UI plane; margins and fixed pixel sizes are screen
// pixels, turned into world units by the root's pixel size. An item keeps its margins free on
// each side of the rectangle it is given and aligns its content in what is left.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/color.h"
#include "game/ui/layout_types.h"
#include "game/ui/rect.h"
#include "game/ui/screen_orientation.h"

namespace mr {
class Camera;
class LineRenderer;
}  // namespace mr

namespace mr::ui {

class LayoutContainer;
class LayoutManager;
class LayoutSizeCalculator;

class LayoutItem;

/// Makes `items` the layout items of node's children, in child order; a child without one fails
/// with "invalid type of child:" and its name. Items already in the list for the same child are
/// kept without looking through the child's components again.
void RebuildItemList(const Transform& node, std::vector<Ref<LayoutItem>>& items);

class LayoutItem : public Behaviour {
 public:
  LayoutSize layoutWidth = LayoutSize::wrapContents;
  LayoutSize layoutHeight = LayoutSize::wrapContents;
  LayoutMargin layoutMargin;
  /// Kept with the settings; no pass reads it.
  float layoutWeight = 0;
  FixedPercentCriteria fixedPercentCriteria = FixedPercentCriteria::screenWidth;
  /// A fraction of a frustum side (fixedPercent, 1 = the whole side) or pixels (fixedPixels).
  float fixedWidth = 0;
  float fixedHeight = 0;
  /// When set, supplies the five size settings above at run time.
  Ref<LayoutSizeCalculator> sizeCalculator;
  LayoutHorizontalAlignment horizontalAlign = LayoutHorizontalAlignment::center;
  LayoutVerticalAlignment verticalAlign = LayoutVerticalAlignment::center;
  /// The root skips disabled top-level items; containers still reserve a disabled child's space.
  bool layoutEnabled = true;
  /// Outline colour in debug mode.
  Color lineColor{0, 1, 0, 1};
  /// 0 for the root's direct children, the parent's depth + 1 below.
  int depth = 0;
  /// The rectangle the parent gave in the last placing pass.
  Rect boundsRect;
  /// Set on depth-0 items only.
  Ref<LayoutManager> layoutManager;
  /// Set on deeper items only.
  Ref<LayoutContainer> parentContainer;
  bool isLayoutPrepared = false;
  /// The own object's line renderer, used for the debug outline.
  Ref<LineRenderer> outlineDrawer;

  /// Builds and checks the subtree; false when part of it cannot be laid out yet.
  virtual bool PrepareLayout(int depth);
  /// Asks for the whole tree to be prepared and laid out again.
  virtual void LayoutPreparationRequird(const std::string& layoutObjectName);
  virtual void SetLayoutEnabled(bool enabled);
  virtual LayoutExtent GetPreferredSize() = 0;
  /// Preferred sizes include the item's margins.
  virtual float GetPreferredWidth() = 0;
  virtual float GetPreferredHeight() = 0;
  virtual void AdjustLayoutSizeWithParentSize(LayoutSize parentWidth, LayoutSize parentHeight) = 0;
  virtual void SetBoundsRect(const Rect& rect) = 0;
  virtual void UpdateLayout() = 0;
  virtual void DrawOutline();
  virtual void EraseOutline();
  /// 5 pixels, in world units.
  virtual float GetLineWidth();

  // What the root knows (each walks up to the depth-0 item and asks its LayoutManager) --------
  Vec3 GetPositionOffset() const;
  Camera* GetLayoutCamera() const;
  bool IsOrthographic() const;
  float GetCameraDistance() const;
  float GetCameraFOV() const;
  float GetCameraOrthograpicSize() const;
  float GetAspect() const;
  /// The root's frustum rectangle.
  Rect GetCameraFrustum() const;
  bool IsDebugMode() const;
  /// World units per screen pixel.
  float GetPixelSize() const;
  SCREEN_ORIENTATION GetScreenOrientation() const;
  bool IsLayoutEnabled() const { return layoutEnabled; }
  Color GetLineColor() const { return lineColor; }

  /// While one lives, measures are remembered: a pass measures each node once instead of once
  /// per ancestor that asks. Outside a pass every measure is computed afresh.
  class MeasureScope {
   public:
    MeasureScope();
    ~MeasureScope();
    MeasureScope(const MeasureScope&) = delete;
    MeasureScope& operator=(const MeasureScope&) = delete;
  };
  /// Forgets the measures remembered so far (something they depend on changed).
  static void ForgetMeasures();

 protected:
  /// One remembered measure.
  struct Memo {
    uint64_t epoch = 0;
    float value = 0;
  };
  /// The remembered value, if a pass runs and it is still valid.
  static bool Recall(const Memo& memo, float& value);
  static float Remember(Memo& memo, float value);

  /// Overwrites the five size settings from the size calculator, if there is one.
  void RefreshFromSizeCalculator();
  /// The root of this item's tree, or nullptr before the item has been prepared.
  LayoutManager* RootManager() const;
  /// The frustum side fixedPercent sizes refer to.
  float PercentBase() const;
  /// The inner width or height of the parent (the frustum at depth 0).
  float ParentInnerWidth() const;
  float ParentInnerHeight() const;
  /// The outline through the corners of boundsRect; false when there is no line renderer.
  bool DrawOwnOutline();

 private:
  // The root's pixel size, frustum and offset as of the last preparation: the measures ask for
  // them at every step, and they change only with a new preparation.
  float rootPixelSize = 0;
  Rect rootFrustum;
  Vec3 rootOffset;
};

}  // namespace mr::ui
