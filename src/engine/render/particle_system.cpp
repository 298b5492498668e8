/*
 * Runs a particle emitter on the CPU. Each Simulate step ages and moves the live particles, drops
 * the dead ones, then turns elapsed time into births through emitDebt; Emit draws each newborn's
 * direction and lifetime from NextRandom. Play, Stop and Pause only set flags, which the next step
 * reads.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/render_registry.h"

namespace mr {

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() {
  RenderRegistry::Remove(RenderRegistry::ParticleSystems(), registryIndex,
                         [](ParticleSystem* p) -> long& { return RenderRegistry::IndexOf(p); });
}

void ParticleSystem::Awake() {}

bool ParticleSystem::Emitting() const { return controlled ? emitting : playOnAwake; }

void ParticleSystem::OnEnable() { RenderRegistry::Add(RenderRegistry::ParticleSystems(), this, registryIndex); }

void ParticleSystem::OnDisable() {
  RenderRegistry::Remove(RenderRegistry::ParticleSystems(), registryIndex,
                         [](ParticleSystem* p) -> long& { return RenderRegistry::IndexOf(p); });
}

void ParticleSystem::Play() {
  controlled = true;
  emitting = true;
  paused = false;
}

void ParticleSystem::Stop() {
  controlled = true;
  emitting = false;
  paused = false;
}

void ParticleSystem::Pause() {
  // Read before controlled is set: afterwards Emitting() would return the stored flag and no
  // longer playOnAwake.
  emitting = Emitting();
  controlled = true;
  paused = true;
}

void ParticleSystem::Clear() {
  particles.clear();
  emitDebt = 0;
}

bool ParticleSystem::IsPlaying() const { return !paused && (Emitting() || !particles.empty()); }

float ParticleSystem::NextRandom() {
  // Seeding waits for the first number drawn, so a name or randomSeed set before then counts and a
  // later change has no effect.
  if (!seeded) {
    // FNV-1a of the object's name, mixed with the seed: each wheel gets its own stream.
    uint64_t h = 1469598103934665603ull;
    if (GetGameObject()) {
      for (char c : GetGameObject()->Name()) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    rng = h ^ (static_cast<uint64_t>(randomSeed) * 0x9E3779B97F4A7C15ull);
    // Zero is the one state the shifts below never leave; every number after it would be 0.
    if (rng == 0) rng = 0x2545F4914F6CDD1Dull;
    seeded = true;
  }
  rng ^= rng << 13;
  rng ^= rng >> 7;
  rng ^= rng << 17;
  // The top 24 bits fit a float exactly, which keeps the result at least 0 and below 1.
  return static_cast<float>(rng >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::Emit() {
  if (static_cast<int>(particles.size()) >= maxParticles) return;
  const Transform& t = GetTransform();
  Particle p;
  p.position = t.Position();
  // A direction in the cone about the object's up axis.
  float cone = Clamp(coneAngle, 0.0f, 180.0f) * DEG_TO_RAD;
  // Even steps in the cosine cover equal areas of the sphere, so directions do not crowd round the
  // axis as evenly spread angles would. At coneAngle 90 the cosine runs from 1 down towards 0.
  float cosTheta = 1 - NextRandom() * (1 - std::cos(cone));
  float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
  float phi = NextRandom() * 2 * PI;
  Vec3 local{sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
  p.velocity = t.Rotation() * local * startSpeed;
  p.lifetime = std::max(0.01f, lifetime * (1 - Clamp01(lifetimeVariation) * NextRandom()));
  p.size = startSize;
  particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (paused || dt <= 0) return;
  for (Particle& p : particles) {
    p.age += dt;
    p.velocity += gravity * dt;
    // With drag 1 and dt 0.1 a tenth of the velocity goes; the floor of 0 stops a long step from
    // reversing the motion.
    p.velocity *= std::max(0.0f, 1 - drag * dt);
    p.position += p.velocity * dt;
  }
  particles.erase(
      std::remove_if(particles.begin(), particles.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
      particles.end());
  if (Emitting() && emissionRate > 0) {
    // Carries fractions of a birth between steps: at rate 20 and dt 0.016 each step adds 0.32, so
    // the fourth reaches 1.28, emits one and keeps 0.28.
    emitDebt += emissionRate * dt;
    // Particles born during the step are spread over it, as if emitted continuously.
    int count = static_cast<int>(emitDebt);
    emitDebt -= static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
      Emit();
      if (!particles.empty()) {
        Particle& p = particles.back();
        float age = dt * (static_cast<float>(count - i) - 0.5f) / static_cast<float>(count);
        p.age = std::min(age, p.lifetime * 0.5f);
        p.position += p.velocity * p.age;
      }
    }
  }
}

Color ParticleSystem::ParticleColor(const Particle& p) const {
  return Color::Lerp(startColor, endColor, p.lifetime > 0 ? p.age / p.lifetime : 1);
}

float ParticleSystem::ParticleSize(const Particle& p) const {
  return Lerp(p.size, endSize, Clamp01(p.lifetime > 0 ? p.age / p.lifetime : 1));
}

Bounds ParticleSystem::WorldBounds() const {
  Bounds b(GetTransform().Position(), Vec3::Zero());
  float biggest = std::max(startSize, endSize);
  for (const Particle& p : particles) b.Encapsulate(p.position);
  // The box so far holds only particle centres; the larger diameter makes room for their drawn
  // size.
  b.size += Vec3(biggest, biggest, biggest);
  return b;
}

}  // namespace mr
