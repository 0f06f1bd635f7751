#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "ScriptWindow.h"

namespace redline {

class Device;
class GlRenderer;
class SdlWindow;
struct GameOptions;

// The game's window: opened before the device (so it outlives the device's systems that draw
// into it), then attached to the device as its input feed, sound output, renderer and ad card.
// An input script plays into it through SDL's event queue, as a player's input comes.
class GameWindow : public ScriptWindow {
 public:
  // Null with the reason when no window can be had (no display, no OpenGL 3.3 context).
  static std::unique_ptr<GameWindow> Open(const GameOptions& options, std::string& why);
  ~GameWindow() override;

  // Adds the window's systems; call before anything adds the device's input system.
  void Attach(Device& device);
  void CaptureNextFrame() override;
  void SaveCapture(const std::filesystem::path& file) const override;
  void PushPointer(float x, float y, bool down) override;
  bool KnowsKey(const std::string& name) const override;
  void PushKey(const std::string& name, bool down) override;
  Vector2 MeasureText(const Label& label) override;

 private:
  explicit GameWindow(std::unique_ptr<SdlWindow> window);
  std::unique_ptr<SdlWindow> window_;
  GlRenderer* renderer_ = nullptr;
};

}  // namespace redline
