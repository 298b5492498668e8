/*
 * A source drives one main voice and a list of one-shot voices on the current AudioSystem's
 * backend, which it looks up again on each call. The main voice is created by the first Play and
 * then reused, while each one-shot gets its own voice, which Update destroys once it is neither
 * playing nor paused. Without a system, two logical flags stand in for the play and pause state.
 * OnEnable and OnDisable maintain the registry through which AudioSystem reaches the sources.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_system.h"

namespace mr {

std::vector<AudioSource*>& AudioSourceRegistry() {
  static std::vector<AudioSource*> list;
  return list;
}

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() {
  auto& list = AudioSourceRegistry();
  // The registry holds plain pointers, so a source that dies without OnDisable must still take
  // itself out.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  ReleaseVoices();
}

AudioBackend* AudioSource::BackendOrNull() const {
  AudioSystem* system = AudioSystem::Current();
  return system ? &system->Backend() : nullptr;
}

void AudioSource::ReleaseVoices() {
  AudioBackend* b = BackendOrNull();
  if (b) {
    if (voice) b->DestroyVoice(voice);
    for (const OneShot& s : oneShots) b->DestroyVoice(s.voice);
  }
  voice = 0;
  oneShots.clear();
}

void AudioSource::SetClip(AudioClipPtr value) {
  // A new clip always starts from its beginning.
  Stop();
  clip = std::move(value);
}

void AudioSource::SetVolume(float value) {
  volume = std::clamp(value, 0.0f, 1.0f);
  PushParameters();
}

void AudioSource::SetPitch(float value) {
  // The lower limit stays above zero because a voice at pitch 0 would stand still and never end.
  pitch = std::clamp(value, 0.01f, 3.0f);
  PushParameters();
}

void AudioSource::SetLoop(bool value) {
  loop = value;
  PushParameters();
}

void AudioSource::SetMute(bool value) {
  mute = value;
  PushParameters();
}

void AudioSource::PushParameters() {
  AudioBackend* b = BackendOrNull();
  if (!b) return;
  // Muting sends 0 but leaves the stored volume alone, so unmuting brings it back. One-shots scale
  // the result: volume 0.5 with scale 0.8 gives 0.4.
  float v = mute ? 0.0f : volume;
  if (voice) b->SetParameters(voice, v, pitch, loop);
  for (const OneShot& s : oneShots) b->SetParameters(s.voice, v * s.volumeScale, pitch, false);
}

void AudioSource::Play() {
  if (!clip) return;
  AudioBackend* b = BackendOrNull();
  if (!b) {
    logicalPlaying = true;
    logicalPaused = false;
    return;
  }
  if (!voice) voice = b->CreateVoice();
  // Settings changed before the voice existed were only stored, so they are sent before the clip
  // starts.
  PushParameters();
  if (b->IsPaused(voice)) {
    b->Resume(voice);
  } else {
    // A voice that is already playing restarts at 0; an idle one starts where SetTime left
    // pausedAt. After SetTime(2) on a stopped source, Play starts at 2 seconds and a second Play
    // during playback starts at 0.
    float from = b->IsPlaying(voice) ? 0 : pausedAt;
    b->Play(voice, clip, from);
  }
  pausedAt = 0;
  for (const OneShot& s : oneShots) b->Resume(s.voice);
}

void AudioSource::Pause() {
  AudioBackend* b = BackendOrNull();
  if (!b) {
    // A repeated Pause finds logicalPlaying false and leaves logicalPaused set, so UnPause still
    // works.
    if (logicalPlaying) logicalPaused = true;
    logicalPlaying = false;
    return;
  }
  if (voice) b->Pause(voice);
  for (const OneShot& s : oneShots) b->Pause(s.voice);
}

void AudioSource::UnPause() {
  AudioBackend* b = BackendOrNull();
  if (!b) {
    if (logicalPaused) logicalPlaying = true;
    logicalPaused = false;
    return;
  }
  if (voice) b->Resume(voice);
  for (const OneShot& s : oneShots) b->Resume(s.voice);
}

void AudioSource::Stop() {
  logicalPlaying = logicalPaused = false;
  pausedAt = 0;
  AudioBackend* b = BackendOrNull();
  if (!b) return;
  if (voice) b->Stop(voice);
  // One-shot voices are destroyed because nothing restarts them, while the main voice is only
  // stopped and waits for the next Play.
  for (const OneShot& s : oneShots) b->DestroyVoice(s.voice);
  oneShots.clear();
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
  AudioBackend* b = BackendOrNull();
  if (!oneShot || !b) return;
  // The scale is kept with the voice so that PushParameters can apply it again when volume or mute
  // changes.
  OneShot s{b->CreateVoice(), std::max(0.0f, volumeScale)};
  oneShots.push_back(s);
  b->SetParameters(s.voice, (mute ? 0.0f : volume) * s.volumeScale, pitch, false);
  b->Play(s.voice, oneShot, 0);
}

bool AudioSource::IsPlaying() const {
  AudioBackend* b = BackendOrNull();
  if (!b) return logicalPlaying;
  if (voice && b->IsPlaying(voice)) return true;
  for (const OneShot& s : oneShots) {
    if (b->IsPlaying(s.voice)) return true;
  }
  return false;
}

bool AudioSource::IsPaused() const {
  AudioBackend* b = BackendOrNull();
  if (!b) return logicalPaused;
  // Only the main voice counts: a source with nothing but paused one-shots answers false.
  return voice && b->IsPaused(voice);
}

float AudioSource::Time() const {
  AudioBackend* b = BackendOrNull();
  if (!b || !voice) return pausedAt;
  // An ended or stopped voice has no useful position, so the answer is where the next Play would
  // start.
  if (!b->IsPlaying(voice) && !b->IsPaused(voice)) return pausedAt;
  return b->Position(voice);
}

void AudioSource::SetTime(float seconds) {
  float length = clip ? clip->Length() : 0;
  seconds = std::clamp(seconds, 0.0f, length);
  AudioBackend* b = BackendOrNull();
  if (b && voice && (b->IsPlaying(voice) || b->IsPaused(voice))) {
    b->SetPosition(voice, seconds);
  } else {
    pausedAt = seconds;  // where the next Play starts
  }
}

void AudioSource::Update() {
  AudioBackend* b = BackendOrNull();
  if (!b) return;
  std::erase_if(oneShots, [&](const OneShot& s) {
    // Paused one-shots must stay listed, or UnPause could not continue them.
    if (b->IsPlaying(s.voice) || b->IsPaused(s.voice)) return false;
    b->DestroyVoice(s.voice);
    return true;
  });
}

void AudioSource::OnEnable() {
  auto& list = AudioSourceRegistry();
  // The search keeps a repeated enable from listing the source twice, which would update it twice
  // a frame.
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
  auto& list = AudioSourceRegistry();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace mr
