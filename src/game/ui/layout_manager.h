// The root of one layout tree, for one screen orientation. Its child objects are the top-level
// layout items; it stacks them in the frustum rectangle (vertical roots from the left edge,
// horizontal roots from the top edge), each at exactly its preferred size. Its screen layout
// (on the parent object) prepares and applies it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/ui/layout_types.h"
#include "game/ui/rect.h"
#include "game/ui/screen_orientation.h"

namespace mr {
class Camera;
}

namespace mr::ui {

class CameraSetting;
class LayoutItem;
class ScreenLayout;

class LayoutManager : public Behaviour {
 public:
  /// The orientation this tree lays out for.
  SCREEN_ORIENTATION screenOrientation = SCREEN_ORIENTATION::Landscape;
  /// How the top-level items are arranged.
  LayoutOrientation layoutOrientation = LayoutOrientation::vertical;
  LayoutHorizontalAlignment horizontalAlign = LayoutHorizontalAlignment::left;
  LayoutVerticalAlignment verticalAlign = LayoutVerticalAlignment::top;
  std::shared_ptr<CameraSetting> cameraSetting;
  bool isLayoutPrepared = false;
  /// The screen layout on the parent object.
  Ref<ScreenLayout> parentHolder;
  /// The top-level items, in child order.
  std::vector<Ref<LayoutItem>> layoutItemList;

  // What the items ask of their root ---------------------------------------------------
  Vec3 positionOffset() const;
  bool isOrthographic() const;
  float cameraDistance() const;
  float FOV() const;
  float orthographicSize() const;
  float aspect() const;
  Rect frustum() const;
  float pixelSize() const;
  bool IsDebugMode() const;
  Camera* GetLayoutCamera() const;

  /// Prepares, measures and places the tree; false when part of it cannot be laid out yet.
  bool PrepareLayout(std::shared_ptr<CameraSetting> setting);
  /// Places the enabled top-level items in the frustum rectangle.
  void DoLayout();
  /// The enabled top-level items together.
  LayoutExtent GetPreferredSize();
  /// Writes the placed positions, scales and active states to the UI objects.
  void UpdateLayout();
  void EraseOutline();
  /// Prepares the tree again and re-applies the screen layout.
  void LayoutPreparationRequird(const std::string& layoutObjectName);
  /// Sizes are re-measured only by preparation.
  void ScreenSizeChanged(int scrWidth, int scrHeight);
};

}  // namespace mr::ui
