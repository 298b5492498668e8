// The audio system: owns the backend (the null backend unless given another) and, after
// LateUpdate, advances playback by the frame's real time and retires ended one-shots. Install
// one per engine: engine.AddSystem(std::make_unique<AudioSystem>()).
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/engine.h"

namespace mr {

class AudioSystem : public EngineSystem {
 public:
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend = nullptr);
  ~AudioSystem() override;
  /// The system of the running engine, or nullptr.
  static AudioSystem* Current();

  AudioBackend& Backend() { return *backend; }
  /// Scales every source (0 to 1).
  void SetMasterVolume(float volume);
  float MasterVolume() const { return masterVolume; }
  /// Pauses every voice (the application went to the background) or resumes them.
  void SetPaused(bool paused);
  bool IsPaused() const { return paused; }

  void AfterLateUpdate() override;

 private:
  std::unique_ptr<AudioBackend> backend;
  float masterVolume = 1;
  bool paused = false;
  std::vector<VoiceId> pausedVoices;
};

}  // namespace mr
