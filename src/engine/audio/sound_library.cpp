/*
 * Synthesises the library's sounds in code and hands them out by name as shared clips. Each name
 * has a recipe with a channel count, a length and a generator; Get turns it into a deferred clip
 * once and keeps it, so the samples can be computed later. The generators build float samples from
 * small filters, oscillators and instruments, and the music is mixed in stereo buffers that wrap.
 * MakeInBackground starts a worker that makes the samples of clips requested after it, so it
 * belongs before PrepareAll, which otherwise does all the work on the calling thread. Library's
 * mutex guards the clip map and the queue but isn't held while samples are made.
 */
#include "engine/audio/sound_library.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace mr {
namespace {

constexpr float SR = static_cast<float>(SoundLibrary::SAMPLE_RATE);
constexpr float TWO_PI = 6.28318530718f;

// Fixed-seed noise of our own: the game's random source is never touched, so every run (and
// every machine) hears the same samples.
class Noise {
 public:
  // A xorshift state of 0 would stay 0 for ever, so a zero seed is replaced.
  explicit Noise(uint64_t seed) : state(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  float Next() {  // -1 .. 1
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    // The top 24 bits fit a float exactly. Divided by 2^23 they run from 0 to just under 2, so the
    // result reaches -1 but stays below 1.
    return static_cast<float>(state >> 40) / static_cast<float>(1ull << 23) - 1.0f;
  }

 private:
  uint64_t state;
};

// Note 69 is 440 Hz and 12 notes double it, so 81 gives 880. Fractions work too, which the sweep
// in MakeKey uses.
float Midi(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }
// Rounds to the nearest frame. Note positions and the clip lengths in Get both come from here, so
// they agree.
size_t Samples(float seconds) { return static_cast<size_t>(std::lround(seconds * SR)); }

// A one-pole low-pass filter with its memory in `z`. High returns what the low-pass leaves over,
// so Low and High both advance `z`: call just one of them, once per sample.
struct OnePole {
  float a = 0, z = 0;
  explicit OnePole(float cutoff) { Set(cutoff); }
  // The cutoff is capped at 0.45 of the sample rate, where `a` is about 0.94. Set leaves `z`
  // alone, so the cutoff can move during a sound, as in MakeCrash.
  void Set(float cutoff) { a = 1 - std::exp(-TWO_PI * std::min(cutoff, SR * 0.45f) / SR); }
  float Low(float x) { return z += a * (x - z); }
  float High(float x) { return x - Low(x); }
};

// RBJ band-pass (constant peak gain).
struct BandPass {
  // Coefficients are already divided by a0, and the middle input coefficient of this band-pass is
  // 0, so there is no b1. The x and y values are the last two inputs and outputs.
  float b0, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  BandPass(float freq, float q) {
    // A higher q makes alpha smaller and the band narrower.
    float w = TWO_PI * freq / SR, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
    b0 = alpha / a0;
    b2 = -alpha / a0;
    a1 = -2 * std::cos(w) / a0;
    a2 = (1 - alpha) / a0;
  }
  float Run(float x) {
    float y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    // The older value is moved first; the other order would lose x1.
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// A stereo buffer that wraps around: notes that run past the end continue at the start, so a
// loop built in it has no seam.
struct Loop {
  std::vector<float> l, r;
  // Needs at least one frame, since Add takes the index modulo the size.
  explicit Loop(size_t n) : l(n, 0), r(n, 0) {}
  size_t Size() const { return l.size(); }
  void Add(size_t i, float v, float pan = 0) {  // pan -1 left .. 1 right
    // In a loop of 100 frames, index 103 lands on frame 3.
    i %= l.size();
    // Equal-power panning: the squares of the two gains add up to 1, so loudness holds as a note
    // moves. In the centre each side gets about 0.71.
    l[i] += v * std::sqrt(0.5f * (1 - pan));
    r[i] += v * std::sqrt(0.5f * (1 + pan));
  }
};

std::vector<float> Interleave(const Loop& loop) {
  std::vector<float> out(loop.Size() * 2);
  for (size_t i = 0; i < loop.Size(); ++i) {
    out[2 * i] = loop.l[i];
    out[2 * i + 1] = loop.r[i];
  }
  return out;
}

void Normalize(std::vector<float>& s, float peak) {
  float m = 0;
  for (float v : s)
    m = std::max(m, std::fabs(v));
  // A silent buffer stays as it is; dividing by its peak would blow up.
  if (m < 1e-9f) return;
  float g = peak / m;
  for (float& v : s)
    v *= g;
}

// Soft saturation keeps peaks round instead of clipping them.
void Soften(std::vector<float>& s, float drive) {
  // Dividing by tanh(drive) maps 1 back to 1 and lifts what lies below: with a drive of 1.3, 0.5
  // becomes about 0.66. Input is expected to peak near 1, which is why the music is normalized
  // first.
  float norm = std::tanh(drive);
  for (float& v : s)
    v = std::tanh(v * drive) / norm;
}

// Karplus-Strong pluck: a plucked string, warm and a little like an oud.
void Pluck(Loop& out, size_t start, float freq, float seconds, float gain, float pan, uint64_t seed, float damping) {
  Noise noise(seed);
  // One period of the note in frames, at least 2 so that each cell has a different neighbour to be
  // averaged with.
  size_t period = std::max<size_t>(2, static_cast<size_t>(SR / freq));
  std::vector<float> ring(period);
  OnePole soft(freq * 6);
  // The ring starts as noise, low-passed relative to the pitch so that high notes aren't duller
  // than low ones.
  for (float& v : ring)
    v = soft.Low(noise.Next());
  size_t n = Samples(seconds);
  size_t pos = 0;
  for (size_t i = 0; i < n; ++i) {
    size_t next = (pos + 1) % period;
    float v = ring[pos];
    // Each trip round the ring averages neighbouring cells, which takes away high frequencies
    // first, as on a real string. Damping just below 1 sets how long the note rings.
    ring[pos] = damping * 0.5f * (ring[pos] + ring[next]);
    pos = next;
    // The last 50 ms fade in a straight line towards 0, so a string that is still ringing doesn't
    // stop with a click.
    float release = i + Samples(0.05f) > n ? static_cast<float>(n - i) / static_cast<float>(Samples(0.05f)) : 1.0f;
    // A millisecond and a half of attack: the pluck starts round, without a click.
    float attack = std::min(1.0f, static_cast<float>(i) / static_cast<float>(Samples(0.0015f)));
    out.Add(start + i, v * gain * release * attack, pan);
  }
}

// A sine with a low-passed saw for edge, shaped by a 4 ms attack, a slower decay and a 30 ms
// release.
void Bass(Loop& out, size_t start, float freq, float seconds, float gain) {
  OnePole lp(500);
  size_t n = Samples(seconds);
  float phase = 0;
  for (size_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / SR;
    phase += freq / SR;
    // Keeping the phase within 0 to 1 stops the float from losing precision over a long note.
    phase -= std::floor(phase);
    float saw = 2 * phase - 1;
    float v = 0.7f * std::sin(TWO_PI * phase) + 0.3f * lp.Low(saw);
    float env = (1 - std::exp(-t / 0.004f)) * std::exp(-t / 0.35f);
    float release = std::min(1.0f, static_cast<float>(n - i) / static_cast<float>(Samples(0.03f)));
    out.Add(start + i, v * env * release * gain);
  }
}

// Plays each chord note as two voices, detuned 0.3 percent down and up and placed on opposite
// sides, which gives slow movement and width.
void Pad(Loop& out, size_t start, const std::vector<float>& notes, float seconds, float gain) {
  // The extra 0.4 seconds hold the fade, so a chord overlaps the next one and the last chord wraps
  // into the first.
  size_t n = Samples(seconds + 0.4f);
  for (size_t k = 0; k < notes.size(); ++k) {
    float f = Midi(notes[k]);
    for (int voice = 0; voice < 2; ++voice) {
      float detune = voice == 0 ? 0.997f : 1.003f;
      // Odd notes swap sides, so the lower-tuned voices don't all gather on the left.
      float pan = (voice == 0 ? -0.5f : 0.5f) * (k % 2 ? -1.0f : 1.0f);
      OnePole lp(900 + 150 * static_cast<float>(k));
      // Different starting phases keep the voices from beginning in step and adding up to one
      // peak.
      float phase = 0.25f * static_cast<float>(k + static_cast<size_t>(voice));
      for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / SR;
        phase += f * detune / SR;
        phase -= std::floor(phase);
        float tri = 1 - 4 * std::fabs(phase - 0.5f);
        float saw = 2 * phase - 1;
        // Rises over 0.35 s and fades after `seconds`; at the end of the 0.4 s tail it is down to
        // about 0.04.
        float env = std::min(1.0f, t / 0.35f) * (t > seconds ? std::exp(-(t - seconds) / 0.12f) : 1.0f);
        out.Add(start + i, lp.Low(0.6f * tri + 0.4f * saw) * env * gain, pan);
      }
    }
  }
}

void Kick(Loop& out, size_t start, float gain) {
  size_t n = Samples(0.35f);
  float phase = 0;
  for (size_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / SR;
    // The pitch drops from 138 Hz towards 48 Hz. Because it changes, the phase is summed step by
    // step rather than computed from f times t.
    float f = 48 + 90 * std::exp(-t / 0.035f);
    phase += f / SR;
    out.Add(start + i, std::sin(TWO_PI * phase) * std::exp(-t / 0.12f) * gain);
  }
}

// The high "tek" of a hand drum: a short knock of band-passed noise over a pitched ping.
void Tek(Loop& out, size_t start, float gain, float pan, uint64_t seed) {
  Noise noise(seed);
  // The noise knock dies in about 25 ms and the 720 Hz ping in about 40 ms, so the pitch is heard
  // just after the hit.
  BandPass bp(2600, 2.5f);
  size_t n = Samples(0.12f);
  for (size_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / SR;
    float v =
        bp.Run(noise.Next()) * std::exp(-t / 0.025f) * 1.5f + std::sin(TWO_PI * 720 * t) * std::exp(-t / 0.04f) * 0.4f;
    out.Add(start + i, v * gain, pan);
  }
}

void Shaker(Loop& out, size_t start, float gain, uint64_t seed) {
  Noise noise(seed);
  OnePole hp(6000);
  size_t n = Samples(0.07f);
  for (size_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / SR;
    // The 10 ms rise makes it a soft shake instead of a tick.
    float env = std::min(1.0f, t / 0.01f) * std::exp(-t / 0.025f);
    out.Add(start + i, hp.High(noise.Next()) * env * gain, 0.3f);
  }
}

// A stereo echo that wraps around the loop: run twice so the tail of the end reaches the start.
void Echo(Loop& loop, float delaySeconds, float feedback, float mix) {
  // The delay has to be at least one frame, since the position below is taken modulo `d`.
  size_t d = Samples(delaySeconds), n = loop.Size();
  std::vector<float> dl(d, 0), dr(d, 0);
  Loop wet(n);
  size_t p = 0;
  OnePole lpl(3500), lpr(3500);
  // The first pass only fills the delay lines and filters; the second starts with the end of the
  // loop already echoing and is the one recorded.
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < n; ++i) {
      // Both outputs are read before either cell is overwritten, since each side feeds the other.
      float outL = dl[p], outR = dr[p];
      // Ping-pong: each repeat crosses to the other side.
      dl[p] = lpl.Low(loop.l[i] * 0.5f + outR * feedback);
      dr[p] = lpr.Low(loop.r[i] * 0.5f + outL * feedback);
      p = (p + 1) % d;
      if (pass == 1) {
        wet.l[i] = outL;
        wet.r[i] = outR;
      }
    }
  }
  // The echo is added only now, so the second pass still reads the dry signal.
  for (size_t i = 0; i < n; ++i) {
    loop.l[i] += wet.l[i] * mix;
    loop.r[i] += wet.r[i] * mix;
  }
}

struct Note {
  // Beat and length are counted in beats from the start of the loop; midi is a note number for
  // Midi().
  float beat, length, midi;
};

// The music loops: bars of four beats at their tempo.
constexpr float LEVEL_MUSIC_BPM = 120, MENU_MUSIC_BPM = 84;
constexpr int LEVEL_MUSIC_BARS = 8, MENU_MUSIC_BARS = 4;
// 8 bars of 4 beats at half a second each make 16 seconds. The recipe uses this value, so the loop
// ends exactly on a bar line.
constexpr float LEVEL_MUSIC_SECONDS = LEVEL_MUSIC_BARS * 4 * (60 / LEVEL_MUSIC_BPM);
// 16 beats of 60/84 seconds make about 11.43 seconds.
constexpr float MENU_MUSIC_SECONDS = MENU_MUSIC_BARS * 4 * (60 / MENU_MUSIC_BPM);

// Expects `n` to be the length of the whole tune, as the recipe passes it; in a shorter loop the
// later bars would wrap onto the first ones.
std::vector<float> MakeLevelMusic(size_t n) {
  const float beat = 60 / LEVEL_MUSIC_BPM;
  const int bars = LEVEL_MUSIC_BARS;
  // Separate buffers let the echo act on the melody alone, leaving the drums and bass dry.
  Loop drums(n), melodyBus(drums.Size()), mix(drums.Size());
  auto at = [&](float b) { return Samples(b * beat); };
  // D minor with the raised seventh of the harmonic minor: Dm Bb C A | Dm Bb Gm A.
  const float roots[bars] = {50, 46, 48, 45, 50, 46, 43, 45};
  const std::vector<std::vector<float>> chords = {{62, 65, 69}, {58, 62, 65}, {60, 64, 67}, {57, 61, 64},
                                                  {62, 65, 69}, {58, 62, 65}, {55, 58, 62}, {57, 61, 64}};
  for (int bar = 0; bar < bars; ++bar) {
    float b0 = static_cast<float>(bar * 4);
    Pad(mix, at(b0), chords[static_cast<size_t>(bar)], 4 * beat, 0.05f);
    // Bass: a driving eighth-note figure on root, octave and fifth.
    const float figure[8] = {0, -1, 0, 12, -1, 0, 7, 12};
    for (int e = 0; e < 8; ++e) {
      // -1 marks a rest.
      if (figure[e] < 0) continue;
      // The figure is added to the root an octave down: bar 0 plays 50 - 12 = 38 on the beat and
      // 50 where the figure says 12.
      Bass(mix, at(b0 + e * 0.5f), Midi(roots[bar] - 12 + figure[e]), beat * 0.45f, e == 0 ? 0.42f : 0.3f);
    }
    Kick(drums, at(b0), 0.5f);
    Kick(drums, at(b0 + 2), 0.45f);
    Kick(drums, at(b0 + 3.5f), 0.25f);
    // The three teks of a bar draw seeds from separate ranges (11 to 18, 23 to 30, 37 to 44), so
    // no two hits repeat the same noise.
    Tek(drums, at(b0 + 1), 0.22f, -0.3f, 11 + static_cast<uint64_t>(bar));
    Tek(drums, at(b0 + 2.5f), 0.14f, 0.3f, 23 + static_cast<uint64_t>(bar));
    Tek(drums, at(b0 + 3), 0.22f, -0.3f, 37 + static_cast<uint64_t>(bar));
    for (int s = 0; s < 16; ++s)
      Shaker(drums, at(b0 + s * 0.25f), s % 2 ? 0.05f : 0.09f, 101 + static_cast<uint64_t>(bar * 16 + s));
  }
  const Note melody[] = {{0, 1, 69},        {1, 0.5f, 74},     {1.5f, 0.5f, 76},  {2, 1, 77},     {3, 0.5f, 76},
                         {3.5f, 0.5f, 74},  {4, 1.5f, 74},     {5.5f, 0.5f, 77},  {6, 1, 74},     {7, 1, 70},
                         {8, 1, 72},        {9, 0.5f, 76},     {9.5f, 0.5f, 79},  {10, 1, 77},    {11, 1, 76},
                         {12, 1.5f, 76},    {13.5f, 0.5f, 73}, {14, 2, 69},       {16, 0.5f, 69}, {16.5f, 0.5f, 69},
                         {17, 1, 74},       {18, 0.5f, 77},    {18.5f, 0.5f, 79}, {19, 1, 81},    {20, 1, 82},
                         {21, 0.5f, 81},    {21.5f, 0.5f, 79}, {22, 1, 77},       {23, 1, 74},    {24, 1, 79},
                         {25, 0.5f, 77},    {25.5f, 0.5f, 76}, {26, 1, 74},       {27, 1, 70},    {28, 1.5f, 73},
                         {29.5f, 0.5f, 76}, {30, 0.5f, 69},    {30.5f, 0.5f, 73}, {31, 1, 76}};
  uint64_t seed = 500;
  for (const Note& n : melody) {
    // The extra 0.6 s lets a string ring on under the next note, and the rising seed gives each
    // pluck its own noise.
    Pluck(melodyBus, at(n.beat), Midi(n.midi), n.length * beat + 0.6f, 0.34f, 0.1f, seed++, 0.996f);
  }
  // Three quarters of a beat is 0.375 s here, so the repeats fall between the beats.
  Echo(melodyBus, beat * 0.75f, 0.35f, 0.45f);
  for (size_t i = 0; i < mix.Size(); ++i) {
    mix.l[i] += melodyBus.l[i] + drums.l[i];
    mix.r[i] += melodyBus.r[i] + drums.r[i];
  }
  std::vector<float> out = Interleave(mix);
  // Bringing the peak to 1 first makes the saturation independent of how loud the mix came out;
  // the second Normalize sets the final level.
  Normalize(out, 1.0f);
  Soften(out, 1.3f);
  Normalize(out, 0.75f);
  return out;
}

std::vector<float> MakeMenuMusic(size_t n) {
  const float beat = 60 / MENU_MUSIC_BPM;
  const int bars = MENU_MUSIC_BARS;
  Loop mix(n), plucks(mix.Size());
  auto at = [&](float b) { return Samples(b * beat); };
  const std::vector<std::vector<float>> chords = {{62, 65, 69}, {55, 58, 62}, {58, 62, 65}, {57, 61, 64}};
  const float roots[bars] = {38, 43, 46, 45};
  uint64_t seed = 900;
  for (int bar = 0; bar < bars; ++bar) {
    float b0 = static_cast<float>(bar * 4);
    const auto& chord = chords[static_cast<size_t>(bar)];
    Pad(mix, at(b0), chord, 4 * beat, 0.06f);
    Bass(mix, at(b0), Midi(roots[bar]), beat * 3.8f, 0.35f);
    // A slow arpeggio up and down the chord, an octave up.
    const int order[8] = {0, 1, 2, 1, 0, 1, 2, 1};
    for (int e = 0; e < 8; ++e) {
      // The chord's 62, 65 and 69 are played as 74, 77 and 81.
      float note = chord[static_cast<size_t>(order[e])] + 12;
      // Notes alternate between right and left, and the first of every four is louder.
      Pluck(plucks, at(b0 + e * 0.5f), Midi(note), beat * 1.5f, e % 4 == 0 ? 0.3f : 0.22f, e % 2 ? 0.4f : -0.4f, seed++,
            0.997f);
    }
    for (int s = 0; s < 8; ++s)
      Shaker(mix, at(b0 + s * 0.5f + 0.5f * (s % 2)), 0.04f, 300 + seed + static_cast<uint64_t>(s));
  }
  // Only the plucks are echoed; they are added to the pad, bass and shaker afterwards.
  Echo(plucks, beat * 0.75f, 0.4f, 0.5f);
  for (size_t i = 0; i < mix.Size(); ++i) {
    mix.l[i] += plucks.l[i];
    mix.r[i] += plucks.r[i];
  }
  std::vector<float> out = Interleave(mix);
  Normalize(out, 1.0f);
  Soften(out, 1.2f);
  Normalize(out, 0.7f);
  return out;
}

// Two tones, half a second each, with short glides; the frequencies are nudged so the loop holds
// a whole number of cycles and wraps without a click.
std::vector<float> MakeSiren(size_t n) {
  const float hi = 960, lo = 770, glide = 0.04f;
  auto freqAt = [&](float t) {
    if (t < glide) return lo + (hi - lo) * (t / glide);
    if (t < 0.5f) return hi;
    if (t < 0.5f + glide) return hi + (lo - hi) * ((t - 0.5f) / glide);
    return lo;
  };
  // Double, because tens of thousands of small steps would add up to a visible error in a float.
  double cycles = 0;
  for (size_t i = 0; i < n; ++i)
    cycles += freqAt(static_cast<float>(i) / SR) / SR;
  // The factor that turns the total into a whole number: 864.8 cycles would be scaled by 865 /
  // 864.8, too little to hear.
  double k = std::round(cycles) / cycles;
  std::vector<float> out(n);
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    float p = static_cast<float>(phase) * TWO_PI;
    // The overtones are whole multiples of the base phase, so they also come round exactly at the
    // seam.
    out[i] = std::sin(p) + 0.35f * std::sin(2 * p) + 0.18f * std::sin(3 * p) + 0.08f * std::sin(4 * p);
    // Has to take the same frequency steps as the counting loop, or the scaled total would no
    // longer be whole.
    phase += freqAt(static_cast<float>(i) / SR) * k / SR;
    phase -= std::floor(phase);
  }
  Normalize(out, 0.7f);
  return out;
}

