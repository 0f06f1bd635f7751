/*
 * Starts the room-server connection and the player sign-in together and logs how each goes. Start
 * adds the system to the device, asks the client to connect, then launches the SignIn coroutine.
 * Connection news comes back through the listener callbacks, while SignIn reports once its await
 * ends. Shutdown cuts both paths by removing the listener and dropping alive_.
 */
#include "OnlineCheckIn.h"

#include <exception>
#include <string>

#include "core/Device.h"
#include "net/views/NetworkSystem.h"
#include "online/services/PlayerServices.h"

namespace redline {
namespace {

std::string RoomsAddress(NetworkSystem& network) {
  const ConnectionSettings& settings = network.Settings();
  return settings.host + ":" + std::to_string(settings.port);
}

}  // namespace

OnlineCheckIn& OnlineCheckIn::Start(Device& device) {
  NetworkSystem& network = NetworkSystem::Of(device);
  OnlineCheckIn& checkIn = device.AddSystem(std::make_unique<OnlineCheckIn>(network));
  device.Logs().Info("[Online] Connecting to the room server at " + RoomsAddress(network));
  network.Client().Connect();
  // SignIn gets no device as a parameter and finds its services through Current(), so this scope
  // has to be open before the call.
  Device::Scope scope(device);
  SignIn(checkIn.alive_);
  return checkIn;
}

OnlineCheckIn::OnlineCheckIn(NetworkSystem& network) : network_(&network) { network.Client().AddListener(this); }

OnlineCheckIn::~OnlineCheckIn() = default;

void OnlineCheckIn::Shutdown(Device&) {
  // The network goes with the device; take this listener off while both are there.
  if (network_) network_->Client().RemoveListener(this);
  network_ = nullptr;
  // Expires the weak_ptr a suspended SignIn holds, which makes it return before it asks for a
  // device.
  alive_.reset();
}

Task<void> OnlineCheckIn::SignIn(std::weak_ptr<int> alive) {
  PlayerServices& services = PlayerServices::Current();
  std::string failure;
  try {
    // A sign-in made while initialising waits for it.
    services.Initialise();
    co_await services.SignInAnonymously();
  } catch (const std::exception& e) {
    // Only the text is kept, so both outcomes pass the alive check before logging.
    failure = e.what();
  }
  if (alive.expired()) co_return;
  Device& device = Device::Current();
  if (failure.empty()) {
    device.Logs().Info("[Online] Signed in to the player services as player " + services.PlayerId());
  } else {
    device.Logs().Warning("[Online] Not signed in to the player services: " + failure);
  }
}

void OnlineCheckIn::OnMasterReady() {
  Device::Current().Logs().Info("[Online] Connected to the room server at " + RoomsAddress(*network_));
}

void OnlineCheckIn::OnDisconnected(DisconnectCause cause) {
  Device::Current().Logs().Warning("[Online] Disconnected from the room server at " + RoomsAddress(*network_) + ": " +
                                   std::string(ToString(cause)));
}

}  // namespace redline
