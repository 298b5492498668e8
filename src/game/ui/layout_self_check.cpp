/*
 * Walks the layout trees a shown screen currently applies, gathers the objects they place, and
 * measures what each object draws in screen pixels. CheckLayouts drives it: CollectItems flattens
 * a tree into Entry records that remember their enclosing containers, DrawnScreenRect fills in
 * each rectangle, and Stacked and Overlap then decide which pairs count. Measuring comes before
 * comparing, so entries that draw nothing have dropped out by then. Nothing in the scene or the
 * trees is changed; the findings go only into the returned LayoutCheck.
 */
#include "game/ui/layout_self_check.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/bounds.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_label.h"
#include "game/ui/layout_container.h"
#include "game/ui/layout_manager.h"
#include "game/ui/layout_object.h"
#include "game/ui/screen_layout.h"

namespace mr::ui {
namespace {

/// Rectangles closer than this (pixels) are taken as touching, not overlapping.
constexpr float TOLERANCE = 0.5f;

struct Entry {
  const GameObject* object;
  /// The containers it is laid out inside.
  std::vector<const LayoutContainer*> under;
  /// For a background: the container it stands behind.
  const LayoutContainer* covers = nullptr;
  // Empty until CheckLayouts measures the object; only measured entries are compared.
  ScreenRect rect;
};

// The first box replaces total instead of widening it, so whatever total held at the start never
// becomes part of the result.
void Widen(Bounds& total, bool& any, const Bounds& b) {
  if (any) {
    total.Encapsulate(b);
  } else {
    total = b;
    any = true;
  }
}

// Recurses depth first into one shared total. An inactive object ends the walk for its whole
// subtree.
void CollectDrawn(const GameObject& object, Bounds& total, bool& any) {
  if (!object.ActiveInHierarchy()) return;
  Vec3 position = object.transform.Position();
  Vec3 scale = object.transform.LossyScale();
  // A mirrored object has a negative scale: the centre offset must keep the sign, but the size
  // must not. With scale -2, a local centre at 3 and a size of 4 give an offset of -6 and a size
  // of 8.
  auto place = [&](const Bounds& local) {
    Vec3 size = Vec3::Scale(local.size, scale);
    Widen(
        total, any,
        Bounds(position + Vec3::Scale(local.center, scale), {std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)}));
  };
  for (const MeshRenderer* r : object.GetComponents<MeshRenderer>()) {
    if (r->Enabled() && r->GetMesh()) place(r->GetMesh()->GetBounds());
  }
  for (const TextLabel* label : object.GetComponents<TextLabel>()) {
    if (label->Enabled() && label->RenderedWidth() > 0) place(label->LocalBounds());
  }
  for (const Transform* child : object.transform.Children()) {
    CollectDrawn(*child->GetGameObject(), total, any);
  }
}

// The under list is one path shared by the whole recursion: a container is pushed before its
// children and popped after them, and each entry takes its own copy.
void CollectItems(const LayoutItem& item, std::vector<const LayoutContainer*>& under, std::vector<Entry>& out) {
  if (const auto* leaf = dynamic_cast<const LayoutObject*>(&item)) {
    if (const GameObject* object = leaf->layoutObject.Get(); object && !leaf->isDummy) {
      out.push_back({object, under, nullptr, {}});
    }
    return;
  }
  const auto* container = dynamic_cast<const LayoutContainer*>(&item);
  if (!container) return;
  if (const GameObject* background = container->backgroundObject.Get()) {
    // Recorded before the container is pushed, so the background does not count as lying inside
    // its own container; covers carries that link instead.
    out.push_back({background, under, container, {}});
  }
  under.push_back(container);
  for (const Ref<LayoutItem>& child : container->layoutItemList) {
    if (const LayoutItem* c = child.Get()) CollectItems(*c, under, out);
  }
  under.pop_back();
}

bool Stacked(const Entry& a, const Entry& b) {
  if (a.object == b.object) return true;
  if (a.object->transform.IsChildOf(&b.object->transform) || b.object->transform.IsChildOf(&a.object->transform)) {
    return true;
  }
  auto inside = [](const Entry& e, const LayoutContainer* c) {
    return std::find(e.under.begin(), e.under.end(), c) != e.under.end();
  };
  // Tells whether one entry is a background and the other was laid out at any depth inside its
  // container. Two backgrounds of nested containers also match, since the inner one has the outer
  // container in its under list.
  return (a.covers && inside(b, a.covers)) || (b.covers && inside(a, b.covers));
}

// Rectangles that lie apart give a negative width or height here. If a ends at x = 100 and b
// starts at 99.7, the shared width is 0.3 and the pair is only touching.
bool Overlap(const ScreenRect& a, const ScreenRect& b) {
  float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return w > TOLERANCE && h > TOLERANCE;
}

}  // namespace

