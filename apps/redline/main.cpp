// The game: a window when a display is there, headless otherwise; the room server and the
// player-services backend inside it unless named; loads the first scene and runs frames.
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <thread>

#include "AllTypes.h"
#include "DeviceSetup.h"
#include "EmbeddedServers.h"
#include "GameOptions.h"
#include "GameWindow.h"
#include "HostTakeover.h"
#include "OnlineCheckIn.h"
#include "PlayerDirectory.h"
#include "ScriptPlayer.h"
#include "StopSignals.h"
#include "core/Device.h"
#include "core/text/Culture.h"
#include "net/views/NetworkSystem.h"

int main(int argc, char** argv) {
  using namespace redline;
  StopSignals stopSignals;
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
  std::optional<PlayerDirectory> player;
  try {
    player.emplace(options->dataDir);
  } catch (const std::exception& e) {
    std::cerr << "redline: " << e.what() << "\n";
    return 1;
  }
  std::optional<InputScript> script;
  if (!options->script.empty()) {
    script = InputScript::Load(options->script, error);
    if (!script) {
      std::cerr << "redline: " << error << "\n";
      return 2;
    }
  }
  // Opened before the device: the device's drawing systems must go before their window.
  std::unique_ptr<GameWindow> window;
  if (!options->headless) {
    std::string why;
    window = GameWindow::Open(*options, why);
    if (!window) {
      if (!options->screenshot.empty() || script) {
        std::cerr << "redline: " << (script ? "--script" : "--screenshot") << " needs a window: " << why << "\n";
        return 2;
      }
      std::cerr << "redline: no window (" << why << "); running headless\n";
    }
  }

  // Made before the device so that they stop after it; started once its log can tell how.
  std::optional<EmbeddedServers> servers;

  RegisterAllTypes();
  DeviceOptions d;
  d.name = "redline";
  d.dataDirectory = player->Path();
  d.culture = options->culture;
  d.echoLog = true;
  // Developers point the game at another asset tree without rebuilding.
  if (const char* assets = std::getenv("REDLINE_ASSET_DIR"); assets && *assets) d.assetDirectory = assets;
  d.randomSeed = options->seed.value_or(
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  Device device(d);
  if (window) window->Attach(device);
  std::optional<ScriptPlayer> scriptPlayer;
  if (script) {
    scriptPlayer.emplace(std::move(*script), options->script.string(), device, *window);
    if (const std::string bad = scriptPlayer->Check(); !bad.empty()) {
      std::cerr << "redline: " << bad << "\n";
      return 2;
    }
  }
  if (player->IsShared())
    device.Logs().Info("Another redline plays from " + options->dataDir.string() + "; this one plays from " +
                       player->Path().string());
  try {
    EmbeddedServers::Options embedded;
    embedded.rooms = !options->rooms;
    embedded.services = !options->servicesUrl;
    embedded.roomsPort = options->EmbeddedRoomsPort();
    embedded.servicesPort = options->EmbeddedServicesPort();
    // The hosting copy keeps the backend's database in the folder it has locked, so two copies
    // that each host (system-chosen ports) never open one database at once.
    embedded.dataDir = player->Path() / "servers";
    embedded.mediaDir = device.Assets().Root() / "media";
    servers.emplace(embedded, [&device](const std::string& line) { device.Logs().Info(line); });
    ServerEndpoints endpoints;
    if (options->rooms) {
      endpoints.roomsHost = options->rooms->host;
      endpoints.roomsPort = options->rooms->port;
    } else {
      endpoints.roomsPort = servers->RoomsPort();
    }
    endpoints.servicesUrl = options->servicesUrl.value_or("http://127.0.0.1:" + std::to_string(servers->ServicesPort()));
    DeviceSetup::AddTo(device, endpoints);
    OnlineCheckIn::Start(device);
    NetworkSystem& network = NetworkSystem::Of(device);
    device.AddSystem(std::make_unique<HostTakeover>(device, network, options->rooms ? nullptr : &*servers));
  } catch (const std::exception& e) {
    std::cerr << "redline: " << e.what() << "\n";
    return 1;
  }
  try {
    device.Scenes().LoadNow(options->scene);
  } catch (const std::exception& e) {
    std::cerr << "redline: " << e.what() << "\n";
    return 2;
  }

  // A counted or fixed-step run goes as fast as it can; an open-ended one keeps to real time.
  const bool paced = !options->frames && !options->fixedFrameTime;
  const auto frameBudget = std::chrono::duration<double>(options->frameTime);
  auto last = std::chrono::steady_clock::now();
  // Received() reports a signal once, so what stopped the loop is kept for the summary below.
  bool stopped = false;
  for (long frame = 0; !options->frames || frame < *options->frames; ++frame) {
    if (stopSignals.Received() || device.App().QuitRequested()) {
      stopped = true;
      break;
    }
    float dt = options->frameTime;
    if (paced) {
      std::this_thread::sleep_until(last + frameBudget);
      const auto now = std::chrono::steady_clock::now();
      dt = std::chrono::duration<float>(now - last).count();
      last = now;
    }
    if (scriptPlayer && scriptPlayer->BeforeFrame() == ScriptPlayer::State::Quit) break;
    if (window && !options->screenshot.empty() && options->frames && frame + 1 == *options->frames)
      window->CaptureNextFrame();
    device.Step(dt);
    if (scriptPlayer) {
      scriptPlayer->AfterFrame();
      if (scriptPlayer->Current() == ScriptPlayer::State::Failed) break;
    }
  }
  int status = 0;
  if (scriptPlayer && scriptPlayer->Current() == ScriptPlayer::State::Failed) {
    std::cerr << "redline: " << scriptPlayer->Error() << "\n";
    status = 1;
  } else if (scriptPlayer && scriptPlayer->Current() == ScriptPlayer::State::Running) {
    // Stopped from outside or by the game, a script says where it stood; only running out of
    // frames is a failure of the run.
    if (stopped) {
      std::cerr << "redline: stopped while " << scriptPlayer->Where() << " waited\n";
    } else {
      std::cerr << "redline: " << scriptPlayer->Where() << " did not finish within " << options->frames.value_or(0)
                << " frames\n";
      status = 1;
    }
  }
  if (window && !options->screenshot.empty()) {
    try {
      window->SaveCapture(options->screenshot);
    } catch (const std::exception& e) {
      std::cerr << "redline: " << e.what() << "\n";
      status = 1;
    }
  }
  device.Quit();
  return status;
}
