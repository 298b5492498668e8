/*
 * Adds the input, animation, audio and render systems to the engine and moves the two backends
 * into the systems that use them, passing a null backend on unchanged.
 */
#include "engine/app/engine_systems.h"

#include "engine/anim/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/render/render_system.h"

namespace mr {

void InstallEngineSystems(Engine& engine, std::unique_ptr<RenderBackend> render, std::unique_ptr<AudioBackend> audio) {
  engine.AddSystem(std::make_unique<InputSystem>());
  engine.AddSystem(std::make_unique<AnimationSystem>());
  engine.AddSystem(std::make_unique<AudioSystem>(std::move(audio)));
  engine.AddSystem(std::make_unique<RenderSystem>(std::move(render)));
}

}  // namespace mr
