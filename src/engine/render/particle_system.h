// A simple particle emitter (dust behind wheels, sparkles): particles are born at the object at
// a steady rate, fly out in a cone around the object's up axis, slow down, grow or shrink and fade
// over their lifetime. Simulated in game time by the render system just before drawing (a zero
// time scale freezes it), with its own fixed-seed random numbers, so runs are reproducible.
// Play() starts emitting; Stop() stops emitting and lets live particles die out; Pause()
// freezes everything until Play(); Clear() removes live particles.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/bounds.h"
#include "engine/render/color.h"
#include "engine/render/material.h"

namespace mr {

struct Particle {
  Vec3 position;  // world space
  Vec3 velocity;
  float age = 0;
  float lifetime = 1;
  float size = 1;  // size at birth
};

class ParticleSystem : public Component {
 public:
  ParticleSystem();
  ~ParticleSystem() override;

  // Settings ------------------------------------------------------------------------------
  /// Particles born per second while emitting.
  float emissionRate = 20;
  /// Seconds a particle lives (each one between lifetime * (1 - lifetimeVariation) and lifetime).
  float lifetime = 1;
  float lifetimeVariation = 0.3f;
  /// Diameter at birth and at death, in world units.
  float startSize = 0.3f;
  float endSize = 0.8f;
  /// Colour at birth and at death (fade the alpha out for dust).
  Color startColor{0.85f, 0.75f, 0.55f, 0.6f};
  Color endColor{0.85f, 0.75f, 0.55f, 0};
  /// Initial speed in world units per second, along a random direction in the cone.
  float startSpeed = 0.5f;
  /// Half-angle in degrees of the emission cone about the object's up axis (90 = hemisphere).
  float coneAngle = 35;
  /// Added to the velocity each second (negative y falls).
  Vec3 gravity{0, 0.1f, 0};
  /// Fraction of the velocity lost per second.
  float drag = 1.0f;
  /// Live particles never exceed this.
  int maxParticles = 200;
  /// Emits from the start, until Play, Stop or Pause takes over.
  bool playOnAwake = true;
  /// Mixed with the object's name into the seed of the particle random numbers.
  uint32_t randomSeed = 0;
  /// Drawn with this material (tinted by the particle colours); none = a soft unlit default.
  MaterialPtr material;
  /// Layer checks and sorting use the object's layer; higher sorting order draws on top.
  int sortingOrder = 0;

  // Control -------------------------------------------------------------------------------
  void Play();
  void Stop();
  void Pause();
  void Clear();
  /// Emitting or with live particles, and not paused.
  bool IsPlaying() const;
  bool IsEmitting() const { return Emitting() && !paused; }
  bool IsPaused() const { return paused; }
  size_t ParticleCount() const { return particles.size(); }
  const std::vector<Particle>& Particles() const { return particles; }
  /// Colour and size of a live particle now.
  Color ParticleColor(const Particle& p) const;
  float ParticleSize(const Particle& p) const;
  /// Advances the simulation by dt game seconds (the render system calls it each frame).
  void Simulate(float dt);
  Bounds WorldBounds() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSystem;
  friend class RenderRegistry;
  float NextRandom();
  bool Emitting() const;
  void Emit();

  std::vector<Particle> particles;
  bool emitting = false;
  bool controlled = false;  // Play, Stop or Pause was called; until then playOnAwake decides
  bool paused = false;
  bool seeded = false;
  uint64_t rng = 0;
  float emitDebt = 0;
  long registryIndex = -1;
};

}  // namespace mr
