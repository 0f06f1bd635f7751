/*
 * Lists the OpenGL calls the renderer makes and builds from that list a struct with one pointer
 * per call. The list is a macro that applies another macro to each pair of pointer type and name,
 * so the fields here and the loading code in GlApi.cpp expand the same entries and cannot drift
 * apart. A new entry point therefore needs one new line: its type is the typedef from glcorearb.h,
 * and its name is the OpenGL name without the gl prefix, which Load puts back for the lookup.
 */
#pragma once

#include <GL/glcorearb.h>

namespace redline {

// The OpenGL 3.3 core entry points the renderer uses, loaded from the current context. One
// table per context, held by the window that made it (no process-wide function pointers).
#define REDLINE_GL_FUNCTIONS(X)                                   \
  X(PFNGLGETSTRINGPROC, GetString)                                \
  X(PFNGLGETERRORPROC, GetError)                                  \
  X(PFNGLGETINTEGERVPROC, GetIntegerv)                            \
  X(PFNGLVIEWPORTPROC, Viewport)                                  \
  X(PFNGLSCISSORPROC, Scissor)                                    \
  X(PFNGLCLEARCOLORPROC, ClearColor)                              \
  X(PFNGLCLEARPROC, Clear)                                        \
  X(PFNGLENABLEPROC, Enable)                                      \
  X(PFNGLDISABLEPROC, Disable)                                    \
  X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                \
  X(PFNGLDEPTHFUNCPROC, DepthFunc)                                \
  X(PFNGLDEPTHMASKPROC, DepthMask)                                \
  X(PFNGLCULLFACEPROC, CullFace)                                  \
  X(PFNGLFRONTFACEPROC, FrontFace)                                \
  X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                        \
  X(PFNGLCREATESHADERPROC, CreateShader)                          \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                          \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                        \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                            \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                  \
  X(PFNGLDELETESHADERPROC, DeleteShader)                          \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                        \
  X(PFNGLATTACHSHADERPROC, AttachShader)                          \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)              \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                            \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                          \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                        \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                              \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)              \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                                \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                                \
  X(PFNGLUNIFORM2FPROC, Uniform2f)                                \
  X(PFNGLUNIFORM3FPROC, Uniform3f)                                \
  X(PFNGLUNIFORM4FPROC, Uniform4f)                                \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                  \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                    \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                    \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)              \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                              \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                              \
  X(PFNGLBUFFERDATAPROC, BufferData)                              \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                        \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)            \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)    \
  X(PFNGLDRAWARRAYSPROC, DrawArrays)                              \
  X(PFNGLDRAWELEMENTSPROC, DrawElements)                          \
  X(PFNGLGENTEXTURESPROC, GenTextures)                            \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                            \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                              \
  X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                        \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                        \
  X(PFNGLTEXPARAMETERFVPROC, TexParameterfv)                      \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures)                      \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                        \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                            \
  X(PFNGLREADPIXELSPROC, ReadPixels)                              \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                    \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                    \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)          \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)      \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)              \
  X(PFNGLDRAWBUFFERPROC, DrawBuffer)                              \
  X(PFNGLREADBUFFERPROC, ReadBuffer)                              \
  X(PFNGLFINISHPROC, Finish)

// A default-made table holds only null pointers, and calling through one is undefined, so a usable
// table comes from Load. Copying it copies the pointers and creates nothing in OpenGL. Objects
// such as GlMesh keep a reference to the table and call through it in their destructors, so it
// must stay at its address until they are gone, and its context must still be current then.
struct GlApi {
// The pair (PFNGLCLEARPROC, Clear) becomes a field of that type named Clear, starting as null and
// called as gl.Clear(mask).
#define REDLINE_GL_FIELD(type, name) type name = nullptr;
  // The list puts nothing between its entries, so a macro passed to it has to end its own
  // declaration or statement, as the field macro does with its semicolon.
  REDLINE_GL_FUNCTIONS(REDLINE_GL_FIELD)
#undef REDLINE_GL_FIELD

  // Resolves every entry point through the lookup (the window's SDL_GL_GetProcAddress);
  // throws GlError naming the first that is missing.
  using Lookup = void* (*)(const char* name);
  // Make the context current before this call, since the pointers may belong to that context
  // alone. Lookup is a plain function pointer, so a lambda that captures something cannot be
  // passed. On a throw the caller gets no half-filled table.
  static GlApi Load(Lookup lookup);
};

}  // namespace redline
