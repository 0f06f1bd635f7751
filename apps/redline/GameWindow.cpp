#include "GameWindow.h"

#include "GameOptions.h"
#include "core/Device.h"
#include "input/InputSystem.h"
#include "media/FfmpegVideoBackend.h"
#include "render/gl/AdCard.h"
#include "render/gl/GlError.h"
#include "render/gl/GlRenderer.h"
#include "render/gl/SdlAudioSystem.h"
#include "render/gl/SdlInputFeed.h"
#include "render/gl/SdlWindow.h"

namespace redline {

GameWindow::GameWindow(std::unique_ptr<SdlWindow> window) : window_(std::move(window)) {}
// Defined here because the header only declares SdlWindow, and destroying the unique_ptr needs the
// full type.
GameWindow::~GameWindow() = default;

std::unique_ptr<GameWindow> GameWindow::Open(const GameOptions& options, std::string& why) {
  WindowOptions w;
  // A counted run goes as fast as it can; a played one keeps to the display.
  w.vsync = !options.frames;
  if (!SdlWindow::HoldVideoUntilExit(why)) return nullptr;
  try {
    // The constructor is private, so make_unique cannot reach it and plain new is used.
    return std::unique_ptr<GameWindow>(new GameWindow(std::make_unique<SdlWindow>(w)));
  } catch (const GlError& e) {
    why = e.what();
    return nullptr;
  }
}

void GameWindow::Attach(Device& device) {
  device.AddSystem(std::make_unique<SdlInputFeed>(*window_));
  // Before any scene loads: the cars pick their controls for the device when they are made.
  InputSystem::Of(device).SetTouchScreen(SdlInputFeed::TouchScreenPresent());
  try {
    device.AddSystem(std::make_unique<SdlAudioSystem>(device));
  } catch (const PlatformError& e) {
    device.Logs().Warning(std::string("no sound: ") + e.what());
  }
  // Before the renderer: the frame a video shows is picked at the render step, then drawn.
  device.AddSystem(std::make_unique<FfmpegVideoBackend>());
  renderer_ = &device.AddSystem(std::make_unique<GlRenderer>(device, *window_));
  // Shows in a window last until the player sees the card out or skips it.
  device.AddSystem(std::make_unique<AdCard>(device));
}

void GameWindow::CaptureNextFrame() {
  if (renderer_) renderer_->CaptureNextFrame();
}

void GameWindow::SaveCapture(const std::filesystem::path& file) const {
  if (!renderer_) throw PlatformError("no window to capture");
  renderer_->Captured().SavePng(file);
}

void GameWindow::PushPointer(float x, float y, bool down) { window_->PushPointer(x, y, down); }

bool GameWindow::KnowsKey(const std::string& name) const { return SdlWindow::KnowsKey(name); }

void GameWindow::PushKey(const std::string& name, bool down) { window_->PushKey(name, down); }

Vector2 GameWindow::MeasureText(const Label& label) { return renderer_ ? renderer_->MeasureText(label) : Vector2{}; }

}  // namespace redline
