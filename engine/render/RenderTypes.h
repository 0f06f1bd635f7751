#pragma once

namespace redline {

// Adds the render library's scene types to the type registry.
void RegisterRenderTypes();

}  // namespace redline
