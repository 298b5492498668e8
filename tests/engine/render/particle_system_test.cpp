/*
 * Steps particle systems and checks emission, ageing, pausing, repeatability and fading. Most
 * tests run whole engine frames of 1/60 second, so expected counts follow from frames, rate and
 * lifetime; the repeatability test calls Simulate directly instead. The fixture's engine exists
 * before any object is created, and Dust gives each test a system with known rate and lifetime.
 */
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/render_system.h"

namespace mr {
namespace {

class ParticleTest : public ::testing::Test {
 protected:
  void SetUp() override { engine.AddSystem(std::make_unique<RenderSystem>()); }
  ParticleSystem* Dust(const std::string& name = "WheelDust") {
    GameObject* o = GameObject::Create(name);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->emissionRate = 30;
    ps->lifetime = 1;
    return ps;
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i)
      engine.RunFrame(1.0f / 60);
  }
  Engine engine;
};

TEST_F(ParticleTest, EmitsAtItsRateAndParticlesDieAtTheirLifetime) {
  ParticleSystem* ps = Dust();
  // Without variation every particle lives exactly one second, so the counts can be predicted: 30
  // frames are half a second, and 30 x 0.5 = 15.
  ps->lifetimeVariation = 0;
  Run(30);
  EXPECT_NEAR(static_cast<float>(ps->ParticleCount()), 15.0f, 1.0f);
  Run(90);
  // Steady state: rate x lifetime.
  EXPECT_NEAR(static_cast<float>(ps->ParticleCount()), 30.0f, 2.0f);
  for (const Particle& p : ps->Particles())
    EXPECT_LT(p.age, p.lifetime);
}

TEST_F(ParticleTest, StopLetsParticlesDieOutAndPauseFreezesThem) {
  ParticleSystem* ps = Dust();
  Run(30);
  ps->Pause();
  // A copy, so the frames run next cannot change what is compared.
  std::vector<Particle> before = ps->Particles();
  Run(30);
  // Half a second at 30 per second would have added about 15 particles had the system kept
  // running.
  ASSERT_EQ(ps->Particles().size(), before.size());
  EXPECT_EQ(ps->Particles()[0].position, before[0].position);
  EXPECT_FALSE(ps->IsPlaying());
  ps->Play();
  EXPECT_TRUE(ps->IsPlaying());
  ps->Stop();
  EXPECT_FALSE(ps->IsEmitting());
  EXPECT_TRUE(ps->IsPlaying());  // still has live particles
  // Slightly over a second, long enough for the last particle emitted before Stop to reach the end
  // of its life.
  Run(70);
  EXPECT_EQ(ps->ParticleCount(), 0u);
  EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleTest, AZeroTimeScaleFreezesTheSimulation) {
  ParticleSystem* ps = Dust();
  Run(20);
  size_t count = ps->ParticleCount();
  engine.SetTimeScale(0);
  // A full second of frames, which at normal scale would take the count from about 10 towards 30.
  Run(60);
  EXPECT_EQ(ps->ParticleCount(), count);
  engine.SetTimeScale(1);
  Run(2);
  EXPECT_NE(ps->ParticleCount(), 0u);
}

TEST_F(ParticleTest, SimulationIsTheSameEveryRun) {
  auto run = [&](const std::string& name) {
    ParticleSystem* ps = Dust(name);
    for (int i = 0; i < 40; ++i)
      ps->Simulate(1.0f / 60);
    std::vector<Particle> out = ps->Particles();
    Destroy(ps->GetGameObject());
    return out;
  };
  // Equal names must give equal random streams and different names different ones, so the name is
  // the only thing that changes between runs.
  std::vector<Particle> a = run("FrontLeft"), b = run("FrontLeft"), c = run("FrontRight");
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i)
    EXPECT_EQ(a[i].velocity, b[i].velocity);
  // One differing velocity is enough; single particles may happen to match.
  bool differs = false;
  for (size_t i = 0; i < std::min(a.size(), c.size()); ++i)
    differs = differs || a[i].velocity != c[i].velocity;
  EXPECT_TRUE(differs) << "each wheel should get its own stream";
}

TEST_F(ParticleTest, ParticlesFadeAndGrowOverTheirLife) {
  ParticleSystem* ps = Dust();
  Particle young, old;
  young.lifetime = old.lifetime = 1;
  young.size = old.size = ps->startSize;
  old.age = 1;
  EXPECT_EQ(ps->ParticleColor(young), ps->startColor);
  EXPECT_EQ(ps->ParticleColor(old).a, ps->endColor.a);
  EXPECT_FLOAT_EQ(ps->ParticleSize(old), ps->endSize);
}

}  // namespace
}  // namespace mr
