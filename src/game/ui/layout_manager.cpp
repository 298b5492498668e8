/*
 * Runs a whole tree from its root: it prepares the top-level items, stacks the enabled ones along
 * one axis of the frustum, and has them write the result to the UI objects. Preparation ends by
 * placing, and UpdateLayout may follow only once it has succeeded. Items reach camera values
 * through the root, which falls back to zeros until a cameraSetting is stored. A request for a new
 * preparation goes to the screen layout if there is one.
 */
#include "game/ui/layout_manager.h"

#include <algorithm>

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "game/ui/camera_setting.h"
#include "game/ui/layout_item.h"
#include "game/ui/screen_insets.h"
#include "game/ui/screen_layout.h"

namespace mr::ui {

Vec3 LayoutManager::positionOffset() const { return cameraSetting ? cameraSetting->offset : Vec3::Zero(); }
bool LayoutManager::isOrthographic() const { return cameraSetting && cameraSetting->isOrthographic(); }
float LayoutManager::cameraDistance() const { return cameraSetting ? cameraSetting->cameraDistance : 0; }
float LayoutManager::FOV() const { return cameraSetting ? cameraSetting->FOV[Index(screenOrientation)] : 0; }
float LayoutManager::orthographicSize() const { return cameraSetting ? cameraSetting->orthographicSize() : 0; }
float LayoutManager::aspect() const { return cameraSetting ? cameraSetting->aspect[Index(screenOrientation)] : 0; }
Rect LayoutManager::frustum() const {
  if (!cameraSetting) return Rect();
  Rect f = cameraSetting->frustum[Index(screenOrientation)];
  const ScreenLayout* holder = parentHolder.Get();
  // The inset counts screen pixels. With y 5, height 10, an inset of 100 and a pixelSize of 0.01,
  // the height becomes 9 and the bottom edge moves from -5 to -4. f is a copy, so the shared
  // setting stays as it was.
  if (holder && holder->respectScreenInsets && ScreenInsets::Bottom() > 0) {
    // The bottom edge rises; the top edge (y) stays.
    f.height = std::max(0.0f, f.height - ScreenInsets::Bottom() * cameraSetting->pixelSize);
  }
  return f;
}
float LayoutManager::pixelSize() const { return cameraSetting ? cameraSetting->pixelSize : 0; }

bool LayoutManager::IsDebugMode() const {
  const ScreenLayout* holder = parentHolder.Get();
  return holder && holder->debugMode;
}

Camera* LayoutManager::GetLayoutCamera() const {
  const ScreenLayout* holder = parentHolder.Get();
  return holder ? holder->layoutCamera.Get() : nullptr;
}

bool LayoutManager::PrepareLayout(std::shared_ptr<CameraSetting> setting) {
  Transform* parent = GetTransform().Parent();
  parentHolder = parent ? parent->GetGameObject()->GetComponent<ScreenLayout>() : nullptr;
  // Stored before the items are prepared, because they copy pixel size and frustum from it through
  // this root.
  cameraSetting = std::move(setting);
  isLayoutPrepared = false;
  RebuildItemList(GetTransform(), layoutItemList);
  for (const Ref<LayoutItem>& item : layoutItemList) {
    // Stops at the first item that is not ready, leaving the later ones unprepared and this root
    // marked as not prepared.
    if (!item->PrepareLayout(0)) return false;
  }
  isLayoutPrepared = true;
  for (const Ref<LayoutItem>& item : layoutItemList) {
    item->AdjustLayoutSizeWithParentSize(LayoutSize::matchParent, LayoutSize::matchParent);
  }
  for (const Ref<LayoutItem>& item : layoutItemList) {
    // The size is dropped; the call counts for its side effects, such as a leaf taking fresh
    // settings from its size calculator. Disabled items are included, which DoLayout passes over.
    item->GetPreferredSize();
  }
  DoLayout();
  return true;
}

LayoutExtent LayoutManager::GetPreferredSize() {
  LayoutExtent total;
  for (const Ref<LayoutItem>& item : layoutItemList) {
    if (!item->layoutEnabled) continue;
    LayoutExtent s = item->GetPreferredSize();
    // Sizes add up along the stacking axis and the largest counts across it: 3 by 1 and 2 by 4
    // give 3 by 5 when vertical, 5 by 4 when horizontal.
    if (layoutOrientation == LayoutOrientation::vertical) {
      total.width = std::max(total.width, s.width);
      total.height += s.height;
    } else {
      total.width += s.width;
      total.height = std::max(total.height, s.height);
    }
  }
  return total;
}

void LayoutManager::DoLayout() {
  LayoutItem::MeasureScope pass;
  const Rect f = frustum();
  const LayoutExtent t = GetPreferredSize();
  std::vector<LayoutItem*> items;
  for (const Ref<LayoutItem>& item : layoutItemList) {
    // Filtered first, so that the last entry, which touches the bottom or right edge in the loops
    // below, is an enabled item.
    if (item->layoutEnabled) items.push_back(item.Get());
  }
  if (layoutOrientation == LayoutOrientation::vertical) {
    if (verticalAlign == LayoutVerticalAlignment::bottom) {
      // From the last item up, stacking upward from the bottom edge.
      Rect previous;
      for (size_t i = items.size(); i-- > 0;) {
        LayoutExtent s = items[i]->GetPreferredSize();
        // previous is still empty at the last item, which therefore takes its place from the
        // frustum. With y 5, height 10 and item heights 2 and 3, the last gets top edge -2 and the
        // first 0.
        Rect r = i + 1 == items.size() ? Rect(f.x, f.y - f.height + s.height, s.width, s.height)
                                       : Rect(f.x, previous.y + s.height, s.width, s.height);
        items[i]->SetBoundsRect(r);
        previous = r;
      }
      return;
    }
    float y = verticalAlign == LayoutVerticalAlignment::top ? f.y : t.height / 2;
    for (LayoutItem* item : items) {
      LayoutExtent s = item->GetPreferredSize();
      item->SetBoundsRect(Rect(f.x, y, s.width, s.height));
      y -= s.height;
    }
    return;
  }
  if (horizontalAlign == LayoutHorizontalAlignment::right) {
    Rect previous;
    for (size_t i = items.size(); i-- > 0;) {
      LayoutExtent s = items[i]->GetPreferredSize();
      Rect r = i + 1 == items.size() ? Rect(f.x + f.width - s.width, f.y, s.width, s.height)
                                     : Rect(previous.x - s.width, f.y, s.width, s.height);
      items[i]->SetBoundsRect(r);
      previous = r;
    }
    return;
  }
  // A centred row is placed about x = 0: a total width of 5 starts at -2.5 and ends at 2.5.
  float x = horizontalAlign == LayoutHorizontalAlignment::left ? f.x : -t.width / 2;
  for (LayoutItem* item : items) {
    LayoutExtent s = item->GetPreferredSize();
    item->SetBoundsRect(Rect(x, f.y, s.width, s.height));
    x += s.width;
  }
}

void LayoutManager::UpdateLayout() {
  if (!isLayoutPrepared) throw Error(Name() + " is not prepared.");
  for (const Ref<LayoutItem>& item : layoutItemList) {
    if (item->layoutEnabled) item->UpdateLayout();
  }
}

void LayoutManager::EraseOutline() {
  for (const Ref<LayoutItem>& item : layoutItemList) {
    if (item->layoutEnabled) item->EraseOutline();
  }
}

void LayoutManager::LayoutPreparationRequird(const std::string& /*layoutObjectName*/) {
  if (ScreenLayout* holder = parentHolder.Get()) {
    // Before the first preparation cameraSetting is null and the request does nothing.
    holder->LayoutPreparationRequird(*this);
  } else if (cameraSetting && PrepareLayout(cameraSetting)) {
    // A root without a screen layout applies itself.
    UpdateLayout();
  }
}

void LayoutManager::ScreenSizeChanged(int /*scrWidth*/, int /*scrHeight*/) {}

}  // namespace mr::ui
