// Puts the engine's systems in place for a run, in the order a frame needs them: input before
// Update, animation after it, then sound and drawing after LateUpdate. The runtime calls it
// once with the backends it chose (null ones headless, GL and OpenAL in a window); tests and
// benchmarks call it with their own.
#pragma once

#include <memory>

#include "engine/audio/audio_backend.h"
#include "engine/render/render_backend.h"

namespace mr {

class Engine;

/// Null backends are used for the ones not given.
void InstallEngineSystems(Engine& engine, std::unique_ptr<RenderBackend> render = nullptr,
                          std::unique_ptr<AudioBackend> audio = nullptr);

}  // namespace mr
