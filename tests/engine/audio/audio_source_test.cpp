/*
 * Drives AudioSource through an engine stepped by hand and checks its playback state, position,
 * volume and voices against the null backend. The fixture builds an engine with an audio system
 * and one speaker object; tests change the source directly and, where time matters, advance it
 * with Run in frames of 0.1 s. The frame that starts or resumes a voice does not move its
 * position, so expected times lag one frame behind the frames run. The last two tests do without
 * the fixture: one uses an engine with no audio system, the other checks AudioClip alone.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace mr {
namespace {

// At 1000 Hz mono a sample lasts one millisecond, so Tone(0.3f) holds about 300 samples.
AudioClipPtr Tone(float seconds, const std::string& name = "tone") {
  std::vector<float> samples(static_cast<size_t>(seconds * 1000), 0.5f);
  return AudioClip::FromFloats(name, 1000, 1, samples);
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The engine takes ownership of the system; the fixture keeps only a borrowed pointer, valid
    // as long as the engine.
    audio = engine.AddSystem(std::make_unique<AudioSystem>());
    source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(0.1f);
  }
  Engine engine;
  AudioSystem* audio = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(AudioTest, PauseAndResumeKeepThePosition) {
  source->SetClip(Tone(5));
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  Run(11);  // the first frame only starts it
  EXPECT_NEAR(source->Time(), 1.0f, 1e-4);
  source->Pause();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_TRUE(source->IsPaused());
  Run(10);
  EXPECT_NEAR(source->Time(), 1.0f, 1e-4);
  source->UnPause();
  // Six frames add only 0.5 s, because the first one after a resume does not advance the position.
  Run(6);
  EXPECT_NEAR(source->Time(), 1.5f, 1e-4);
  // Play on a paused source continues too (a siren picks up where it stopped).
  source->Pause();
  source->Play();
  Run(6);
  EXPECT_NEAR(source->Time(), 2.0f, 1e-4);
}

TEST_F(AudioTest, ANonLoopingClipStopsAfterItsLengthOverPitch) {
  struct Case {
    float pitch;
    int framesPlaying;  // frames of 0.1 s after the start frame
  };
  const Case cases[] = {{1.0f, 21}, {2.0f, 11}, {0.5f, 41}, {1.2f, 17}};
  for (const Case& c : cases) {
    // The extra 0.03 s keeps the end off a frame boundary. At pitch 1.2 a frame covers 0.12 s of
    // the clip: 16 advancing frames reach 1.92 s and it still plays, the 17th reaches 2.04 s and
    // ends it.
    source->SetClip(Tone(2.03f));
    source->SetPitch(c.pitch);
    source->Play();
    Run(1);
    Run(c.framesPlaying - 1);
    EXPECT_TRUE(source->IsPlaying()) << "pitch " << c.pitch;
    Run(1);
    EXPECT_FALSE(source->IsPlaying()) << "pitch " << c.pitch;
    EXPECT_EQ(source->Time(), 0) << "an ended clip rewinds";
  }
}

TEST_F(AudioTest, LoopingClipsWrapAndKeepPlaying) {
  source->SetClip(Tone(1));
  source->SetLoop(true);
  source->Play();
  // 25 advancing frames make 2.5 s: two full passes of the 1 s clip and half of a third.
  Run(26);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(source->Time(), 0.5f, 1e-3);
}

TEST_F(AudioTest, SettingAClipStopsAndRewinds) {
  source->SetClip(Tone(5));
  source->Play();
  Run(5);
  source->Pause();
  source->SetClip(Tone(5, "other"));
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_FALSE(source->IsPaused());
  source->Play();
  Run(1);
  EXPECT_NEAR(source->Time(), 0, 1e-5);
  // Play while playing starts over.
  Run(5);
  source->Play();
  EXPECT_NEAR(source->Time(), 0, 1e-5);
  // Stop rewinds; a time set while stopped is where the next play starts.
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  source->SetTime(3);
  source->Play();
  Run(2);
  EXPECT_NEAR(source->Time(), 3.1f, 1e-4);
}

TEST_F(AudioTest, OneShotsPlayOverTheClipAndEnd) {
  source->SetVolume(0.5f);
  source->PlayOneShot(Tone(0.3f), 0.5f);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(source->OneShotCount(), 1u);
  // The cast is unchecked: it relies on a default AudioSystem running on the null backend.
  auto& backend = static_cast<NullAudioBackend&>(audio->Backend());
  EXPECT_EQ(backend.PlayingCount(), 1u);
  source->PlayOneShot(Tone(0.6f), 1);
  // One start frame and three advancing ones cover the 0.3 s clip; three more bring the 0.6 s clip
  // to its end.
  Run(4);
  EXPECT_EQ(source->OneShotCount(), 1u);  // the short one has ended
  EXPECT_TRUE(source->IsPlaying());
  Run(3);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->OneShotCount(), 0u);
  EXPECT_EQ(backend.VoiceCount(), 0u) << "ended one-shots give their voices back";
}

TEST_F(AudioTest, VolumeAndMuteReachTheVoice) {
  auto& backend = static_cast<NullAudioBackend&>(audio->Backend());
  source->SetClip(Tone(3));
  source->SetVolume(0.8f);
  source->Play();
  size_t before = backend.VoiceCount();
  ASSERT_EQ(before, 1u);
  source->SetVolume(0.25f);
  source->SetPitch(1.1f);
  // The only voice is the source's own.
  for (VoiceId v = 1; v < 10; ++v) {
    if (backend.IsPlaying(v)) {
      EXPECT_FLOAT_EQ(backend.Volume(v), 0.25f);
      EXPECT_FLOAT_EQ(backend.Pitch(v), 1.1f);
      source->SetMute(true);
      EXPECT_FLOAT_EQ(backend.Volume(v), 0);
    }
  }
  source->SetVolume(7);
  EXPECT_FLOAT_EQ(source->Volume(), 1);
}

TEST_F(AudioTest, DisablingStopsAndPlayOnAwakeStartsOnEnable) {
  source->SetClip(Tone(3));
  source->SetPlayOnAwake(true);
  source->Play();
  source->GetGameObject()->SetActive(false);
  EXPECT_FALSE(source->IsPlaying());
  source->GetGameObject()->SetActive(true);
  EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioTest, PausingTheSystemHoldsEveryVoice) {
  source->SetClip(Tone(3));
  source->Play();
  Run(3);
  float at = source->Time();
  audio->SetPaused(true);
  Run(5);
  EXPECT_NEAR(source->Time(), at, 1e-5);
  audio->SetPaused(false);
  Run(2);
  EXPECT_GT(source->Time(), at);
}

TEST(AudioWithoutSystemTest, StateStillReadsBack) {
  Engine engine;
  auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
  source->SetClip(Tone(1));
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  source->Pause();
  EXPECT_TRUE(source->IsPaused());
  source->UnPause();
  EXPECT_TRUE(source->IsPlaying());
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
}

TEST(AudioClipTest, LengthFromFramesAndRate) {
  AudioClip clip("c", 22050, 2, std::vector<int16_t>(44101, 0));
  EXPECT_EQ(clip.Frames(), 22050u);  // the odd sample is not a whole frame
  EXPECT_FLOAT_EQ(clip.Length(), 1.0f);
  // Samples outside -1 to 1 are clamped before scaling by 32767, so -3 becomes -32767, not -32768.
  AudioClipPtr loud = AudioClip::FromFloats("l", 100, 1, {2.0f, -3.0f, 0.5f});
  EXPECT_EQ(loud->Samples()[0], 32767);
  EXPECT_EQ(loud->Samples()[1], -32767);
}

}  // namespace
}  // namespace mr