std::vector<float> MakeSkid(size_t n) {
  Noise noise(77);
  BandPass body(1700, 2.2f), squealBand(1150, 8);
  OnePole lp(5000);
  std::vector<float> out(n);
  float wobble = 0, phase = 0;
  for (size_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / SR;
    // A leaky random walk: each step keeps 99.9 percent of the last value, so the squeal's pitch
    // drifts slowly without running away.
    wobble = 0.999f * wobble + 0.02f * noise.Next();
    phase += (1150 + 60 * wobble) / SR;
    float squeal = std::sin(TWO_PI * phase) * 0.35f + squealBand.Run(noise.Next()) * 0.6f;
    // The noise calls in this loop share one sequence, so reordering them changes the sound.
    float v = body.Run(noise.Next()) * 0.9f + squeal;
    // A 30 ms rise, then a fade from 0.4 s on that leaves about 5 percent at the recipe's 0.75 s.
    float env = std::min(1.0f, t / 0.03f) * (t > 0.4f ? std::exp(-(t - 0.4f) / 0.12f) : 1.0f);
    out[i] = lp.Low(v) * env;
  }
  Normalize(out, 0.7f);
  return out;
}

// A bell-like tone: a few partials, the upper ones dying sooner.
void Bell(std::vector<float>& out, size_t start, float freq, float decay, float gain) {
  // Each row is a frequency ratio and a strength. The ratio also divides the decay time, so the
  // partial at 2 dies twice as fast as the base.
  const float partials[4][2] = {{1, 1}, {2, 0.35f}, {3, 0.15f}, {4.2f, 0.08f}};
  // Adds to what is there and runs to the end of the buffer, so calls can be layered; a start past
  // the end adds nothing.
  for (size_t i = start; i < out.size(); ++i) {
    float t = static_cast<float>(i - start) / SR;
    float v = 0;
    for (const auto& p : partials)
      v += p[1] * std::sin(TWO_PI * freq * p[0] * t) * std::exp(-t * p[0] / decay);
    out[i] += v * std::min(1.0f, t / 0.002f) * gain;
  }
}

