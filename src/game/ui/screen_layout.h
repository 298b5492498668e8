// One screen of UI: the layout roots for both orientations found below it, the camera setting
// they share, and the screen's state, changed by its show and hide clips. The scene data gives
// the screen's object an animation controller with the triggers "Show", "QuickShow" and "Hide",
// whose clips call StateChangeAnimationStarted and StateChangeAnimationEnded with the state
// they lead to (1 Shown, 2 Hidden) at their first and last frame.
#pragma once

#include <memory>
#include <vector>

#include "engine/anim/animation_event.h"
#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/map/vec2i.h"
#include "game/ui/screen_orientation.h"

namespace mr {
class Animator;
class Camera;
}  // namespace mr

namespace mr::ui {

class CameraSetting;
class LayoutManager;

enum class ScreenLayoutState { Ready = 0, Shown = 1, Hidden = 2 };

class ScreenLayout : public Behaviour, public AnimationEventReceiver {
 public:
  /// The camera the items report as theirs.
  Ref<Camera> layoutCamera;
  /// The setting at this screen's own distance.
  std::shared_ptr<CameraSetting> cameraSetting;
  /// Distance of this screen's UI plane from the camera; 0 takes the given setting's.
  float cameraDistance = 0;
  /// Draw layout outlines and log layout details.
  bool debugMode = false;
  ScreenLayoutState screenLayoutState = ScreenLayoutState::Ready;
  std::vector<Ref<LayoutManager>> portraitLayouts;
  std::vector<Ref<LayoutManager>> landscapeLayouts;
  /// The orientation last prepared or changed to.
  SCREEN_ORIENTATION screenOrientation = SCREEN_ORIENTATION::Landscape;
  /// Raised when a show or hide clip ends.
  Event<ScreenLayout*, ScreenLayoutState> ScreenLayoutStateChanged;
  Ref<Animator> animator;
  /// Destroy the screen's object once hidden.
  bool shouldDestroyAfterHide = false;
  /// Lay the trees out inside the screen's insets (off for the pieces that fill the insets, such
  /// as the ad banner, and for full-screen cards).
  bool respectScreenInsets = true;

  /// Prepares every root below the screen, both orientations; follow it with UpdateLayout.
  virtual void PrepareLayout(SCREEN_ORIENTATION currScreenOrientation,
                             const std::shared_ptr<CameraSetting>& camSetting);
  /// Applies the prepared roots of the orientation.
  virtual void UpdateLayout(SCREEN_ORIENTATION orientation);
  virtual void ScreenOrientationChanged(SCREEN_ORIENTATION orientation);
  /// Re-applies the roots; nothing is measured again.
  virtual void ScreenSizeChanged(SCREEN_ORIENTATION orientation, Vec2i screenSize);
  /// "Show" (animated) or "QuickShow", unless already shown.
  virtual void Show(bool animated);
  /// "Hide", only when shown.
  virtual void Hide();
  virtual void StateChangeAnimationStarted(ScreenLayoutState state);
  virtual void StateChangeAnimationEnded(ScreenLayoutState state);
  /// Hides the screen and destroys it once hidden (only marks it when it is not shown).
  void HideAndDestroy();
  /// Prepares that root again and re-applies the screen.
  void LayoutPreparationRequird(LayoutManager& layoutManager);
  /// The roots of the orientation.
  const std::vector<Ref<LayoutManager>>& LayoutsFor(SCREEN_ORIENTATION orientation) const;

  bool OnAnimationEvent(const AnimationEvent& event) override;

 private:
  /// Without an animation controller a state change takes effect at once.
  void ChangeState(const char* trigger, ScreenLayoutState state);
};

}  // namespace mr::ui
