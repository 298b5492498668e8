/*
 * Keeps one process-wide generator state, made on first use with seed 0, and draws every number
 * from it. Integers and unit floats take the top bits of NextBits, and the float range scales a
 * unit float, so the order of calls decides what each caller gets.
 */
#include "engine/core/random.h"

namespace mr {
namespace {

// xoshiro256** seeded through splitmix64: fast, well distributed, identical on every platform.
struct State {
  uint64_t s[4];
  uint64_t seed;
};

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

State MakeState(uint64_t seed) {
  State st{};
  st.seed = seed;
  uint64_t x = seed;
  for (uint64_t& v : st.s) v = SplitMix(x);
  return st;
}

State& TheState() {
  static State state = MakeState(0);
  return state;
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Random::Seed(uint64_t seed) { TheState() = MakeState(seed); }

uint64_t Random::CurrentSeed() { return TheState().seed; }

uint64_t Random::NextBits() {
  uint64_t* s = TheState().s;
  uint64_t result = Rotl(s[1] * 5, 7) * 9;
  uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 45);
  return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
  // Returns before drawing, so an empty range does not advance the sequence.
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened first, since the difference of two ints can pass the int range: -2147483648 to
  // 2147483647 spans 4294967295.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Lemire's multiply-shift with rejection: unbiased.
  uint64_t x = NextBits() >> 32;
  uint64_t m = x * span;
  uint32_t low = static_cast<uint32_t>(m);
  if (low < span) {
    // This is 2^32 mod span, the number of low values to reject: 4 for a span of 6.
    uint32_t threshold = static_cast<uint32_t>((0x100000000ull - span) % span);
    while (low < threshold) {
      x = NextBits() >> 32;
      m = x * span;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int>(minInclusive + static_cast<int64_t>(m >> 32));
}

float Random::Value() {
  // 24 random bits over 2^24 - 1 steps, so that both ends can be drawn.
  uint32_t bits = static_cast<uint32_t>(NextBits() >> 40);
  return static_cast<float>(bits) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
  float t = Value();
  float v = minInclusive + (maxInclusive - minInclusive) * t;
  // Rounding in the sum could miss the upper end, so it is returned exactly.
  if (t >= 1.0f) v = maxInclusive;
  return v;
}

}  // namespace mr
