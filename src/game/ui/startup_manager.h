// The first scene's wait for the localized texts: once a frame it asks the localization
// manager whether its table is ready, and raises Ready when it is. The scene decides what
// comes next (the start-up scene changes to the menu then).
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/event.h"

namespace mr {

class StartupManager : public Behaviour {
 public:
  Event<> Ready;

  void Start() override;
  bool IsDone() const { return done; }

 private:
  Routine WaitForLocalization();
  bool done = false;
};

}  // namespace mr
