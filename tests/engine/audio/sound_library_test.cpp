/*
 * Checks the sounds SoundLibrary hands out by measuring their samples, and how a deferred
 * AudioClip makes, keeps and releases those samples. Peak and Rms turn 16-bit samples into levels
 * between 0 and 1 for the loudness limits. Other tests look at the waveform itself, at the seam of
 * loops and the pitch of the siren, or at when and on which thread samples get made.
 */
#include "engine/audio/sound_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/core/random.h"

namespace mr {
namespace {

// The result is relative to 32767. Widening to int first lets even -32768 have a valid absolute
// value.
float Peak(const AudioClip& clip) {
  int peak = 0;
  for (int16_t s : clip.Samples())
    peak = std::max(peak, std::abs(static_cast<int>(s)));
  return static_cast<float>(peak) / 32767.0f;
}

// Sums in double, so long clips cannot overflow. The clip must have samples, since the sum is
// divided by their number.
float Rms(const AudioClip& clip) {
  double sum = 0;
  for (int16_t s : clip.Samples())
    sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(clip.Samples().size())) / 32767.0);
}

TEST(SoundLibraryTest, EveryNamedSoundIsAudibleAndNeverClips) {
  const char* names[] = {"music", "menu_music", "siren", "skid",      "coin", "gold",     "key",
                         "crash", "click",      "toast", "countdown", "go",   "complete", "fail"};
  for (const char* name : names) {
    AudioClipPtr clip = SoundLibrary::Get(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_EQ(clip->Name(), name);
    EXPECT_EQ(clip->SampleRate(), SoundLibrary::SAMPLE_RATE);
    EXPECT_GT(Peak(*clip), 0.3f) << name;
    EXPECT_LT(Peak(*clip), 0.95f) << name << " clips";
    EXPECT_GT(Rms(*clip), 0.01f) << name;
  }
  EXPECT_EQ(SoundLibrary::Get("no such sound"), nullptr);
  EXPECT_FALSE(SoundLibrary::Has("no such sound"));
  // Matching the count makes this list complete: a sound added to the library fails here until it
  // is named above.
  EXPECT_EQ(SoundLibrary::Names().size(), sizeof(names) / sizeof(names[0]));
}

TEST(SoundLibraryTest, AClipKnowsItsLengthBeforeItsSamplesWhichAreMadeOnceWhoeverAsksFirst) {
  int made = 0;
  // 500 frames of two channels need 1000 samples, so the 990 returned leave indices 990 to 999 to
  // be filled with zeros.
  AudioClipPtr clip = AudioClip::Deferred("test", 1000, 2, 500, [&made] {
    ++made;
    return std::vector<float>(990, 0.5f);  // a little short: padded with silence
  });
  EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
  EXPECT_EQ(made, 0);
  // Both threads may ask at the same moment; one makes the samples and the other must get the same
  // result without a second call. The join comes before made is read.
  std::thread other([&clip] { clip->Samples(); });
  const std::vector<int16_t>& samples = clip->Samples();
  other.join();
  EXPECT_EQ(made, 1);
  ASSERT_EQ(samples.size(), 1000u);
  // 0.5 * 32767 is 16383.5, which rounds up to 16384.
  EXPECT_EQ(samples[989], 16384);
  EXPECT_EQ(samples[990], 0);
  // Let go, they are made again when asked for.
  clip->ReleaseSamples();
  EXPECT_FALSE(clip->SamplesReady());
  EXPECT_EQ(clip->Samples()[0], 16384);
  EXPECT_EQ(made, 2);
}

TEST(SoundLibraryTest, InTheBackgroundTheSamplesOfEachClipAskedForAreMadeUnasked) {
  SoundLibrary::MakeInBackground();
  AudioClipPtr skid = SoundLibrary::Get("skid");
  // Polls up to 500 times, 2 ms apart, without calling Samples(), which would make them on this
  // thread and prove nothing.
  for (int i = 0; i < 500 && !skid->SamplesReady(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_TRUE(skid->SamplesReady());
  EXPECT_EQ(skid->Samples().size(), skid->Frames());
}

TEST(SoundLibraryTest, SoundsAreMadeOnceAndLeaveTheGameRandomSourceAlone) {
  Random::Seed(99);
  float expected = Random::Value();
  // Seeding again replays the same sequence, so any draw from Random during Preload would shift
  // the next value.
  Random::Seed(99);
  SoundLibrary::Preload();
  EXPECT_EQ(Random::Value(), expected);
  EXPECT_EQ(SoundLibrary::Get("coin"), SoundLibrary::Get("coin"));
}

TEST(SoundLibraryTest, MusicLoopsAreEightToSixteenSecondsAndStereo) {
  for (const char* name : {"music", "menu_music"}) {
    AudioClipPtr clip = SoundLibrary::Get(name);
    EXPECT_GE(clip->Length(), 8.0f) << name;
    EXPECT_LE(clip->Length(), 16.0f) << name;
    EXPECT_EQ(clip->Channels(), 2) << name;
  }
}

TEST(SoundLibraryTest, LoopsWrapWithoutAClick) {
  // The jump from the last sample to the first is an ordinary step of the sound, not a click:
  // no bigger than what 99 % of its steps stay under.
  for (const char* name : {"siren", "music", "menu_music"}) {
    AudioClipPtr clip = SoundLibrary::Get(name);
    const auto& s = clip->Samples();
    size_t ch = static_cast<size_t>(clip->Channels());
    for (size_t c = 0; c < ch; ++c) {
      std::vector<int> steps;
      // Samples are interleaved, so the previous sample of the same channel lies ch places back.
      for (size_t i = ch + c; i < s.size(); i += ch)
        steps.push_back(std::abs(s[i] - s[i - ch]));
      std::sort(steps.begin(), steps.end());
      int usual = steps[steps.size() * 99 / 100];
      // In stereo, channel 1 compares s[1] with s[size - 1], its own last sample.
      int seam = std::abs(s[c] - s[s.size() - ch + c]);
      EXPECT_LE(seam, usual) << name << " channel " << c;
    }
  }
}

TEST(SoundLibraryTest, TheSirenAlternatesBetweenTwoTones) {
  AudioClipPtr siren = SoundLibrary::Get("siren");
  EXPECT_NEAR(siren->Length(), 1.0f, 1e-3);
  // Count rising zero crossings in each half: about 960 and 770 per second.
  auto crossings = [&](size_t from, size_t to) {
    int n = 0;
    const auto& s = siren->Samples();
    for (size_t i = from + 1; i < to; ++i)
      n += (s[i - 1] < 0 && s[i] >= 0) ? 1 : 0;
    return n;
  };
  // The pad skips the first 0.05 s of each half, where the tone changes. That leaves 0.45 s to
  // count in: 960 Hz gives about 432 crossings, and dividing by 0.45 turns them back into a
  // frequency.
  size_t half = siren->Frames() / 2, pad = siren->Frames() / 20;
  float high = static_cast<float>(crossings(pad, half)) / (0.5f - 0.05f);
  float low = static_cast<float>(crossings(half + pad, siren->Frames())) / (0.5f - 0.05f);
  EXPECT_NEAR(high, 960, 30);
  EXPECT_NEAR(low, 770, 30);
}

}  // namespace
}  // namespace mr
