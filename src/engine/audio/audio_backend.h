// Where sound goes. A backend plays voices: a voice is one playing clip with a volume, a pitch
// and a loop flag (an audio source's own voice, or one of its one-shots). The null backend
// (headless runs, tests) plays nothing but advances each voice's position in frame time,
// scaled by pitch, and ends non-looping voices at the clip's end, exactly as a sound card would.
// Backends see only AudioClip and plain values.
#pragma once

#include <cstdint>
#include <map>

#include "engine/audio/audio_clip.h"

namespace mr {

using VoiceId = uint32_t;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual VoiceId CreateVoice() = 0;
  virtual void DestroyVoice(VoiceId voice) = 0;
  /// Starts the clip on the voice at `offset` seconds into it.
  virtual void Play(VoiceId voice, const AudioClipPtr& clip, float offset) = 0;
  virtual void Pause(VoiceId voice) = 0;
  /// Continues a paused voice where it stopped.
  virtual void Resume(VoiceId voice) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetParameters(VoiceId voice, float volume, float pitch, bool loop) = 0;
  /// Playing (not paused, not ended).
  virtual bool IsPlaying(VoiceId voice) const = 0;
  virtual bool IsPaused(VoiceId voice) const = 0;
  /// Seconds into the clip.
  virtual float Position(VoiceId voice) const = 0;
  virtual void SetPosition(VoiceId voice, float seconds) = 0;
  virtual void SetMasterVolume(float volume) = 0;
  /// Once per frame with the frame's real seconds.
  virtual void Update(float dt) = 0;
};

class NullAudioBackend : public AudioBackend {
 public:
  VoiceId CreateVoice() override;
  void DestroyVoice(VoiceId voice) override;
  void Play(VoiceId voice, const AudioClipPtr& clip, float offset) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  void Stop(VoiceId voice) override;
  void SetParameters(VoiceId voice, float volume, float pitch, bool loop) override;
  bool IsPlaying(VoiceId voice) const override;
  bool IsPaused(VoiceId voice) const override;
  float Position(VoiceId voice) const override;
  void SetPosition(VoiceId voice, float seconds) override;
  void SetMasterVolume(float volume) override { masterVolume = volume; }
  void Update(float dt) override;

  size_t VoiceCount() const { return voices.size(); }
  float MasterVolume() const { return masterVolume; }
  /// Voices playing now (not paused).
  size_t PlayingCount() const;
  float Volume(VoiceId voice) const;
  float Pitch(VoiceId voice) const;

 private:
  struct Voice {
    AudioClipPtr clip;
    float position = 0, volume = 1, pitch = 1;
    bool loop = false, playing = false, paused = false;
    bool fresh = false;  // started since the last Update: starts advancing from the next one
  };
  std::map<VoiceId, Voice> voices;
  VoiceId nextVoice = 1;
  float masterVolume = 1;
};

}  // namespace mr
