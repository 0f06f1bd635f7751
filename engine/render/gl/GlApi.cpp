/*
 * Fills a table by expanding the function list into one lookup and one null check per entry, so a
 * returned table holds no null pointer.
 */
#include "render/gl/GlApi.h"

#include <string>

#include "render/gl/GlError.h"

namespace redline {

GlApi GlApi::Load(Lookup lookup) {
  GlApi gl;
#define REDLINE_GL_LOAD(type, name)                                                  \
  gl.name = reinterpret_cast<type>(lookup("gl" #name));                             \
  if (!gl.name) throw GlError(std::string("OpenGL function gl" #name " is missing"));
  REDLINE_GL_FUNCTIONS(REDLINE_GL_LOAD)
#undef REDLINE_GL_LOAD
  return gl;
}

}  // namespace redline
