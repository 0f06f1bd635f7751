/*
 * Enters the render library's scene types in the global type registry; a further type needs its
 * own Add call here.
 */
#include "render/RenderTypes.h"

#include "core/TypeRegistry.h"
#include "render/Camera.h"
#include "render/DirectionalLight.h"
#include "render/Material.h"
#include "render/MeshRenderer.h"
#include "render/ParticleSystem.h"

namespace redline {

void RegisterRenderTypes() {
  auto& r = TypeRegistry::Global();
  r.Add<Camera>();
  r.Add<DirectionalLight>();
  r.Add<MeshRenderer>();
  r.Add<ParticleSystem>();
  r.Add<Material>();
}

}  // namespace redline