std::vector<float> MakeCoin(size_t n) {
  std::vector<float> out(n, 0);
  Bell(out, 0, Midi(83), 0.08f, 0.6f);             // B5, short
  Bell(out, Samples(0.075f), Midi(88), 0.35f, 1);  // E6, ringing
  Normalize(out, 0.75f);
  return out;
}

std::vector<float> MakeGold(size_t n) {
  std::vector<float> out(n, 0);
  const float notes[] = {84, 88, 91, 96};  // C6 E6 G6 C7
  for (int i = 0; i < 4; ++i)
    Bell(out, Samples(0.06f * static_cast<float>(i)), Midi(notes[i]), 0.45f, i == 3 ? 1.0f : 0.7f);
  // A faint shimmer an octave up, slightly detuned.
  Bell(out, Samples(0.18f), Midi(96) * 1.004f, 0.5f, 0.25f);
  Normalize(out, 0.75f);
  return out;
}

std::vector<float> MakeKey(size_t n) {
  std::vector<float> out(n, 0);
  // A rising sweep...
  size_t sweep = Samples(0.3f);
  float phase = 0;
  for (size_t i = 0; i < sweep; ++i) {
    float t = static_cast<float>(i) / SR;
    // Climbs from note 81 to 93, one octave in 0.3 s.
    phase += Midi(81 + 12 * t / 0.3f) / SR;
    // Half a sine wave as the envelope: it is 0 at both ends, so the sweep starts and stops
    // without a click.
    out[i] += std::sin(TWO_PI * phase) * 0.3f * std::sin(0.5f * TWO_PI * t / 0.3f);
  }
  // ... sparkles from a pentatonic set ...
  Noise noise(4242);
  const float sparkle[] = {93, 95, 98, 100, 102, 105};
  for (int i = 0; i < 7; ++i) {
    // Next() + 1 lies between 0 and 2, so the index runs from 0 to 5 and stays inside the six
    // notes.
    float note = sparkle[static_cast<size_t>((noise.Next() + 1) * 2.99f)];
    Bell(out, Samples(0.05f + 0.05f * static_cast<float>(i)), Midi(note), 0.12f, 0.25f);
  }
  // ... and a bright A major chord.
  for (float note : {81.0f, 85.0f, 88.0f})
    Bell(out, Samples(0.32f), Midi(note), 0.5f, 0.5f);
  Normalize(out, 0.75f);
  return out;
}

