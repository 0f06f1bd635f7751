#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/Resolution.h"
#include "render/gl/GlApi.h"

struct SDL_Window;

namespace redline {

struct WindowOptions {
  std::string title = "Redline";
  int width = 1280;
  int height = 720;
  bool fullScreen = false;
  bool hidden = false;  // tests draw without showing anything
  bool vsync = true;
};

// A resizable SDL window with its OpenGL 3.3 core context, current on the calling thread.
// Owns the context's function table. Throws GlError when either cannot be made.
class SdlWindow {
 public:
  explicit SdlWindow(const WindowOptions& options = {});
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  const GlApi& Gl() const { return gl_; }
  SDL_Window* Handle() const { return window_; }
  std::uint32_t Id() const;

  // The window's size in screen units (what pointers report) and in pixels (what GL draws).
  int Width() const;
  int Height() const;
  int PixelWidth() const;
  int PixelHeight() const;

  // Resizes (windowed) or switches the display mode (full screen); no-op when nothing changes.
  void Resize(int width, int height, bool fullScreen);
  bool FullScreen() const;

  // The display's modes, as the settings screen lists them.
  std::vector<Resolution> DisplayModes() const;

  // RGBA rows of the back buffer from the bottom up, read before the swap.
  std::vector<std::uint8_t> ReadPixels() const;
  void Swap();

  // For a process with one game window: keeps SDL's video and the GL library loaded until the
  // process ends, so the GL drivers are not unloaded under their own exit-time clean-up (and
  // the leak checker can still name them). False with SDL's reason when there is no video.
  static bool HoldVideoUntilExit(std::string& why);

  // Events queued as if the player made them, read by the next poll of the event queue: a
  // left-button press or release at pixel (x, y) counted from the bottom left, and a key by
  // its name (W, Space, Return, Up). PushKey is false for a name that is no key.
  void PushPointer(float x, float y, bool down) const;
  static bool KnowsKey(const std::string& name);
  bool PushKey(const std::string& name, bool down) const;

  // The renderer string of the context ("llvmpipe (...)"), for logs and the bench.
  std::string Renderer() const;

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  GlApi gl_;
};

}  // namespace redline
