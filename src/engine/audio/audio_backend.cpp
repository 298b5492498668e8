/*
 * Playback is simulated without a device: each voice is a map entry whose position Update moves by
 * frame time multiplied by pitch. Play and Resume mark a voice as fresh, and the next Update only
 * clears that mark, so movement begins one Update later. Calls with an unknown id do nothing, and
 * queries for one answer false or 0.
 */
#include "engine/audio/audio_backend.h"

#include <algorithm>
#include <cmath>

namespace mr {

VoiceId NullAudioBackend::CreateVoice() {
  // Ids count up from 1, so 0 stays free for AudioSource to mean that it has no voice yet.
  VoiceId id = nextVoice++;
  voices[id] = Voice{};
  return id;
}

void NullAudioBackend::DestroyVoice(VoiceId voice) { voices.erase(voice); }

void NullAudioBackend::Play(VoiceId voice, const AudioClipPtr& clip, float offset) {
  auto it = voices.find(voice);
  if (it == voices.end()) return;
  Voice& v = it->second;
  v.clip = clip;
  float length = clip ? clip->Length() : 0;
  // A null clip has length 0 here, so the position becomes 0 and the voice is left not playing.
  v.position = std::clamp(offset, 0.0f, length);
  v.playing = clip != nullptr;
  v.paused = false;
  v.fresh = true;
}

void NullAudioBackend::Pause(VoiceId voice) {
  auto it = voices.find(voice);
  // The playing flag stays set under a pause, which is why IsPlaying tests both flags and Resume
  // only has to clear one.
  if (it != voices.end() && it->second.playing) it->second.paused = true;
}

void NullAudioBackend::Resume(VoiceId voice) {
  auto it = voices.find(voice);
  if (it == voices.end() || !it->second.paused) return;
  it->second.paused = false;
  it->second.fresh = true;
}

void NullAudioBackend::Stop(VoiceId voice) {
  auto it = voices.find(voice);
  if (it == voices.end()) return;
  it->second.playing = it->second.paused = false;
  it->second.position = 0;
}

void NullAudioBackend::SetParameters(VoiceId voice, float volume, float pitch, bool loop) {
  auto it = voices.find(voice);
  if (it == voices.end()) return;
  it->second.volume = volume;
  it->second.pitch = pitch;
  it->second.loop = loop;
}

bool NullAudioBackend::IsPlaying(VoiceId voice) const {
  auto it = voices.find(voice);
  return it != voices.end() && it->second.playing && !it->second.paused;
}

bool NullAudioBackend::IsPaused(VoiceId voice) const {
  auto it = voices.find(voice);
  return it != voices.end() && it->second.paused;
}

float NullAudioBackend::Position(VoiceId voice) const {
  auto it = voices.find(voice);
  return it == voices.end() ? 0 : it->second.position;
}

void NullAudioBackend::SetPosition(VoiceId voice, float seconds) {
  auto it = voices.find(voice);
  if (it == voices.end()) return;
  float length = it->second.clip ? it->second.clip->Length() : 0;
  it->second.position = std::clamp(seconds, 0.0f, length);
}

void NullAudioBackend::Update(float dt) {
  for (auto& [id, v] : voices) {
    if (!v.playing || v.paused) continue;
    if (v.fresh) {
      // Started during this frame: it sounds from now on, so it advances from the next frame.
      v.fresh = false;
      continue;
    }
    float length = v.clip ? v.clip->Length() : 0;
    v.position += dt * v.pitch;
    // This ends even a looping voice with an empty clip, and keeps fmod below from dividing by
    // zero.
    if (length <= 0) {
      v.playing = false;
      v.position = 0;
    } else if (v.position >= length) {
      if (v.loop) {
        // The overshoot is carried into the next round: in a looping 2 second clip, a position of
        // 2.2 continues at 0.2, and a step longer than the clip still lands inside it.
        v.position = std::fmod(v.position, length);
      } else {
        v.playing = false;
        v.position = 0;
      }
    }
  }
}

size_t NullAudioBackend::PlayingCount() const {
  size_t n = 0;
  for (const auto& [id, v] : voices) n += (v.playing && !v.paused) ? 1 : 0;
  return n;
}

float NullAudioBackend::Volume(VoiceId voice) const {
  auto it = voices.find(voice);
  return it == voices.end() ? 0 : it->second.volume;
}

float NullAudioBackend::Pitch(VoiceId voice) const {
  auto it = voices.find(voice);
  return it == voices.end() ? 0 : it->second.pitch;
}

}  // namespace mr
