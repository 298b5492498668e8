/*
 * Passes a behaviour's routine calls to the running engine's scheduler with the behaviour as
 * owner, so StopAllRoutines and the engine can end them together.
 */
#include "engine/core/behaviour.h"

#include "engine/core/engine.h"

namespace mr {

Behaviour::Behaviour() = default;

RoutineHandle Behaviour::StartRoutine(Routine routine) { return Engine::Current().Routines().Start(this, std::move(routine)); }

void Behaviour::StopRoutine(RoutineHandle& handle) {
  Engine::Current().Routines().Stop(handle);
  handle = {};
}

void Behaviour::StopAllRoutines() { Engine::Current().Routines().StopAll(this); }

}  // namespace mr
