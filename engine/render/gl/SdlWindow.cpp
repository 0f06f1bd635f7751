/*
 * Wraps an SDL window and its GL context, and converts between SDL's window units and GL's pixels.
 * Construction acquires the video subsystem, window, context and function table in that order, and
 * each failure releases what was already acquired. The GL calls here go through the loaded table
 * and need this window's context to be current. Synthetic input is pushed onto SDL's own queue, so
 * it travels the same route as real events.
 */
#include "render/gl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>

#include "render/gl/GlError.h"

namespace redline {

namespace {
void* LookupGl(const char* name) { return SDL_GL_GetProcAddress(name); }
}  // namespace

SdlWindow::SdlWindow(const WindowOptions& options) {
  // Reference-counted by SDL, so several windows (tests) each hold the subsystem.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw GlError(std::string("no video: ") + SDL_GetError());
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(1, options.width), std::max(1, options.height), flags);
  if (!window_) {
    // The message is copied before the clean-up, since later SDL calls may overwrite it.
    const std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw GlError("no window: " + why);
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    const std::string why = SDL_GetError();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw GlError("no OpenGL 3.3 core context: " + why);
  }
  // Applies to the current context, which SDL_GL_CreateContext has just made this one.
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  // A constructor that throws never gets its destructor run, so everything acquired so far is
  // released by hand before rethrowing.
  try {
    gl_ = GlApi::Load(&LookupGl);
  } catch (...) {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw;
  }
}

// Releases in reverse order of creation: the context goes before the window it draws to, and the
// subsystem reference last.
SdlWindow::~SdlWindow() {
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// On success the subsystem and library references are deliberately not given back here; those
// extra counts keep both loaded after the last SdlWindow is destroyed.
bool SdlWindow::HoldVideoUntilExit(std::string& why) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || SDL_GL_LoadLibrary(nullptr) != 0) {
    why = SDL_GetError();
    return false;
  }
  return true;
}

std::uint32_t SdlWindow::Id() const { return SDL_GetWindowID(window_); }

int SdlWindow::Width() const {
  int w = 0;
  SDL_GetWindowSize(window_, &w, nullptr);
  return w;
}

int SdlWindow::Height() const {
  int h = 0;
  SDL_GetWindowSize(window_, nullptr, &h);
  return h;
}

// Can exceed Width(), because the window is created with SDL_WINDOW_ALLOW_HIGHDPI.
int SdlWindow::PixelWidth() const {
  int w = 0;
  SDL_GL_GetDrawableSize(window_, &w, nullptr);
  return w;
}

int SdlWindow::PixelHeight() const {
  int h = 0;
  SDL_GL_GetDrawableSize(window_, nullptr, &h);
  return h;
}

// SDL's desktop full-screen flag contains this bit too, so either kind of full screen counts.
bool SdlWindow::FullScreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

// Sizes below 1 are ignored. Full screen picks the closest mode the display offers; windowed
// leaves full screen first, then changes the size only if it differs.
void SdlWindow::Resize(int width, int height, bool fullScreen) {
  if (width < 1 || height < 1) return;
  if (fullScreen) {
    SDL_DisplayMode want{SDL_PIXELFORMAT_UNKNOWN, width, height, 0, nullptr};
    SDL_DisplayMode got;
    // SDL returns a negative index on failure; the first display is used then.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    if (SDL_GetClosestDisplayMode(display, &want, &got)) SDL_SetWindowDisplayMode(window_, &got);
    SDL_SetWindowSize(window_, width, height);
    if (!FullScreen()) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN);
    return;
  }
  if (FullScreen()) SDL_SetWindowFullscreen(window_, 0);
  if (width != Width() || height != Height()) SDL_SetWindowSize(window_, width, height);
}

std::vector<Resolution> SdlWindow::DisplayModes() const {
  std::vector<Resolution> modes;
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  const int n = SDL_GetNumDisplayModes(display);
  // SDL reports failure as a negative count, which skips the loop and gives an empty list. A mode
  // with an unspecified refresh rate of 0 is listed as 60.
  for (int i = 0; i < n; ++i) {
    SDL_DisplayMode m;
    // A driver without a real display (the offscreen one) reports a mode of no size.
    if (SDL_GetDisplayMode(display, i, &m) == 0 && m.w > 0 && m.h > 0)
      modes.push_back({m.w, m.h, m.refresh_rate > 0 ? m.refresh_rate : 60});
  }
  return modes;
}

std::vector<std::uint8_t> SdlWindow::ReadPixels() const {
  const int w = PixelWidth(), h = PixelHeight();
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  // Rows are packed without padding, so the data fills the buffer exactly: 1280 x 720 takes
  // 3,686,400 bytes.
  gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
  // GL_BACK is valid only for the window's own framebuffer, so that one must be bound for reading.
  // After a swap the back buffer's contents are undefined.
  gl_.ReadBuffer(GL_BACK);
  gl_.ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return rgba;
}

// Reverses the conversion in SdlInputFeed::FromWindow. At equal scales and a height of 720, y =
// 719.5 truncates to 719 and gives SDL row 0.
void SdlWindow::PushPointer(float x, float y, bool down) const {
  // Window units from pixels; SDL counts rows from the top.
  const float sx = static_cast<float>(Width()) / static_cast<float>(std::max(1, PixelWidth()));
  const float sy = static_cast<float>(Height()) / static_cast<float>(std::max(1, PixelHeight()));
  // Zeroing leaves the mouse id at 0 rather than SDL_TOUCH_MOUSEID, so SdlInputFeed does not
  // discard the event as a copy of a touch.
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = Id();
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = static_cast<int>(x * sx);
  e.button.y = Height() - 1 - static_cast<int>(y * sy);
  SDL_PushEvent(&e);
}

bool SdlWindow::KnowsKey(const std::string& name) { return SDL_GetKeyFromName(name.c_str()) != SDLK_UNKNOWN; }

bool SdlWindow::PushKey(const std::string& name, bool down) const {
  const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
  if (key == SDLK_UNKNOWN) return false;
  // Zeroing also clears the repeat field; SdlInputFeed ignores key events that have it set.
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = Id();
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  SDL_PushEvent(&e);
  return true;
}

void SdlWindow::Swap() { SDL_GL_SwapWindow(window_); }

std::string SdlWindow::Renderer() const {
  const GLubyte* s = gl_.GetString(GL_RENDERER);
  // GetString can return null, for instance without a usable context, and a std::string must not
  // be built from that.
  return s ? reinterpret_cast<const char*>(s) : "";
}

}  // namespace redline
