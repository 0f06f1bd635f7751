#pragma once

#include <string>
#include <unordered_map>

#include "core/math/Color.h"
#include "core/math/Matrix4x4.h"
#include "core/math/Vector3.h"
#include "render/gl/GlApi.h"

namespace redline {

// A linked vertex + fragment program; uniforms set by name (locations cached). Throws
// GlError with the compiler's log when a stage does not build.
class ShaderProgram {
 public:
  ShaderProgram(const GlApi& gl, const char* vertexSource, const char* fragmentSource);
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  void Use() const { gl_.UseProgram(program_); }
  void Set(const char* name, int v);
  void Set(const char* name, float v);
  void Set(const char* name, const Vector3& v);
  void Set(const char* name, const Color& c);
  void Set(const char* name, const Matrix4x4& m);

 private:
  GLint Location(const char* name);

  const GlApi& gl_;
  GLuint program_ = 0;
  std::unordered_map<std::string, GLint> locations_;
};

}  // namespace redline