std::vector<float> MakeCrash(size_t n) {
  std::vector<float> out(n, 0);
  Noise noise(1313);
  OnePole lp(4000);
  float phase = 0;
  const float metal[] = {523, 1187, 1761, 2547};
  for (size_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / SR;
    phase += (40 + 50 * std::exp(-t / 0.08f)) / SR;
    float thump = std::sin(TWO_PI * phase) * std::exp(-t / 0.25f);
    // The noise darkens as the cutoff falls from 4000 Hz towards 500 Hz.
    lp.Set(500 + 3500 * std::exp(-t / 0.2f));
    // A second, weaker burst sets in at 0.12 s.
    float crunch =
        lp.Low(noise.Next()) * (std::exp(-t / 0.18f) + (t > 0.12f ? 0.6f * std::exp(-(t - 0.12f) / 0.15f) : 0));
    float clank = 0;
    for (int k = 0; k < 4; ++k)
      clank += std::sin(TWO_PI * metal[k] * t) * std::exp(-t / (0.3f - 0.05f * static_cast<float>(k)));
    out[i] = 0.9f * thump + 0.8f * crunch + 0.12f * clank;
  }
  // The sum isn't normalized first, so its loud start is squeezed harder than the rest.
  Soften(out, 1.5f);
  Normalize(out, 0.8f);
  return out;
}

