/*
 * For each accepted contact destroys the burst still shown, creates a new one at the first contact
 * point and schedules its removal at once, so no per-frame work is needed.
 */
#include "driving/TouchParticleSpawner.h"

#include <algorithm>

#include "core/Objects.h"
#include "physics/Contact.h"
#include "render/ParticleSystem.h"

namespace redline {

void TouchParticleSpawner::OnContactEnter(const Contact& contact) {
  SceneObject* other = contact.otherObject.Get();
  if (!other || !other->CompareTag("Car") || contact.contacts.empty() || !particlePrefab.IsSet()) return;
  if (SceneObject* shown = currentParticle_.Get()) Objects::Destroy(*shown);
  const ContactPoint& first = contact.contacts.front();
  SceneObject& burst = Objects::Instantiate(particlePrefab.name, first.point, Quaternion::LookRotation(first.normal));
  currentParticle_ = Ref<SceneObject>::FromRaw(&burst);
  // Stays in force for a template without a ParticleSystem. Otherwise the last particle may appear
  // as late as duration and then live its longest time: 1 second with lifetimes of 0.5 to 2 gives
  // 3.
  float lifetime = kDefaultLifetime;
  if (const ParticleSystem* particles = burst.GetComponent<ParticleSystem>())
    lifetime = particles->duration + std::max(particles->startLifetimeMin, particles->startLifetimeMax);
  Objects::Destroy(burst, lifetime);
}

}  // namespace redline
