/*
 * Compiles two shader stages, links them into a program and sets its uniforms by name. Each Set
 * goes through the location cache and then writes to whichever program is current in GL, so Use
 * must come before it. The function table is held by reference and must outlive the program, whose
 * destructor still calls it.
 */
#include "render/gl/ShaderProgram.h"

#include <vector>

#include "render/gl/GlError.h"

namespace redline {

namespace {
GLuint Compile(const GlApi& gl, GLenum stage, const char* source) {
  const GLuint s = gl.CreateShader(stage);
  gl.ShaderSource(s, 1, &source, nullptr);
  gl.CompileShader(s);
  GLint ok = 0;
  gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    gl.GetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
    // The extra byte keeps the log a terminated string even when the driver reports a length of 0.
    std::vector<char> log(static_cast<std::size_t>(length) + 1);
    gl.GetShaderInfoLog(s, length, nullptr, log.data());
    gl.DeleteShader(s);
    throw GlError(std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data());
  }
  return s;
}
}  // namespace

ShaderProgram::ShaderProgram(const GlApi& gl, const char* vertexSource, const char* fragmentSource) : gl_(gl) {
  const GLuint vs = Compile(gl, GL_VERTEX_SHADER, vertexSource);
  GLuint fs = 0;
  try {
    fs = Compile(gl, GL_FRAGMENT_SHADER, fragmentSource);
  } catch (...) {
    gl.DeleteShader(vs);
    throw;
  }
  program_ = gl.CreateProgram();
  gl.AttachShader(program_, vs);
  gl.AttachShader(program_, fs);
  gl.LinkProgram(program_);
  // GL keeps an attached shader alive until its program goes, so the handles can be released
  // whether or not the link worked.
  gl.DeleteShader(vs);
  gl.DeleteShader(fs);
  GLint ok = 0;
  gl.GetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    gl.GetProgramInfoLog(program_, sizeof log, nullptr, log);
    gl.DeleteProgram(program_);
    throw GlError(std::string("shader link: ") + log);
  }
}

ShaderProgram::~ShaderProgram() { gl_.DeleteProgram(program_); }

GLint ShaderProgram::Location(const char* name) {
  auto it = locations_.find(name);
  // An unknown name gives -1, which is cached too; GL ignores writes to that location.
  if (it == locations_.end()) it = locations_.emplace(name, gl_.GetUniformLocation(program_, name)).first;
  return it->second;
}

void ShaderProgram::Set(const char* name, int v) { gl_.Uniform1i(Location(name), v); }
void ShaderProgram::Set(const char* name, float v) { gl_.Uniform1f(Location(name), v); }
void ShaderProgram::Set(const char* name, const Vector3& v) { gl_.Uniform3f(Location(name), v.x, v.y, v.z); }
void ShaderProgram::Set(const char* name, const Color& c) { gl_.Uniform4f(Location(name), c.r, c.g, c.b, c.a); }
void ShaderProgram::Set(const char* name, const Matrix4x4& m) {
  gl_.UniformMatrix4fv(Location(name), 1, GL_FALSE, m.m.data());
}

}  // namespace redline
