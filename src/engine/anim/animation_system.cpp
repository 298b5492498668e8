#include "engine/anim/animation_system.h"

#include "engine/anim/animator.h"
#include "engine/core/object.h"

namespace mr {

std::vector<Animator*>& AnimatorRegistry();

namespace {
AnimationSystem* current = nullptr;
// Receivers that set triggers on other animators get them started in the same step, up to
// this many rounds (a loop of clips that retrigger each other waits for the next frame).
constexpr int MAX_TRIGGER_ROUNDS = 8;
}  // namespace

AnimationSystem::AnimationSystem() { current = this; }

AnimationSystem::~AnimationSystem() {
  if (current == this) current = nullptr;
}

AnimationSystem* AnimationSystem::Current() { return current; }

void AnimationSystem::AfterUpdate() { Step(); }

void AnimationSystem::Step() {
  auto snapshot = [] {
    std::vector<Ref<Animator>> list;
    for (Animator* a : AnimatorRegistry()) list.emplace_back(a);
    return list;
  };
  std::vector<Ref<Animator>> animators = snapshot();
  for (auto& ref : animators) {
    if (Animator* a = ref.Get()) a->startedThisStep = false;
  }
  for (auto& ref : animators) {
    Animator* a = ref.Get();
    if (a && a->IsActiveAndEnabled()) a->Step(false);
  }
  for (int round = 0; round < MAX_TRIGGER_ROUNDS; ++round) {
    bool any = false;
    for (auto& ref : snapshot()) {
      Animator* a = ref.Get();
      if (a && a->IsActiveAndEnabled() && a->HasPendingTrigger()) {
        a->Step(true);
        any = true;
      }
    }
    if (!any) break;
  }
}

}  // namespace mr
