// The sound card backend of the windowed runtime: OpenAL Soft plays each voice on its own
// source, with per-voice volume, pitch, looping, pause and resume; clips are uploaded once per
// clip. On a machine with no sound device OpenAL Soft's null driver is chosen before the
// library opens one, so sources still play in time with no output. Voices beyond what the
// device can play at once fall back to the null backend's silent bookkeeping.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"

namespace mr {

class OpenAlAudioBackend : public AudioBackend {
 public:
  /// Opens the default device (or the null driver when the machine has no sound device);
  /// nullptr with a message when no device at all can be opened.
  static std::unique_ptr<OpenAlAudioBackend> Create(std::string* error);
  /// Picks OpenAL Soft's null driver when the machine has no sound output and the user set no
  /// driver list; must run before the library first opens a device. Returns whether it did.
  static bool ChooseNullDriverIfNoDevice();
  ~OpenAlAudioBackend() override;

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
  void SetMasterVolume(float volume) override;
  void Update(float dt) override;

  /// The device's name ("No Output" for the null driver).
  std::string DeviceName() const;
  /// Volume and pitch as the device has them (tests).
  float Volume(VoiceId voice) const;
  float Pitch(VoiceId voice) const;
  /// Clips held on the device.
  size_t BufferCount() const;
  /// Voices with a device source.
  size_t SourceCount() const;

 private:
  OpenAlAudioBackend();
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace mr
