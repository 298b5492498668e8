/*
 * Samples are either given at construction or made on demand. Deferred stores the frame count and
 * the maker and clears the ready flag; Samples then runs the maker under the lock and sets the
 * flag, and ReleaseSamples empties the storage and clears it again, so the next Samples call
 * repeats the work.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace mr {
namespace {

std::atomic<uint32_t> nextClipSerial{1};

std::vector<int16_t> ToPcm(const std::vector<float>& data) {
  std::vector<int16_t> pcm(data.size());
  for (size_t i = 0; i < data.size(); ++i) {
    // NaN and infinities become silence, since clamp would let NaN through to lround. Full scale
    // maps to 32767 and -32767.
    float v = std::isfinite(data[i]) ? std::clamp(data[i], -1.0f, 1.0f) : 0.0f;
    pcm[i] = static_cast<int16_t>(std::lround(v * 32767.0f));
  }
  return pcm;
}

}  // namespace

AudioClip::AudioClip(std::string name_, int rate, int channelCount, std::vector<int16_t> data)
    : name(std::move(name_)),
      serial(nextClipSerial++),
      sampleRate(rate > 0 ? rate : 44100),
      channels(channelCount > 0 ? channelCount : 1),
      samples(std::move(data)) {
  // A partial frame at the end cannot be played: drop it.
  frames = samples.size() / static_cast<size_t>(channels);
  // Five samples in two channels make 2 frames, so 4 samples are kept.
  samples.resize(frames * static_cast<size_t>(channels));
}

std::shared_ptr<AudioClip> AudioClip::FromFloats(std::string name, int rate, int channelCount,
                                                 const std::vector<float>& data) {
  return std::make_shared<AudioClip>(std::move(name), rate, channelCount, ToPcm(data));
}

std::shared_ptr<AudioClip> AudioClip::Deferred(std::string name, int rate, int channelCount, size_t frameCount,
                                               std::function<std::vector<float>()> makeSamples) {
  auto clip = std::make_shared<AudioClip>(std::move(name), rate, channelCount, std::vector<int16_t>());
  // The constructor counted 0 frames from the empty vector, so the promised length is set here.
  clip->frames = frameCount;
  clip->make = std::move(makeSamples);
  clip->ready = false;
  return clip;
}

const std::vector<int16_t>& AudioClip::Samples() const {
  if (!ready.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> hold(lock);
    // Another thread may have made the samples while this one waited for the lock, so the flag is
    // tested again.
    if (!ready.load(std::memory_order_relaxed)) {
      samples = ToPcm(make());
      samples.resize(frames * static_cast<size_t>(channels), 0);
      ready.store(true, std::memory_order_release);
    }
  }
  return samples;
}

void AudioClip::ReleaseSamples() const {
  if (!make) return;
  std::lock_guard<std::mutex> hold(lock);
  // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
  std::vector<int16_t>().swap(samples);
  ready.store(false, std::memory_order_release);
}

float AudioClip::Length() const { return static_cast<float>(Frames()) / static_cast<float>(sampleRate); }

}  // namespace mr
