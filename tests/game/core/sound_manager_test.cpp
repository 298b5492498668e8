/*
 * Drives the sound manager through a running game harness and reads the result from its two audio
 * sources, one for music and one for effects. The tests flip the switches in the game settings,
 * call the manager and run frames, since fades and playback only advance with them. The audio
 * system has to be added before the harness starts.
 */
#include "game/core/sound_manager.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/time.h"
#include "game/core/game_manager.h"
#include "game/test_support.h"

namespace mr {
namespace {

// Makes a constant mono signal at 8000 samples a second, so four seconds are 32000 samples. The
// two music clips outlast every run below, so music that stops was stopped by the manager and not
// by its end.
AudioClipPtr Tone(const char* name, float seconds) {
  return AudioClip::FromFloats(name, 8000, 1, std::vector<float>(static_cast<size_t>(8000 * seconds), 0.1f));
}

class SoundManagerTest : public ::testing::Test {
 protected:
  // save is declared before h, so the folder exists when the harness takes its path.
  SoundManagerTest() : h(save.path) {
    h.engine->AddSystem(std::make_unique<AudioSystem>());  // the null device: playback advances with the frames
    h.Start();
    sound = h.managers.soundManager;
    // Points at the game manager's own settings, so a switch changed here takes effect at the next
    // call.
    settings = &h.managers.gameManager->gameSettings;
    bgm = sound->bgmSource.Get();
    sfx = sound->sfxSource.Get();
  }
  test::TempDir save;
  test::GameHarness h;
  SoundManager* sound = nullptr;
  GameSettings* settings = nullptr;
  AudioSource* bgm = nullptr;
  AudioSource* sfx = nullptr;
  AudioClipPtr menu = Tone("menu", 4), level = Tone("level", 4), click = Tone("click", 0.1f);
};

TEST_F(SoundManagerTest, WithMusicOffNothingPlaysAndAFadeOutStopsAtOnce) {
  settings->musicOn = false;
  sound->PlayBackgroundMusic(menu);
  EXPECT_FALSE(bgm->IsPlaying());
  // Started on the source directly, because the manager refuses to play while music is off.
  bgm->SetClip(menu);
  bgm->Play();  // music that was playing when the switch went off
  sound->FadeOutBackgroundMusic(1);
  EXPECT_FALSE(bgm->IsPlaying());
  EXPECT_FALSE(bgm->IsPaused());
}

TEST_F(SoundManagerTest, MusicSwitchedOffPausesAndOnAgainPlaysTheScenesClipFromItsStart) {
  sound->PlayBackgroundMusic(menu);
  h.RunSeconds(1);
  sound->PlayBackgroundMusic(level);  // a playing music is kept
  EXPECT_EQ(bgm->Clip(), menu);
  EXPECT_GT(bgm->Time(), 0.5f);
  sound->StopBackgroundMusic();
  EXPECT_TRUE(bgm->IsPaused());
  sound->PlayBackgroundMusic(menu);
  EXPECT_TRUE(bgm->IsPlaying());
  // Paused at about one second, the clip starts over instead of resuming there.
  EXPECT_FLOAT_EQ(bgm->Time(), 0.0f);
}

TEST_F(SoundManagerTest, AOneSecondFadeFromPointEightReachesSilenceInAboutASecondAndRestoresTheVolume) {
  bgm->SetVolume(0.8f);
  sound->PlayBackgroundMusic(menu);
  sound->FadeOutBackgroundMusic(1);
  float start = Time::GameTime();
  h.RunSeconds(0.5f);
  // The fade is linear: 0.8 lost over one second leaves 0.4 at the half.
  EXPECT_NEAR(bgm->Volume(), 0.4f, 0.03f);
  // The two-second limit keeps a fade that never ends from hanging the test.
  while (bgm->IsPlaying() && Time::GameTime() - start < 2)
    h.RunFrames(1);
  EXPECT_NEAR(Time::GameTime() - start, 1.0f, 0.05f);
  EXPECT_FALSE(bgm->IsPlaying());
  EXPECT_FLOAT_EQ(bgm->Volume(), 0.8f);
  EXPECT_FALSE(sound->IsFadingOut());
}

TEST_F(SoundManagerTest, TheNextScenesMusicStartsEvenWhileTheLastOneIsStillFadingOut) {
  bgm->SetVolume(0.8f);
  sound->PlayBackgroundMusic(menu);
  sound->FadeOutBackgroundMusic(1);
  h.RunSeconds(0.3f);
  // Playing music is normally kept, but music that is fading out gives way, and the volume returns
  // from about 0.56 to 0.8.
  sound->PlayBackgroundMusic(level);
  EXPECT_EQ(bgm->Clip(), level);
  EXPECT_TRUE(bgm->IsPlaying());
  EXPECT_FLOAT_EQ(bgm->Volume(), 0.8f);
  // Runs past the moment at which the old one-second fade would have stopped the source.
  h.RunSeconds(1.5f);
  EXPECT_TRUE(bgm->IsPlaying());  // the old fade is over and left it alone
}

TEST_F(SoundManagerTest, EffectsPlayOneAtATimeOnlyWithSoundEffectsOn) {
  sound->buttonClickSFX = click;
  sound->PlaySingle(level);
  EXPECT_EQ(sfx->Clip(), level);
  sound->PlayButtonClick();  // cuts off the one before
  EXPECT_EQ(sfx->Clip(), click);
  EXPECT_TRUE(sfx->IsPlaying());
  // Silences the click first, so that a playing source at the end could only come from the calls
  // made with effects off.
  sfx->Stop();
  settings->soundEffectOn = false;
  sound->PlaySingle(level);
  sound->PlayButtonClick();
  PlayButtonClickSound();
  EXPECT_FALSE(sfx->IsPlaying());
  EXPECT_EQ(sfx->Clip(), click);
}

}  // namespace
}  // namespace mr
