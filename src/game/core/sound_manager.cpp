/*
 * Plays music and effects through two audio sources, asking the game manager's settings each time
 * a sound is to start. A fade runs as a coroutine that lowers the music source's own volume, so
 * whichever way it ends, by itself or through EndFade, the source is stopped and gets back the
 * volume held in fadeStartVolume.
 */
#include "game/core/sound_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/core/game_manager.h"
#include "game/ui/ui_sound.h"

namespace mr {

void SoundManager::Awake() {
  if (instance && instance != this) {
    Destroy(GetGameObject());
    return;
  }
  instance = this;
  DontDestroyOnLoad(GetGameObject());
}

void SoundManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

bool SoundManager::MusicOn() const {
  return GameManager::instance ? GameManager::instance->gameSettings.musicOn : true;
}

bool SoundManager::SoundEffectOn() const {
  return GameManager::instance ? GameManager::instance->gameSettings.soundEffectOn : true;
}

bool SoundManager::IsFadingOut() const { return Engine::Current().Routines().IsRunning(fade); }

void SoundManager::PlayBackgroundMusic(const AudioClipPtr& bgmClip) {
  AudioSource* source = bgmSource.Get();
  if (!MusicOn() || !source || !bgmClip) return;
  // The last scene's music on its way out does not keep this scene's from starting.
  if (IsFadingOut()) EndFade();
  // After EndFade the source is stopped, so this test holds back only music that was playing
  // without a fade.
  if (source->IsPlaying()) return;
  source->SetClip(bgmClip);
  source->SetLoop(true);
  source->Play();
}

void SoundManager::StopBackgroundMusic() {
  if (AudioSource* source = bgmSource.Get(); source && source->IsPlaying()) source->Pause();
}

void SoundManager::FadeOutBackgroundMusic(float fadeTime) {
  AudioSource* source = bgmSource.Get();
  if (!source) return;
  if (!MusicOn()) {
    if (IsFadingOut()) EndFade();
    source->Stop();
    return;
  }
  if (!source->IsPlaying() || IsFadingOut()) return;
  fade = StartRoutine(FadeOut(fadeTime));
}

Routine SoundManager::FadeOut(float fadeTime) {
  fadeStartVolume = bgmSource->Volume();
  while (bgmSource && bgmSource->Volume() > 0) {
    // Each frame takes off its share of the starting volume: from 0.8 over 2 seconds, a 0.1 second
    // frame lowers it by 0.04. A fadeTime of 0 or less removes it all in one step.
    float step = fadeTime > 0 ? fadeStartVolume * Time::DeltaTime() / fadeTime : fadeStartVolume;
    bgmSource->SetVolume(bgmSource->Volume() - step);
    co_await NextFrame{};
  }
  if (AudioSource* source = bgmSource.Get()) {
    source->Stop();
    source->SetVolume(fadeStartVolume);
  }
}

void SoundManager::EndFade() {
  // Stopping the routine skips the lines after its loop, so the stop and the volume reset are done
  // here.
  StopRoutine(fade);
  if (AudioSource* source = bgmSource.Get()) {
    source->Stop();
    source->SetVolume(fadeStartVolume);
  }
}

void SoundManager::PlaySingle(const AudioClipPtr& clip) {
  AudioSource* source = sfxSource.Get();
  if (!clip || !source || !SoundEffectOn()) return;
  source->SetClip(clip);
  source->Play();
}

std::shared_ptr<ui::UiSound> SoundManager::UiSounds() {
  static const std::shared_ptr<ui::UiSound> sounds = [] {
    auto s = std::make_shared<ui::UiSound>();
    // The callbacks look up instance on each call, so the one shared object keeps working when the
    // manager is replaced or gone.
    s->soundEffectOn = [] { return !instance || instance->SoundEffectOn(); };
    s->playSingle = [](const AudioClipPtr& clip) {
      if (instance) instance->PlaySingle(clip);
    };
    s->playButtonClick = [] {
      if (instance) instance->PlayButtonClick();
    };
    return s;
  }();
  return sounds;
}

void PlayButtonClickSound() {
  if (SoundManager* manager = SoundManager::instance) manager->PlayButtonClick();
}

}  // namespace mr