std::vector<float> MakeClick(size_t n) {
  std::vector<float> out(n);
  Noise noise(5);
  OnePole hp(3000);
  for (size_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / SR;
    // The noise is gone after a few milliseconds and gives the edge; the 1500 Hz tone carries the
    // click.
    out[i] = std::sin(TWO_PI * 1500 * t) * std::exp(-t / 0.012f) + 0.3f * hp.High(noise.Next()) * std::exp(-t / 0.003f);
  }
  Normalize(out, 0.6f);
  return out;
}

std::vector<float> MakeToast(size_t n) {
  std::vector<float> out(n, 0);
  Bell(out, 0, Midi(79), 0.25f, 0.6f);               // G5
  Bell(out, Samples(0.09f), Midi(86), 0.35f, 0.8f);  // D6
  Normalize(out, 0.6f);
  return out;
}

std::vector<float> MakeBeep(size_t n, float note, float seconds) {
  std::vector<float> out(n);
  float f = Midi(note);
  for (size_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / SR;
    // The decay follows the length: a beep of any duration is down to about 11 percent when it
    // ends.
    float env = std::min(1.0f, t / 0.005f) * std::exp(-t / (seconds * 0.45f));
    out[i] =
        (std::sin(TWO_PI * f * t) + 0.2f * std::sin(TWO_PI * 3 * f * t) + 0.1f * std::sin(TWO_PI * 2 * f * t)) * env;
  }
  Normalize(out, 0.6f);
  return out;
}

