// The OpenAL Soft backend on its null driver (no sound card needed): voices keep their volume,
// pitch and loop, pause and resume where they were, stop and rewind, and end by themselves.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/audio/openal/openal_audio_backend.h"

namespace mr {
namespace {

AudioClipPtr Tone(float seconds) {
  const int rate = 22050;
  std::vector<float> samples(static_cast<size_t>(rate * seconds));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = 0.3f * std::sin(static_cast<float>(i) * 0.1f);
  return AudioClip::FromFloats("tone", rate, 1, samples);
}

/// Waits (up to a generous limit) until the condition holds; the null driver mixes in real time.
template <class F>
bool WaitFor(F&& condition, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return condition();
}

class OpenAlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("ALSOFT_DRIVERS", "null", 1); }
  void SetUp() override {
    std::string error;
    backend = OpenAlAudioBackend::Create(&error);
    if (!backend) GTEST_SKIP() << "OpenAL Soft cannot open its null driver: " << error;
  }
  std::unique_ptr<OpenAlAudioBackend> backend;
};

TEST_F(OpenAlTest, ParametersReachTheDeviceClampedToTheirRange) {
  VoiceId v = backend->CreateVoice();
  struct Case {
    float volume, pitch, expectVolume, expectPitch;
  };
  for (const Case& c : {Case{0.4f, 1.2f, 0.4f, 1.2f}, Case{2.0f, 9.0f, 1.0f, 3.0f}, Case{-1.0f, 0.0f, 0.0f, 0.01f}}) {
    backend->SetParameters(v, c.volume, c.pitch, false);
    EXPECT_NEAR(backend->Volume(v), c.expectVolume, 1e-5f);
    EXPECT_NEAR(backend->Pitch(v), c.expectPitch, 1e-5f);
  }
  EXPECT_EQ(backend->SourceCount(), 1u);
  backend->DestroyVoice(v);
  EXPECT_EQ(backend->SourceCount(), 0u);
  EXPECT_FALSE(backend->IsPlaying(v));  // a destroyed voice reads as silent
}

TEST_F(OpenAlTest, PauseKeepsThePlaceResumeGoesOnAndStopRewinds) {
  VoiceId v = backend->CreateVoice();
  AudioClipPtr clip = Tone(2.0f);
  backend->Play(v, clip, 0.5f);
  EXPECT_TRUE(backend->IsPlaying(v));
  EXPECT_GE(backend->Position(v), 0.5f - 1e-3f);
  backend->Pause(v);
  EXPECT_TRUE(backend->IsPaused(v));
  EXPECT_FALSE(backend->IsPlaying(v));
  float paused = backend->Position(v);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_FLOAT_EQ(backend->Position(v), paused);
  backend->Resume(v);
  EXPECT_TRUE(backend->IsPlaying(v));
  EXPECT_TRUE(WaitFor([&] { return backend->Position(v) > paused; }, 3.0));
  backend->Stop(v);
  EXPECT_FALSE(backend->IsPlaying(v));
  EXPECT_FALSE(backend->IsPaused(v));
  EXPECT_FLOAT_EQ(backend->Position(v), 0.0f);
  EXPECT_EQ(backend->BufferCount(), 1u);  // the clip went up once
}

TEST_F(OpenAlTest, AShortClipEndsByItselfUnlessItLoops) {
  AudioClipPtr clip = Tone(0.05f);
  VoiceId once = backend->CreateVoice();
  VoiceId looped = backend->CreateVoice();
  backend->SetParameters(looped, 1, 1, true);
  backend->Play(once, clip, 0);
  backend->Play(looped, clip, 0);
  EXPECT_TRUE(WaitFor([&] { return !backend->IsPlaying(once); }, 5.0));
  EXPECT_TRUE(backend->IsPlaying(looped));
  EXPECT_EQ(backend->BufferCount(), 1u);  // both voices share the clip's buffer
}

TEST_F(OpenAlTest, ANullDriverIsOnlyChosenWhenTheUserSetNone) {
  // The suite set ALSOFT_DRIVERS itself: a choice already made is left alone.
  EXPECT_FALSE(OpenAlAudioBackend::ChooseNullDriverIfNoDevice());
  EXPECT_STREQ(std::getenv("ALSOFT_DRIVERS"), "null");
}

}  // namespace
}  // namespace mr

namespace mr {
namespace {

TEST_F(OpenAlTest, AClipStartedBeforeItsSamplesExistPlaysOnceTheyAreMadeAndTheyAreLetGo) {
  AudioClipPtr clip = AudioClip::Deferred("later", 22050, 1, 22050, [] { return std::vector<float>(22050, 0.2f); });
  VoiceId v = backend->CreateVoice();
  backend->Play(v, clip, 0.25f);
  EXPECT_TRUE(backend->IsPlaying(v));  // for the game it plays: it only waits for its samples
  EXPECT_FLOAT_EQ(backend->Position(v), 0.25f);
  backend->Pause(v);
  EXPECT_TRUE(backend->IsPaused(v));
  backend->Resume(v);
  backend->Update(0.01f);
  EXPECT_EQ(backend->BufferCount(), 0u);
  clip->Samples();  // what the sound worker does
  backend->Update(0.01f);
  EXPECT_EQ(backend->BufferCount(), 1u);
  EXPECT_FALSE(clip->SamplesReady());  // the device holds them: ours are let go
  EXPECT_TRUE(WaitFor([&] { return backend->Position(v) > 0.3f; }, 5.0));
}

}  // namespace
}  // namespace mr
