/*
 * Gathers the layout roots below a screen, sorts them by orientation, and moves the screen between
 * shown and hidden. PrepareLayout must run first, since it fills both root lists and the camera
 * setting; UpdateLayout then applies just the roots of one orientation. Show and Hide set an
 * animator trigger, and the clip's events come back through OnAnimationEvent, where the end event
 * sets the state, tells listeners and may destroy the object. With no animator, ChangeState runs
 * the same two steps itself.
 */
#include "game/ui/screen_layout.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/ui/camera_setting.h"
#include "game/ui/layout_manager.h"

namespace mr::ui {
namespace {

/// Every root below the screen in hierarchy order, skipping switched-off branches. The screen's
/// own active state does not count, so a hidden screen is laid out for the current screen too.
void CollectRoots(const Transform& node, bool isScreen, std::vector<LayoutManager*>& out) {
  // A node's own managers come before those of its children, and a switched-off child ends the
  // walk for everything below it.
  const GameObject& object = *node.GetGameObject();
  if (!isScreen && !object.ActiveSelf()) return;
  for (LayoutManager* manager : object.GetComponents<LayoutManager>()) {
    out.push_back(manager);
  }
  for (const Transform* child : node.Children()) {
    CollectRoots(*child, false, out);
  }
}

}  // namespace

void ScreenLayout::PrepareLayout(SCREEN_ORIENTATION currScreenOrientation,
                                 const std::shared_ptr<CameraSetting>& camSetting) {
  screenOrientation = currScreenOrientation;
  // A distance of 5 takes the setting derived for 5 units; 0 or less shares the given setting as
  // it is.
  cameraSetting = cameraDistance > 0 ? camSetting->GetCameraSetting(cameraDistance) : camSetting;
  animator = GetGameObject()->GetComponent<Animator>();
  std::vector<LayoutManager*> roots;
  CollectRoots(GetTransform(), true, roots);
  portraitLayouts.clear();
  landscapeLayouts.clear();
  for (LayoutManager* root : roots) {
    (root->screenOrientation == SCREEN_ORIENTATION::Portrait ? portraitLayouts : landscapeLayouts).emplace_back(root);
  }
  // Both orientations are prepared, so ScreenOrientationChanged can apply the other list without
  // gathering the roots again.
  for (LayoutManager* root : roots) {
    root->PrepareLayout(cameraSetting);
  }
}

const std::vector<Ref<LayoutManager>>& ScreenLayout::LayoutsFor(SCREEN_ORIENTATION orientation) const {
  return orientation == SCREEN_ORIENTATION::Portrait ? portraitLayouts : landscapeLayouts;
}

void ScreenLayout::UpdateLayout(SCREEN_ORIENTATION orientation) {
  SCREEN_ORIENTATION other =
      orientation == SCREEN_ORIENTATION::Portrait ? SCREEN_ORIENTATION::Landscape : SCREEN_ORIENTATION::Portrait;
  if (debugMode) {
    for (const Ref<LayoutManager>& root : LayoutsFor(other)) {
      if (root) root->EraseOutline();
    }
  }
  for (const Ref<LayoutManager>& root : LayoutsFor(orientation)) {
    // A reference may have emptied since the roots were gathered, and a root not yet prepared is
    // passed over.
    if (root && root->isLayoutPrepared) root->UpdateLayout();
  }
}

void ScreenLayout::LayoutPreparationRequird(LayoutManager& layoutManager) {
  if (cameraSetting) layoutManager.PrepareLayout(cameraSetting);
  UpdateLayout(screenOrientation);
}

void ScreenLayout::ScreenOrientationChanged(SCREEN_ORIENTATION orientation) {
  screenOrientation = orientation;
  UpdateLayout(orientation);
}

void ScreenLayout::ScreenSizeChanged(SCREEN_ORIENTATION orientation, Vec2i screenSize) {
  for (const Ref<LayoutManager>& root : portraitLayouts) {
    if (root) root->ScreenSizeChanged(screenSize.x, screenSize.y);
  }
  for (const Ref<LayoutManager>& root : landscapeLayouts) {
    if (root) root->ScreenSizeChanged(screenSize.x, screenSize.y);
  }
  UpdateLayout(orientation);
}

void ScreenLayout::Show(bool animated) {
  if (screenLayoutState == ScreenLayoutState::Shown) return;
  ChangeState(animated ? "Show" : "QuickShow", ScreenLayoutState::Shown);
}

void ScreenLayout::Hide() {
  // The state becomes Shown when the show clip ends, so a Hide during that clip has no effect.
  if (screenLayoutState != ScreenLayoutState::Shown) return;
  ChangeState("Hide", ScreenLayoutState::Hidden);
}

void ScreenLayout::HideAndDestroy() {
  // The mark is set before the hide because, with no animator, ChangeState reaches
  // StateChangeAnimationEnded inside this call and reads it there.
  shouldDestroyAfterHide = true;
  if (screenLayoutState == ScreenLayoutState::Shown) ChangeState("Hide", ScreenLayoutState::Hidden);
}

void ScreenLayout::ChangeState(const char* trigger, ScreenLayoutState state) {
  if (!animator) animator = GetGameObject()->GetComponent<Animator>();
  if (Animator* controller = animator.Get()) {
    controller->SetTrigger(trigger);
    return;
  }
  StateChangeAnimationStarted(state);
  StateChangeAnimationEnded(state);
}

void ScreenLayout::StateChangeAnimationStarted(ScreenLayoutState state) {
  Log::Debug(Name() + " starts changing to state " + std::to_string(static_cast<int>(state)));
}

void ScreenLayout::StateChangeAnimationEnded(ScreenLayoutState state) {
  screenLayoutState = state;
  // Listeners are told before the destroy, so they can still use the screen they are handed.
  if (ScreenLayoutStateChanged.HasListeners()) ScreenLayoutStateChanged.Invoke(this, state);
  if (state == ScreenLayoutState::Hidden && shouldDestroyAfterHide) Destroy(GetGameObject());
}

bool ScreenLayout::OnAnimationEvent(const AnimationEvent& event) {
  if (event.function == "StateChangeAnimationStarted") {
    // The clip's integer becomes the state by a plain cast, so it must match the enum: 2 gives
    // Hidden.
    StateChangeAnimationStarted(static_cast<ScreenLayoutState>(event.intParameter));
    return true;
  }
  if (event.function == "StateChangeAnimationEnded") {
    StateChangeAnimationEnded(static_cast<ScreenLayoutState>(event.intParameter));
    return true;
  }
  return false;
}

}  // namespace mr::ui
