#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_source.h"

namespace mr {

std::vector<AudioSource*>& AudioSourceRegistry();

namespace {
AudioSystem* current = nullptr;
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> b)
    : backend(b ? std::move(b) : std::make_unique<NullAudioBackend>()) {
  current = this;
}

AudioSystem::~AudioSystem() {
  // Sources that outlive the system (none in a normal run) must not reach a dead backend.
  for (AudioSource* s : AudioSourceRegistry()) {
    s->voice = 0;
    s->oneShots.clear();
  }
  if (current == this) current = nullptr;
}

AudioSystem* AudioSystem::Current() { return current; }

void AudioSystem::SetMasterVolume(float volume) {
  masterVolume = std::clamp(volume, 0.0f, 1.0f);
  backend->SetMasterVolume(masterVolume);
}

void AudioSystem::SetPaused(bool value) {
  if (value == paused) return;
  paused = value;
  // The null backend stands still while paused; a sound card keeps its voices and is told so.
  for (AudioSource* s : AudioSourceRegistry()) {
    std::vector<VoiceId> voices;
    if (s->voice) voices.push_back(s->voice);
    for (const auto& o : s->oneShots) voices.push_back(o.voice);
    for (VoiceId v : voices) {
      if (paused && backend->IsPlaying(v)) {
        backend->Pause(v);
        pausedVoices.push_back(v);
      }
    }
  }
  if (!paused) {
    for (VoiceId v : pausedVoices) backend->Resume(v);
    pausedVoices.clear();
  }
}

void AudioSystem::AfterLateUpdate() {
  Engine* engine = Engine::CurrentOrNull();
  if (!paused) backend->Update(engine ? engine->UnscaledDeltaTime() : 0);
  std::vector<AudioSource*> sources = AudioSourceRegistry();
  for (AudioSource* s : sources) s->Update();
}

}  // namespace mr
