/*
 * Picks the first enabled light as the sun and reads a light's direction from its object's
 * transform.
 */
#include "render/DirectionalLight.h"

#include "core/Device.h"
#include "core/Transform.h"

namespace redline {

DirectionalLight* DirectionalLight::Sun() {
  for (DirectionalLight* l : Device::Current().GetWorld().FindComponents<DirectionalLight>())
    if (l->Enabled()) return l;
  return nullptr;
}

Vector3 DirectionalLight::Direction() const { return GetTransform().Forward(); }

}  // namespace redline