std::vector<float> MakeComplete(size_t n) {
  std::vector<float> out(n, 0);
  const float notes[] = {74, 78, 81, 86};  // D5 F#5 A5 D6
  for (int i = 0; i < 4; ++i)
    Bell(out, Samples(0.11f * static_cast<float>(i)), Midi(notes[i]), 0.4f, 0.7f);
  // The four notes of the run return together as a chord at 0.5 s, over the ringing of the last
  // ones.
  for (float note : {74.0f, 78.0f, 81.0f, 86.0f})
    Bell(out, Samples(0.5f), Midi(note), 0.7f, 0.45f);
  Normalize(out, 0.75f);
  return out;
}

std::vector<float> MakeFail(size_t n) {
  Loop loop(n);
  const float notes[] = {69, 65, 62};  // A4 F4 D4, falling
  for (int i = 0; i < 3; ++i)
    Pluck(loop, Samples(0.22f * static_cast<float>(i)), Midi(notes[i]), 1.0f, 0.5f, 0, 60 + static_cast<uint64_t>(i),
          0.995f);
  std::vector<float> out(loop.Size());
  // Folds the two sides to mono and leaves the last 50 ms silent. Adding on the left avoids an
  // unsigned subtraction that would wrap for a very short loop.
  for (size_t i = 0; i + Samples(0.05f) < loop.Size(); ++i)
    out[i] = loop.l[i] + loop.r[i];
  Normalize(out, 0.7f);
  return out;
}

