#pragma once

#include "core/AssetRefs.h"
#include "core/Component.h"
#include "core/Ref.h"
#include "core/SceneObject.h"

namespace redline {

// A particle burst where a car ("Car"-tagged) touches this object, facing along the contact
// normal; a new contact replaces the burst shown, and each burst goes when its particles end.
class TouchParticleSpawner : public Component {
  REDLINE_COMPONENT(TouchParticleSpawner)
 public:
  static void Describe(TypeBuilder<TouchParticleSpawner>& t) {
    t.Field("particlePrefab", &TouchParticleSpawner::particlePrefab);
  }

  static constexpr float kDefaultLifetime = 2.0f;

  TemplateRef particlePrefab;

  SceneObject* CurrentParticle() const { return currentParticle_.Get(); }

  void OnContactEnter(const Contact& contact) override;

 private:
  Ref<SceneObject> currentParticle_;
};

}  // namespace redline