bool DrawnScreenRect(const GameObject& object, const Camera& camera, ScreenRect& out) {
  Bounds total;
  bool any = false;
  CollectDrawn(object, total, any);
  // Only a size of zero on both axes is rejected. On false, out is left as it was.
  if (!any || (total.size.x <= 0 && total.size.y <= 0)) return false;
  // The face towards the camera; the UI camera looks along +z.
  float z = total.Min().z;
  Vec3 a = camera.WorldToScreenPoint({total.Min().x, total.Min().y, z});
  Vec3 b = camera.WorldToScreenPoint({total.Max().x, total.Max().y, z});
  // Taking the minimum and the absolute difference keeps the rectangle's size positive whichever
  // way the projected corners are ordered.
  out = {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
  return true;
}

LayoutCheck CheckLayouts(const std::vector<ScreenLayout*>& screens, const Camera& camera, int screenWidth,
                         int screenHeight) {
  LayoutCheck check;
  const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
  for (const ScreenLayout* screen : screens) {
    if (!screen || screen->screenLayoutState == ScreenLayoutState::Hidden) continue;
    if (!screen->GetGameObject()->ActiveInHierarchy()) continue;
    const Camera* view = screen->layoutCamera ? screen->layoutCamera.Get() : &camera;
    // Shared by all roots of the screen, so objects from different roots are compared with each
    // other too.
    std::vector<Entry> entries;
    for (const Ref<LayoutManager>& root : screen->LayoutsFor(screen->screenOrientation)) {
      if (!root || !root->isLayoutPrepared) continue;
      for (const Ref<LayoutItem>& item : root->layoutItemList) {
        if (!item || !item->layoutEnabled) continue;
        std::vector<const LayoutContainer*> under;
        CollectItems(*item, under, entries);
      }
    }
    std::vector<Entry> visible;
    for (Entry& e : entries) {
      if (!e.object->ActiveInHierarchy() || !DrawnScreenRect(*e.object, *view, e.rect)) continue;
      // An object placed by several leaves is kept once, with its first entry, so it cannot be
      // reported off the screen twice.
      bool seen = std::any_of(visible.begin(), visible.end(), [&](const Entry& v) { return v.object == e.object; });
      if (!seen) visible.push_back(e);
    }
    for (const Entry& e : visible) {
      const ScreenRect& r = e.rect;
      // On a screen 1080 wide, a right edge at 1080.4 passes and one at 1080.6 counts. An object
      // that leaves on several sides is still one finding.
      if (r.x < -TOLERANCE || r.y < -TOLERANCE || r.x + r.width > w + TOLERANCE || r.y + r.height > h + TOLERANCE) {
        ++check.offscreen;
        check.problems.push_back(screen->Name() + ": " + e.object->Name() + " is not wholly on the screen");
      }
    }
    for (size_t i = 0; i < visible.size(); ++i) {
      // Starting at i + 1 visits each pair once; three objects that all overlap one another give
      // three findings.
      for (size_t j = i + 1; j < visible.size(); ++j) {
        if (Stacked(visible[i], visible[j]) || !Overlap(visible[i].rect, visible[j].rect)) continue;
        ++check.overlaps;
        check.problems.push_back(screen->Name() + ": " + visible[i].object->Name() + " overlaps " +
                                 visible[j].object->Name());
      }
    }
  }
  return check;
}

}  // namespace mr::ui
