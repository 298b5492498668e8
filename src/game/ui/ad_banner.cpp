#include "game/ui/ad_banner.h"

#include "engine/core/game_object.h"
#include "engine/platform/device.h"
#include "game/ui/layout_self_check.h"
#include "game/ui/screen_insets.h"
#include "game/ui/screen_layout.h"
#include "game/ui/screen_layout_host.h"

namespace mr::ui {

void AdBanner::Awake() {
  if (GameObject* b = banner.Get()) b->SetActive(shown);
  if (ScreenLayoutHost* h = host.Get()) {
    Ref<AdBanner> self(this);
    h->LayoutApplied.Subscribe(this, [self] {
      if (AdBanner* face = self.Get(); face && face->shown) face->ReserveEdge();
    });
  }
}

void AdBanner::OnDestroy() {
  if (shown) ScreenInsets::SetBottom(0);
}

void AdBanner::Show() {
  shown = true;
  if (GameObject* b = banner.Get()) b->SetActive(true);
  ReserveEdge();
}

void AdBanner::Hide() {
  shown = false;
  if (GameObject* b = banner.Get()) b->SetActive(false);
  ScreenInsets::SetBottom(0);
}

void AdBanner::ReserveEdge() {
  GameObject* b = banner.Get();
  Camera* camera = uiCamera.Get();
  // Before its screen is laid out the banner is not where it will be; the first layout tells.
  const ScreenLayout* screen = b ? b->GetComponentInParent<ScreenLayout>() : nullptr;
  if (screen && !screen->cameraSetting) return;
  ScreenRect rect;
  if (!b || !camera || !DrawnScreenRect(*b, *camera, rect)) return;
  // Screen rectangles count from the bottom edge: what the banner covers from there up.
  ScreenInsets::SetBottom(rect.y + rect.height + gap);
}

}  // namespace mr::ui
