// A source of sound on an object: one clip with volume, pitch and looping, plus fire-and-forget
// one-shots. Play() starts the clip from the start, or continues it where Pause() left it;
// UnPause() also continues; Stop() ends it and its one-shots and rewinds. Setting a clip stops
// the source and rewinds it. IsPlaying() is true while the clip or a one-shot plays (not while
// paused); a non-looping clip stops by itself after Length() / pitch seconds. Disabling the
// source (or deactivating its object) stops it; enabling it plays the clip when PlayOnAwake().
// Playback advances with the frames' real time in the AudioSystem; without one nothing advances.
#pragma once

#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace mr {

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  const AudioClipPtr& Clip() const { return clip; }
  void SetClip(AudioClipPtr value);
  /// 0 to 1.
  float Volume() const { return volume; }
  void SetVolume(float value);
  /// Playback speed and pitch (1 = as recorded), clamped to [0.01, 3].
  float Pitch() const { return pitch; }
  void SetPitch(float value);
  bool Loop() const { return loop; }
  void SetLoop(bool value);
  bool Mute() const { return mute; }
  void SetMute(bool value);
  bool PlayOnAwake() const { return playOnAwake; }
  void SetPlayOnAwake(bool value) { playOnAwake = value; }

  void Play();
  void Pause();
  void UnPause();
  void Stop();
  /// Plays clip once over whatever plays, at Volume() * volumeScale and the source's pitch.
  void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);

  bool IsPlaying() const;
  bool IsPaused() const;
  /// Seconds into the clip.
  float Time() const;
  void SetTime(float seconds);
  /// One-shots still sounding.
  size_t OneShotCount() const { return oneShots.size(); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  AudioBackend* BackendOrNull() const;
  void PushParameters();
  void Update();  // drops ended one-shots
  void ReleaseVoices();

  AudioClipPtr clip;
  float volume = 1, pitch = 1;
  bool loop = false, mute = false, playOnAwake = false;
  VoiceId voice = 0;
  struct OneShot {
    VoiceId voice;
    float volumeScale;
  };
  std::vector<OneShot> oneShots;
  // State kept without a backend (no AudioSystem): Play/Pause/Stop still read back.
  bool logicalPlaying = false, logicalPaused = false;
  float pausedAt = 0;
  long registryIndex = -1;
};

}  // namespace mr
