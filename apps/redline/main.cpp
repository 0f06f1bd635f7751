// The game. Headless for now: loads the first scene and runs frames.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "AllTypes.h"
#include "GameOptions.h"
#include "core/Device.h"
#include "core/text/Culture.h"

namespace {
volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) { stopRequested = 1; }
}  // namespace

int main(int argc, char** argv) {
  using namespace redline;
  std::string error;
  auto options = GameOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::cerr << "redline: " << error << "\n" << GameOptions::HelpText();
    return 2;
  }
  if (options->help) {
    std::cout << GameOptions::HelpText();
    return 0;
  }
  if (!Culture::Find(options->culture)) {
    std::cerr << "redline: unknown culture " << options->culture << "\n";
    return 2;
  }
  if (!options->headless) std::cerr << "redline: no window backend in this build; running headless\n";

  RegisterAllTypes();
  DeviceOptions d;
  d.name = "redline";
  d.dataDirectory = options->dataDir;
  d.culture = options->culture;
  d.echoLog = true;
  // Developers point the game at another asset tree without rebuilding.
  if (const char* assets = std::getenv("REDLINE_ASSET_DIR"); assets && *assets) d.assetDirectory = assets;
  d.randomSeed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  Device device(d);
  try {
    device.Scenes().LoadNow(options->scene);
  } catch (const std::exception& e) {
    std::cerr << "redline: " << e.what() << "\n";
    return 2;
  }

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  // A counted or fixed-step run goes as fast as it can; an open-ended one keeps to real time.
  const bool paced = !options->frames && !options->fixedFrameTime;
  const auto frameBudget = std::chrono::duration<double>(options->frameTime);
  auto last = std::chrono::steady_clock::now();
  for (long frame = 0; !options->frames || frame < *options->frames; ++frame) {
    if (stopRequested || device.App().QuitRequested()) break;
    float dt = options->frameTime;
    if (paced) {
      std::this_thread::sleep_until(last + frameBudget);
      const auto now = std::chrono::steady_clock::now();
      dt = std::chrono::duration<float>(now - last).count();
      last = now;
    }
    device.Step(dt);
  }
  device.Quit();
  return 0;
}
