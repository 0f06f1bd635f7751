#pragma once

#include <vector>

#include "core/Component.h"
#include "core/math/Color.h"
#include "core/math/RandomSource.h"
#include "core/math/Vector3.h"

namespace redline {

// One particle, in world space.
struct Particle {
  Vector3 position;
  Vector3 velocity;
  float age = 0.0f;
  float lifetime = 0.0f;
};

// Bursts of particles on game time: each cycle of `duration` seconds opens with a burst of
// `burstCount` particles thrown from the object's position into a cone around its forward
// axis, each living a start lifetime drawn between the two bounds. A system that does not
// loop plays until its one cycle is over and its last particle has died; at time scale 0
// it stands still. The draws come from the system's own seeded source, so bursts do not
// disturb the device's random numbers. The window backend draws Particles() as billboards.
class ParticleSystem : public Component {
  REDLINE_COMPONENT(ParticleSystem)
 public:
  static void Describe(TypeBuilder<ParticleSystem>& t) {
    t.Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnCreation", &ParticleSystem::playOnCreation)
        .Field("startLifetimeMin", &ParticleSystem::startLifetimeMin)
        .Field("startLifetimeMax", &ParticleSystem::startLifetimeMax)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("coneAngle", &ParticleSystem::coneAngle)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("randomSeed", &ParticleSystem::randomSeed)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop);
  }

  // Starts a cycle from its beginning (the burst comes at the next update); nothing while
  // already playing.
  void Play();
  // Stops emitting and clears the particles.
  void Stop();
  // From Play until the last cycle is over and no particle is left.
  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const { return emitting_; }
  // Seconds into the current cycle.
  float Time() const { return time_; }
  // The longer of the two lifetime bounds: how long a particle may live.
  float MaxStartLifetime() const { return startLifetimeMax > startLifetimeMin ? startLifetimeMax : startLifetimeMin; }

  const std::vector<Particle>& Particles() const { return particles_; }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }

  // Advances by dt seconds: the burst due at the start of a cycle, then ageing and motion.
  // The frame callback calls it with the game frame time.
  void Simulate(float dt);

  void OnCreated() override;
  void OnFrame() override;

  float duration = 5.0f;
  bool loop = false;
  bool playOnCreation = true;
  float startLifetimeMin = 5.0f;
  float startLifetimeMax = 5.0f;
  float startSpeed = 5.0f;
  float startSize = 1.0f;
  Color startColor = Color::White();
  int burstCount = 30;
  float coneAngle = 25.0f;  // degrees from the forward axis
  float gravity = 0.0f;     // multiples of 9.81 m/s² pulling down
  int maxParticles = 1000;
  int randomSeed = 1;

 private:
  void Emit();

  std::vector<Particle> particles_;
  RandomSource random_;
  bool seeded_ = false;
  bool playing_ = false;
  bool emitting_ = false;
  bool burstDue_ = false;
  float time_ = 0.0f;
};

}  // namespace redline
