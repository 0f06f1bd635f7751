#pragma once

#include <string>

#include "render/gl/GlError.h"
#include "render/gl/SdlWindow.h"

namespace redline {

// Why a window test cannot run here (no video, no OpenGL 3.3 core context); empty when it can.
// The probe's GL drivers stay loaded, so the leak checker can still name what they keep.
inline std::string WhyNoWindow() {
  std::string why;
  if (!SdlWindow::HoldVideoUntilExit(why)) return "no video here: " + why;
  try {
    SdlWindow probe(WindowOptions{"probe", 16, 16, false, true, false});
  } catch (const GlError& e) {
    return std::string("no OpenGL 3.3 core context here: ") + e.what();
  }
  return {};
}

}  // namespace redline
