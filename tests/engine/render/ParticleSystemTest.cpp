// Particle bursts on game time: play on creation, lifetimes, looping, stop, time scale 0.
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "render/ParticleSystem.h"
#include "render/RenderTypes.h"

namespace redline::testing {
namespace {

struct ParticleFixture : ::testing::Test {
  Harness h{HarnessOptions::Fixed(0.25f)};
  Device& d = h.AddDevice();

  ParticleSystem& Make(bool playOnCreation, float duration, float lifeMin, float lifeMax, int burst, bool loop = false) {
    return h.With(d, [&]() -> ParticleSystem& {
      SceneObject& o = Objects::Create("Burst");
      o.GetTransform().SetPosition({1, 2, 3});
      auto& p = o.AddComponent<ParticleSystem>();  // created with the defaults: plays at once
      p.Stop();
      p.duration = duration;
      p.startLifetimeMin = lifeMin;
      p.startLifetimeMax = lifeMax;
      p.burstCount = burst;
      p.loop = loop;
      p.playOnCreation = playOnCreation;
      if (playOnCreation) p.Play();
      return p;
    });
  }
};

TEST_F(ParticleFixture, ABurstLivesItsLifetimesAndThenTheSystemStops) {
  ParticleSystem& p = Make(true, 0.5f, 1.0f, 2.0f, 40);
  EXPECT_TRUE(p.IsPlaying());
  EXPECT_EQ(p.ParticleCount(), 0);  // the burst comes at the first update
  h.Step();
  EXPECT_EQ(p.ParticleCount(), 40);
  for (const Particle& q : p.Particles()) {
    EXPECT_GE(q.lifetime, 1.0f);
    EXPECT_LE(q.lifetime, 2.0f);
    EXPECT_NEAR(q.velocity.Magnitude(), p.startSpeed, 1e-3f);
    EXPECT_GT(q.velocity.z, 0.0f);  // inside the cone around +Z
    EXPECT_NE(q.position, (Vector3{1, 2, 3}));  // moved one step from the object
  }
  h.Step(2);  // 0.75 s: the cycle is over, the particles are not
  EXPECT_FALSE(p.IsEmitting());
  EXPECT_TRUE(p.IsPlaying());
  EXPECT_EQ(p.ParticleCount(), 40);
  h.Step(5);  // 2 s: every lifetime has run out
  EXPECT_EQ(p.ParticleCount(), 0);
  EXPECT_FALSE(p.IsPlaying());
  h.Step(8);
  EXPECT_EQ(p.ParticleCount(), 0);  // no second burst without looping
}

TEST_F(ParticleFixture, LoopingBurstsEveryCycleUntilStopped) {
  ParticleSystem& p = Make(true, 0.5f, 0.3f, 0.3f, 5, true);
  h.Step();  // burst 1 at t = 0
  EXPECT_EQ(p.ParticleCount(), 5);
  h.Step();  // t = 0.5: burst 1 has died, the next cycle's burst is due
  EXPECT_EQ(p.ParticleCount(), 0);
  h.Step();
  EXPECT_EQ(p.ParticleCount(), 5);
  EXPECT_TRUE(p.IsPlaying());
  h.With(d, [&] { p.Stop(); });
  EXPECT_FALSE(p.IsPlaying());
  EXPECT_EQ(p.ParticleCount(), 0);
  h.Step(4);
  EXPECT_EQ(p.ParticleCount(), 0);
}

TEST_F(ParticleFixture, WaitsForPlayAndStandsStillAtTimeScaleZero) {
  ParticleSystem& idle = Make(false, 1.0f, 1.0f, 1.0f, 3);
  h.Step(2);
  EXPECT_FALSE(idle.IsPlaying());
  EXPECT_EQ(idle.ParticleCount(), 0);

  h.With(d, [&] {
    idle.Play();
    Time::SetScale(0.0f);
  });
  h.Step(20);
  EXPECT_EQ(idle.ParticleCount(), 3);  // emitted, but not a moment older
  EXPECT_FLOAT_EQ(idle.Particles()[0].age, 0.0f);
  EXPECT_FLOAT_EQ(idle.Time(), 0.0f);
  h.With(d, [&] { Time::SetScale(1.0f); });
  h.Step(4);
  EXPECT_FALSE(idle.IsPlaying());
}

TEST(ParticleScene, FieldsLoadAndPlayOnCreation) {
  RegisterRenderTypes();
  Harness h{HarnessOptions::Fixed(0.1f)};
  Device& d = h.AddDevice();
  h.AddSceneText("Sparks", R"({"objects":[{"name":"Sparks","components":[{"type":"ParticleSystem","fields":{
      "duration":0.2,"startLifetimeMin":0.1,"startLifetimeMax":0.4,"burstCount":7,"maxParticles":5}}]},
      {"name":"Idle","components":[{"type":"ParticleSystem","fields":{"playOnCreation":false}}]}]})");
  h.LoadScene(d, "Sparks");
  auto* sparks = Harness::FindObject(d, "Sparks")->GetComponent<ParticleSystem>();
  EXPECT_TRUE(sparks->IsPlaying());
  EXPECT_FLOAT_EQ(sparks->MaxStartLifetime(), 0.4f);
  EXPECT_FALSE(Harness::FindObject(d, "Idle")->GetComponent<ParticleSystem>()->IsPlaying());
  h.Step();
  EXPECT_EQ(sparks->ParticleCount(), 5);  // capped
}

}  // namespace
}  // namespace redline::testing
