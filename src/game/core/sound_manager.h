// The one owner of the game's two channels of sound: background music and short effects.
// Scenes start, stop and fade out their music through it; buttons, cars and pick-ups play
// their effects through it. It obeys the player's music and sound-effect switches (the game
// manager's settings; both on when there is no game manager). Police sirens have sources of
// their own. Persistent: a copy in a later scene removes itself.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace mr {
namespace ui {
class UiSound;
}

class AudioSource;

class SoundManager : public Behaviour {
 public:
  static inline SoundManager* instance = nullptr;

  /// Plays the background music (looping).
  Ref<AudioSource> bgmSource;
  /// Plays effects, one at a time.
  Ref<AudioSource> sfxSource;
  /// The default click of buttons (optional).
  AudioClipPtr buttonClickSFX;

  void Awake() override;
  void OnDestroy() override;

  /// With music on and the channel not already playing: plays bgmClip from its start. Music
  /// that is already playing is left alone; music that is fading out gives way at once.
  void PlayBackgroundMusic(const AudioClipPtr& bgmClip);
  /// Pauses the music if it plays.
  void StopBackgroundMusic();
  void PauseBackgroundMusic() { StopBackgroundMusic(); }
  /// With music on and playing: lowers it linearly to silence in fadeTime seconds, then stops it
  /// and restores its volume. With music off: stops it at once.
  void FadeOutBackgroundMusic(float fadeTime);
  bool IsFadingOut() const;
  /// With sound effects on: plays clip on the effect channel (cutting off the one before).
  void PlaySingle(const AudioClipPtr& clip);
  void PlayButtonClick() { PlaySingle(buttonClickSFX); }

  bool MusicOn() const;
  bool SoundEffectOn() const;

  /// What the screen UI plays its clicks and notices through: the sound manager of the moment
  /// (silent while there is none) with the player's sound switch. One for the whole program, so
  /// scenes can hand it to their widgets while they are being built.
  static std::shared_ptr<ui::UiSound> UiSounds();

 private:
  Routine FadeOut(float fadeTime);
  void EndFade();

  RoutineHandle fade;
  float fadeStartVolume = 1;
};

/// The sound manager's button click, when there is a sound manager (what buttons are given).
void PlayButtonClickSound();

}  // namespace mr
