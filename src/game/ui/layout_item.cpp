/*
 * Ties a layout node to its tree and gives it access to what the root knows. Preparation stores
 * the node's depth, links it to its LayoutManager (depth 0) or parent container (deeper), and then
 * copies the root's pixel size, frustum and offset, so the link has to exist before the copies are
 * made and the size calculator runs. Later measures read those copies, while the other camera
 * queries climb to the root at each call. Measures can be remembered during a pass; the epoch
 * counter behind that is shared by all trees.
 */
#include "game/ui/layout_item.h"

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "game/ui/camera_setting.h"
#include "game/ui/layout_container.h"
#include "game/ui/layout_manager.h"
#include "game/ui/layout_size_calculator.h"

namespace mr::ui {
namespace {

int measureScopes = 0;
// Starts at 1 while a new Memo holds epoch 0, so a memo that was never written cannot match.
uint64_t measureEpoch = 1;

}  // namespace

LayoutItem::MeasureScope::MeasureScope() {
  // Only the outermost scope opens a new epoch. A scope nested in a running pass shares the values
  // already remembered, while values left from an earlier pass carry an older epoch and are
  // ignored.
  if (measureScopes++ == 0) ++measureEpoch;
}

LayoutItem::MeasureScope::~MeasureScope() { --measureScopes; }

// Moving the epoch on makes every stored memo stale at once, in all trees, without visiting the
// items; it works in the middle of a pass too.
void LayoutItem::ForgetMeasures() { ++measureEpoch; }

bool LayoutItem::Recall(const Memo& memo, float& value) {
  if (measureScopes == 0 || memo.epoch != measureEpoch) return false;
  value = memo.value;
  return true;
}

float LayoutItem::Remember(Memo& memo, float value) {
  memo.epoch = measureEpoch;
  memo.value = value;
  return value;
}

void RebuildItemList(const Transform& node, std::vector<Ref<LayoutItem>>& items) {
  const std::vector<Transform*>& children = node.Children();
  std::vector<Ref<LayoutItem>> previous;
  // The swap leaves items empty and keeps the old entries for reuse by index. A child inserted at
  // the front shifts the later ones, so their components are looked up again. When a child fails,
  // items holds just those before it.
  previous.swap(items);
  items.reserve(children.size());
  for (size_t i = 0; i < children.size(); ++i) {
    GameObject* child = children[i]->GetGameObject();
    LayoutItem* item = i < previous.size() ? previous[i].Get() : nullptr;
    if (!item || item->IsBeingDestroyed() || item->GetGameObject() != child) item = child->GetComponent<LayoutItem>();
    if (!item) throw Error("invalid type of child:" + child->Name());
    items.emplace_back(item);
  }
}

bool LayoutItem::PrepareLayout(int itemDepth) {
  depth = itemDepth;
  isLayoutPrepared = false;
  Transform* parent = GetTransform().Parent();
  GameObject* parentObject = parent ? parent->GetGameObject() : nullptr;
  // The link of the last preparation still holds when the parent is the same (the common case
  // of a tree laid out again), which spares looking through the parent's components.
  if (depth == 0) {
    LayoutManager* manager = layoutManager.Get();
    if (!manager || manager->IsBeingDestroyed() || manager->GetGameObject() != parentObject) {
      manager = parentObject ? parentObject->GetComponent<LayoutManager>() : nullptr;
    }
    if (!manager) throw Error("zero depth LayoutItem must be attached to LayoutManager.");
    layoutManager = manager;
    parentContainer = nullptr;
  } else {
    LayoutContainer* container = parentContainer.Get();
    if (!container || container->IsBeingDestroyed() || container->GetGameObject() != parentObject) {
      container = parentObject ? parentObject->GetComponent<LayoutContainer>() : nullptr;
    }
    parentContainer = container;
    layoutManager = nullptr;
  }
  // RootManager climbs by depth and parentContainer, both set above, so the ancestors must already
  // be linked. Without a root the copies become zero, and pixel margins then measure as zero.
  const LayoutManager* root = RootManager();
  rootPixelSize = root ? root->pixelSize() : 0;
  rootFrustum = root ? root->frustum() : Rect();
  rootOffset = root ? root->positionOffset() : Vec3::Zero();
  LineRenderer* line = GetGameObject()->GetComponent<LineRenderer>();
  outlineDrawer = line;
  if (line) line->SetEnabled(false);
  RefreshFromSizeCalculator();
  return true;
}

void LayoutItem::LayoutPreparationRequird(const std::string& layoutObjectName) {
  if (LayoutContainer* parent = parentContainer.Get()) {
    parent->LayoutPreparationRequird(layoutObjectName);
  } else if (LayoutManager* manager = layoutManager.Get()) {
    manager->LayoutPreparationRequird(layoutObjectName);
  }
  // An item that has never been prepared is laid out by its first preparation.
}

void LayoutItem::SetLayoutEnabled(bool enabled) {
  if (layoutEnabled == enabled) return;
  layoutEnabled = enabled;
  LayoutPreparationRequird(Name());
}

void LayoutItem::RefreshFromSizeCalculator() {
  LayoutSizeCalculator* calculator = sizeCalculator.Get();
  if (!calculator) return;
  LayoutSize oldWidth = layoutWidth, oldHeight = layoutHeight;
  FixedPercentCriteria oldCriteria = fixedPercentCriteria;
  float oldFixedWidth = fixedWidth, oldFixedHeight = fixedHeight;
  layoutWidth = calculator->GetLayoutWidth(*this);
  layoutHeight = calculator->GetLayoutHeight(*this);
  fixedPercentCriteria = calculator->GetFixedPercentCriteria(*this);
  fixedWidth = calculator->GetFixedWidth(*this);
  fixedHeight = calculator->GetFixedHeight(*this);
  // A fresh matchParent below a parent that wraps its contents would measure itself through its
  // parent forever: it wraps too, as the size adjustment made it at preparation.
  if (LayoutContainer* parent = parentContainer.Get()) {
    if (parent->layoutWidth == LayoutSize::wrapContents && layoutWidth == LayoutSize::matchParent) {
      layoutWidth = LayoutSize::wrapContents;
    }
    if (parent->layoutHeight == LayoutSize::wrapContents && layoutHeight == LayoutSize::matchParent) {
      layoutHeight = LayoutSize::wrapContents;
    }
  }
  // Compared after the wrap rule, not before. If the calculator keeps answering matchParent below
  // a wrapping parent, the corrected value equals the stored wrapContents and the remembered
  // measures survive; otherwise every call would throw them away.
  if (layoutWidth != oldWidth || layoutHeight != oldHeight || fixedPercentCriteria != oldCriteria ||
      fixedWidth != oldFixedWidth || fixedHeight != oldFixedHeight) {
    ForgetMeasures();
  }
}

// Climbs until depth 0. An item that was never prepared has depth 0 and no manager, so it yields
// nullptr, and callers must cope with that.
LayoutManager* LayoutItem::RootManager() const {
  const LayoutItem* item = this;
  while (item->depth > 0) {
    const LayoutContainer* parent = item->parentContainer.Get();
    if (!parent) return nullptr;
    item = parent;
  }
  return item->layoutManager.Get();
}

// Returns the copy from the last preparation, so a changed camera offset shows only after the tree
// is prepared again.
Vec3 LayoutItem::GetPositionOffset() const { return rootOffset; }

Camera* LayoutItem::GetLayoutCamera() const {
  const LayoutManager* root = RootManager();
  return root ? root->GetLayoutCamera() : nullptr;
}

bool LayoutItem::IsOrthographic() const {
  const LayoutManager* root = RootManager();
  return root && root->isOrthographic();
}

float LayoutItem::GetCameraDistance() const {
  const LayoutManager* root = RootManager();
  return root ? root->cameraDistance() : 0;
}

float LayoutItem::GetCameraFOV() const {
  const LayoutManager* root = RootManager();
  return root ? root->FOV() : 0;
}

float LayoutItem::GetCameraOrthograpicSize() const {
  const LayoutManager* root = RootManager();
  return root ? root->orthographicSize() : 0;
}

float LayoutItem::GetAspect() const {
  const LayoutManager* root = RootManager();
  return root ? root->aspect() : 0;
}

Rect LayoutItem::GetCameraFrustum() const { return rootFrustum; }

bool LayoutItem::IsDebugMode() const {
  const LayoutManager* root = RootManager();
  return root && root->IsDebugMode();
}

float LayoutItem::GetPixelSize() const { return rootPixelSize; }

SCREEN_ORIENTATION LayoutItem::GetScreenOrientation() const {
  const LayoutManager* root = RootManager();
  return root ? root->screenOrientation : SCREEN_ORIENTATION::Landscape;
}

// One side serves both axes: in a 16 by 9 frustum with screenHeight, a fixedWidth of 0.5 gives
// 4.5, and so does a fixedHeight of 0.5.
float LayoutItem::PercentBase() const {
  Rect frustum = GetCameraFrustum();
  return fixedPercentCriteria == FixedPercentCriteria::screenHeight ? frustum.height : frustum.width;
}

// Asks the parent for its measured size, not its boundsRect, so it can be used before anything is
// placed.
float LayoutItem::ParentInnerWidth() const {
  if (depth == 0) return GetCameraFrustum().width;
  LayoutContainer* parent = parentContainer.Get();
  return parent ? parent->GetContainerPreferredWidth() : 0;
}

float LayoutItem::ParentInnerHeight() const {
  if (depth == 0) return GetCameraFrustum().height;
  LayoutContainer* parent = parentContainer.Get();
  return parent ? parent->GetContainerPreferredHeight() : 0;
}

float LayoutItem::GetLineWidth() { return 5 * GetPixelSize(); }

bool LayoutItem::DrawOwnOutline() {
  LineRenderer* line = outlineDrawer.Get();
  if (!line) {
    Log::Error(Name() + " has no line renderer to draw its layout outline with");
    return false;
  }
  // boundsRect is kept without the root's offset, so each corner adds it, as a leaf does for its
  // position.
  Vec3 offset = GetPositionOffset();
  const Rect& r = boundsRect;
  line->SetUseWorldSpace(false);
  line->SetLoop(true);
  line->SetWidth(GetLineWidth());
  line->SetSharedMaterial(Material::Create(Name() + " outline", Color::White(), Shader::Sprite));
  Color color = lineColor.WithAlpha(1);
  line->SetColors(color, color);
  line->SetPositions({Vec3(r.x, r.y, 0) + offset, Vec3(r.Right(), r.y, 0) + offset,
                      Vec3(r.Right(), r.Bottom(), 0) + offset, Vec3(r.x, r.Bottom(), 0) + offset});
  line->SetEnabled(true);
  return true;
}

void LayoutItem::DrawOutline() { DrawOwnOutline(); }

void LayoutItem::EraseOutline() {
  if (LineRenderer* line = outlineDrawer.Get()) line->SetEnabled(false);
}

}  // namespace mr::ui
