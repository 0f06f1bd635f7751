#pragma once

#include "core/Errors.h"

namespace redline {

// The window or its OpenGL context cannot be made, or a shader does not build.
class GlError : public PlatformError {
 public:
  using PlatformError::PlatformError;
};

}  // namespace redline
