// The fade of a playable scene, on the object that carries the full-screen fade. FadeToScene
// plays the fade-out and, when it has ended, hands the change to the persistent loader (the
// loading screen, then the target). The scene's fade-in clip starts when the scene starts; at
// its end FadeInComplete tells the scene manager that the player can see the scene.
#pragma once

#include <string>

#include "engine/anim/animation_event.h"
#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace mr {

class Animator;

class SceneChanger : public Behaviour, public AnimationEventReceiver {
 public:
  static constexpr const char* FADE_IN = "FadeIn";
  static constexpr const char* FADE_OUT = "FadeOut";

  /// Raised when the fade-in has ended.
  Event<> FadeInComplete;
  /// The fade; its clips call OnFadeInComplete and OnFadeOutComplete at their end.
  Ref<Animator> animator;

  void Awake() override;
  /// Starts the fade-out towards sceneName; a second call before it ends replaces the name.
  void FadeToScene(const std::string& sceneName);
  void OnFadeOutComplete();
  void OnFadeInComplete();
  bool OnAnimationEvent(const AnimationEvent& event) override;
  /// The scene the running fade-out leads to ("" when none).
  const std::string& SceneToBeLoaded() const { return sceneToBeLoaded; }

 private:
  std::string sceneToBeLoaded;
};

}  // namespace mr