/// A sound of the library: its length is fixed here, so that a clip can exist before its samples.
struct Recipe {
  int channels;
  float seconds;
  /// Makes that many sample frames.
  std::function<std::vector<float>(size_t frames)> make;
};

std::map<std::string, Recipe> MakeRecipes() {
  return {
      {"music", {2, LEVEL_MUSIC_SECONDS, MakeLevelMusic}},
      {"menu_music", {2, MENU_MUSIC_SECONDS, MakeMenuMusic}},
      {"siren", {1, 1.0f, MakeSiren}},
      {"skid", {1, 0.75f, MakeSkid}},
      {"coin", {1, 0.55f, MakeCoin}},
      {"gold", {1, 1.0f, MakeGold}},
      {"key", {1, 1.3f, MakeKey}},
      {"crash", {1, 1.1f, MakeCrash}},
      {"click", {1, 0.06f, MakeClick}},
      {"toast", {1, 0.7f, MakeToast}},
      {"countdown", {1, 0.25f, [](size_t n) { return MakeBeep(n, 81, 0.25f); }}},
      {"go", {1, 0.5f, [](size_t n) { return MakeBeep(n, 93, 0.5f); }}},
      {"complete", {1, 1.6f, MakeComplete}},
      {"fail", {1, 1.6f, MakeFail}},
  };
}

