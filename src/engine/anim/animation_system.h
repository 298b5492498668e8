// Runs every enabled Animator once per frame, after Update and routines: first the triggers set
// since the last step start their clips, then running clips advance; triggers set by event
// receivers during the step start in the same step (up to a few rounds). Install one per engine:
//   engine.AddSystem(std::make_unique<AnimationSystem>());
#pragma once

#include "engine/core/engine.h"

namespace mr {

class AnimationSystem : public EngineSystem {
 public:
  AnimationSystem();
  ~AnimationSystem() override;
  static AnimationSystem* Current();

  void AfterUpdate() override;
  /// Runs the step now (tests; AfterUpdate does this every frame).
  void Step();
};

}  // namespace mr
