// A sound in memory: 16-bit PCM samples, interleaved by channel, with a sample rate. Clips are
// shared (std::shared_ptr) between sources; backends upload each clip once by its Serial().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mr {

class AudioClip {
 public:
  AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);
  /// From float samples in [-1, 1] (clipped), interleaved by channel.
  static std::shared_ptr<AudioClip> FromFloats(std::string name, int sampleRate, int channels,
                                               const std::vector<float>& samples);

  const std::string& Name() const { return name; }
  uint32_t Serial() const { return serial; }
  int SampleRate() const { return sampleRate; }
  int Channels() const { return channels; }
  /// Sample frames (samples per channel).
  size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
  const std::vector<int16_t>& Samples() const { return samples; }
  /// Seconds at pitch 1.
  float Length() const;

 private:
  std::string name;
  uint32_t serial;
  int sampleRate;
  int channels;
  std::vector<int16_t> samples;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace mr
