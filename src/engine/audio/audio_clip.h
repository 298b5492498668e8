// A sound in memory: 16-bit PCM samples, interleaved by channel, with a sample rate. Clips are
// shared (std::shared_ptr) between sources; backends upload each clip once by its Serial(). A
// clip can be made before its samples: its length is known at once, the samples are made on
// first use or ahead of it on another thread, so that nothing waits for sounds it never plays.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace mr {

class AudioClip {
 public:
  AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);
  /// From float samples in [-1, 1] (clipped), interleaved by channel.
  static std::shared_ptr<AudioClip> FromFloats(std::string name, int sampleRate, int channels,
                                               const std::vector<float>& samples);
  /// A clip of `frames` sample frames whose float samples `make` returns when first needed
  /// (padded with silence or cut to that length).
  static std::shared_ptr<AudioClip> Deferred(std::string name, int sampleRate, int channels, size_t frames,
                                             std::function<std::vector<float>()> make);

  const std::string& Name() const { return name; }
  uint32_t Serial() const { return serial; }
  int SampleRate() const { return sampleRate; }
  int Channels() const { return channels; }
  /// Sample frames (samples per channel).
  size_t Frames() const { return frames; }
  /// The samples; a deferred clip makes them now unless another thread already does (then
  /// this waits for it). Safe to call from any thread.
  const std::vector<int16_t>& Samples() const;
  /// Whether Samples() would return at once.
  bool SamplesReady() const { return ready.load(std::memory_order_acquire); }
  /// Lets a deferred clip's samples go once a device holds its own copy; they are made again
  /// if asked for. Not while another thread reads them.
  void ReleaseSamples() const;
  /// Seconds at pitch 1.
  float Length() const;

 private:
  std::string name;
  uint32_t serial;
  int sampleRate;
  int channels;
  size_t frames;
  mutable std::vector<int16_t> samples;
  std::function<std::vector<float>()> make;  // empty for a clip made from samples
  mutable std::mutex lock;
  mutable std::atomic<bool> ready{true};
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace mr
