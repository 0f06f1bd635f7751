/*
 * Turns a lost connection into timed retries: OnDisconnected sets the deadline retryAt_, Pump acts
 * once the device's real-time clock reaches it, and OnMasterReady cancels it. Each deadline pays
 * for one attempt, so a further attempt needs another reported disconnect.
 */
#include "HostTakeover.h"

#include <string>

#include "EmbeddedServers.h"
#include "core/Device.h"
#include "core/LogSink.h"
#include "core/Time.h"
#include "net/views/NetworkSystem.h"

namespace redline {

HostTakeover::HostTakeover(Device& device, NetworkSystem& network, EmbeddedServers* servers)
    : device_(device), network_(&network), servers_(servers) {
  network.Client().AddListener(this);
}

HostTakeover::~HostTakeover() = default;

void HostTakeover::Shutdown(Device&) {
  // Once network_ is null, Pump returns at its first test and a repeated Shutdown has no listener
  // left to remove.
  if (network_) network_->Client().RemoveListener(this);
  network_ = nullptr;
}

void HostTakeover::OnMasterReady() {
  retryAt_.reset();
  saidLost_ = false;
}

void HostTakeover::OnDisconnected(DisconnectCause cause) {
  // A disconnect the game asked for (a front end, quitting) is not a loss.
  if (cause == DisconnectCause::ClientDisconnect || cause == DisconnectCause::ApplicationQuit) return;
  retryAt_ = device_.Clock().realTime + kRetrySeconds;
}

void HostTakeover::Pump(Device& device) {
  if (!network_ || !retryAt_ || device.Clock().realTime < *retryAt_) return;
  // Cleared before Connect, so a deadline set by a failure reported during that call is kept.
  retryAt_.reset();
  RoomClient& client = network_->Client();
  if (client.IsConnected()) return;  // a front end connects already
  if (servers_) {
    servers_->TakeOver([&device](const std::string& line) { device.Logs().Info("[Online] Taking over: " + line); });
  }
  const ConnectionSettings& settings = network_->Settings();
  if (!saidLost_) {
    device.Logs().Info("[Online] Reconnecting to the room server at " + settings.host + ":" +
                       std::to_string(settings.port));
    saidLost_ = true;
  }
  client.Connect();
}

}  // namespace redline