/// The recipes, the clips made so far and the worker that makes their samples; the worker is
/// joined before the rest goes, so that it never outlives what it reads.
struct Library {
  // Const after construction, so Has and Names read it without the lock.
  const std::map<std::string, Recipe> recipes = MakeRecipes();
  std::mutex lock;
  // Keeps a reference to each clip handed out, so asking for a name again gives the same clip.
  std::map<std::string, AudioClipPtr> made;
  std::thread worker;
  std::condition_variable wake;
  std::deque<AudioClipPtr> queue;  // clips whose samples the worker is to make
  bool stopping = false;

  void Work() {
    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
      // The condition is tested before sleeping, so clips queued before the worker got here aren't
      // missed, and a stray wake-up does no harm.
      wake.wait(hold, [this] { return stopping || !queue.empty(); });
      // Stopping wins over the queue: clips still waiting are left unmade.
      if (stopping) return;
      AudioClipPtr clip = queue.front();
      queue.pop_front();
      // Making samples takes long, and holding the lock would block every Get meanwhile. The local
      // pointer keeps the clip alive.
      hold.unlock();
      // Called for its effect, which is to have the samples made and kept in the clip.
      clip->Samples();
      hold.lock();
    }
  }
  ~Library() {
    {
      std::lock_guard<std::mutex> hold(lock);
      // Set under the lock, so the worker can't test the condition, miss the change and then sleep
      // through the notify.
      stopping = true;
    }
    wake.notify_all();
    if (worker.joinable()) worker.join();
  }
};

Library& TheLibrary() {
  // Built on first use, which the language makes thread-safe, and destroyed at program exit, where
  // the worker is joined.
  static Library library;
  return library;
}

}  // namespace

// Returns at once without making samples, and returns nullptr for an unknown name. The lock covers
// both search and insert, so two threads can't create the same clip twice.
AudioClipPtr SoundLibrary::Get(const std::string& name) {
  Library& library = TheLibrary();
  std::lock_guard<std::mutex> hold(library.lock);
  auto it = library.made.find(name);
  if (it != library.made.end()) return it->second;
  auto recipe = library.recipes.find(name);
  if (recipe == library.recipes.end()) return nullptr;
  const Recipe& r = recipe->second;
  size_t frames = Samples(r.seconds);
  auto make = r.make;
  AudioClipPtr clip =
      AudioClip::Deferred(name, SAMPLE_RATE, r.channels, frames, [make, frames] { return make(frames); });
  library.made[name] = clip;
  // Without a worker nothing is queued, and the samples are made by whoever first asks the clip
  // for them.
  if (library.worker.joinable()) {
    library.queue.push_back(clip);
    library.wake.notify_one();
  }
  return clip;
}

bool SoundLibrary::Has(const std::string& name) { return TheLibrary().recipes.count(name) > 0; }

std::vector<std::string> SoundLibrary::Names() {
  std::vector<std::string> names;
  for (const auto& [name, recipe] : TheLibrary().recipes)
    names.push_back(name);
  return names;
}

// Blocks until the samples of all sounds have been made.
void SoundLibrary::Preload() {
  for (const std::string& name : Names())
    Get(name)->Samples();
}

void SoundLibrary::PrepareAll() {
  bool working = false;
  {
    // This block ends before Preload or Get runs: both take the same mutex, which isn't recursive,
    // and would deadlock.
    Library& library = TheLibrary();
    std::lock_guard<std::mutex> hold(library.lock);
    working = library.worker.joinable();
  }
  if (!working) {
    Preload();
    return;
  }
  // The menu's sounds first: the menu is the first scene that plays any.
  for (const char* first : {"menu_music", "click", "toast"})
    Get(first);
  // The three sounds above are already in the map, so Get returns them without queueing them
  // again.
  for (const std::string& name : Names())
    Get(name);
}

void SoundLibrary::MakeInBackground() {
  Library& library = TheLibrary();
  // Held while the thread is created, so the new worker waits in Work until this returns. Clips
  // requested earlier aren't added to the queue.
  std::lock_guard<std::mutex> hold(library.lock);
  // Further calls do nothing, since assigning to a joinable std::thread would terminate the
  // program.
  if (library.worker.joinable()) return;
  try {
    library.worker = std::thread([&library] {
#if defined(__linux__)
      // Below the frames: on a two-core machine the sounds wait, not the picture.
      setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
      library.Work();
    });
  } catch (const std::system_error&) {
    // No threads here (a web build without them): each sound is made when first played.
  }
}

}  // namespace mr
