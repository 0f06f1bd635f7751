#include "render/RenderTypes.h"

#include "core/TypeRegistry.h"
#include "render/Camera.h"

namespace redline {

void RegisterRenderTypes() {
  auto& r = TypeRegistry::Global();
  r.Add<Camera>();
}

}  // namespace redline
