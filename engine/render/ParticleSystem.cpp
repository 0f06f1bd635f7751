/*
 * Moves particles forward by each frame's time step and opens every cycle with a burst. Play only
 * sets flags; the next Simulate emits the burst, ages and moves the particles, drops the expired
 * ones and then advances the cycle clock.
 */
#include "render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Time.h"
#include "core/Transform.h"

namespace redline {

void ParticleSystem::OnCreated() {
  if (playOnCreation) Play();
}

void ParticleSystem::OnFrame() { Simulate(redline::Time::FrameTime()); }

void ParticleSystem::Play() {
  if (playing_) return;
  if (!seeded_) {  // the seed field is read at the first play, after scene data set it
    random_.Reseed(static_cast<std::uint64_t>(randomSeed));
    seeded_ = true;
  }
  playing_ = emitting_ = burstDue_ = true;
  time_ = 0.0f;
}

// The random source keeps its place, so a later Play continues its sequence instead of repeating
// the first burst.
void ParticleSystem::Stop() {
  playing_ = emitting_ = burstDue_ = false;
  time_ = 0.0f;
  particles_.clear();
}

void ParticleSystem::Emit() {
  const Transform& t = GetTransform();
  const Vector3 origin = t.Position();
  const Quaternion rotation = t.Rotation();
  const float maxTilt = std::clamp(coneAngle, 0.0f, 180.0f) * std::numbers::pi_v<float> / 180.0f;
  // With a limit of 1000 and 990 alive, a burst of 30 adds only 10. A limit lowered below the live
  // count gives 0.
  const int room = std::max(0, maxParticles - ParticleCount());
  for (int i = 0; i < std::min(burstCount, room); ++i) {
    // Uniform over the cap of the cone: cos(tilt) uniform between cos(maxTilt) and 1.
    const float cosTilt = random_.Range(std::cos(maxTilt), 1.0f);
    const float sinTilt = std::sqrt(std::max(0.0f, 1.0f - cosTilt * cosTilt));
    const float spin = random_.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    const Vector3 local{sinTilt * std::cos(spin), sinTilt * std::sin(spin), cosTilt};
    Particle p;
    p.position = origin;
    p.velocity = rotation * local * startSpeed;
    p.lifetime = random_.Range(startLifetimeMin, startLifetimeMax);
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (!playing_) return;
  if (emitting_ && burstDue_) {
    Emit();
    burstDue_ = false;
  }
  const Vector3 fall = Vector3::Down() * (9.81f * gravity * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += fall;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (emitting_) {
    time_ += dt;
    if (time_ >= duration) {
      if (loop) {
        // The overshoot carries into the next cycle: a duration of 5 reached at 5.2 restarts at
        // 0.2. A step spanning several cycles still makes one burst due.
        time_ = duration > 0.0f ? std::fmod(time_, duration) : 0.0f;
        burstDue_ = true;
      } else {
        time_ = std::max(duration, 0.0f);
        emitting_ = false;
      }
    }
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace redline
