/*
 * Drives a scene change from the fade's animation events. FadeToScene stores the target and sets
 * the trigger; the clip's end event comes back through OnAnimationEvent to OnFadeOutComplete,
 * which starts the load. With no animator that last step runs at once.
 */
#include "game/core/scene_changer.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/core/scene_loader_async.h"

namespace mr {

void SceneChanger::Awake() {
  if (!animator) animator = GetGameObject()->GetComponent<Animator>();
}

void SceneChanger::FadeToScene(const std::string& sceneName) {
  sceneToBeLoaded = sceneName;
  if (Animator* fade = animator.Get()) {
    fade->SetTrigger(FADE_OUT);
  } else {
    OnFadeOutComplete();  // no fade to wait for
  }
}

void SceneChanger::OnFadeOutComplete() {
  if (sceneToBeLoaded.empty()) return;
  std::string target;
  // Swapping empties the stored name before the load starts, so a repeated end event finds nothing
  // and returns instead of loading the scene twice.
  target.swap(sceneToBeLoaded);
  if (SceneLoaderAsync* loader = SceneLoaderAsync::instance) {
    loader->LoadScene(target);
    return;
  }
  // Without the persistent loader there is no loading screen, but the change still happens.
  Log::Error("no SceneLoaderAsync: " + target + " is loaded without the loading screen");
  Engine::Current().LoadScene(target);
}

void SceneChanger::OnFadeInComplete() {
  if (FadeInComplete.HasListeners()) FadeInComplete.Invoke();
}

bool SceneChanger::OnAnimationEvent(const AnimationEvent& event) {
  if (event.function == "OnFadeOutComplete") {
    OnFadeOutComplete();
    return true;
  }
  if (event.function == "OnFadeInComplete") {
    OnFadeInComplete();
    return true;
  }
  return false;
}

}  // namespace mr
