/*
 * Starts the room server and the services backend on loopback, or settles for the ones already
 * holding their ports. In both cases the port is remembered, while a null server pointer marks one
 * that runs elsewhere. TakeOver relies on that pair to try again later on the same port.
 */
#include "EmbeddedServers.h"

#include <stdexcept>

#include "LoopbackPort.h"
#include "RoomServerThread.h"
#include "online/backend/ServicesServer.h"

namespace redline {

EmbeddedServers::EmbeddedServers(const Options& options, const Note& note) : options_(options) {
  if (options.rooms) StartRooms(options.roomsPort, note);
  if (options.services) StartServices(options.servicesPort, options.dataDir, note);
}

EmbeddedServers::~EmbeddedServers() { Stop(); }

bool EmbeddedServers::TakeOver(const Note& note) {
  bool started = false;
  if (options_.rooms && !rooms_) {
    StartRooms(roomsPort_, note);
    started |= rooms_ != nullptr;
  }
  if (options_.services && !services_) {
    StartServices(servicesPort_, options_.dataDir, note);
    started |= services_ != nullptr;
  }
  return started;
}

// The pointers stay set after stopping, so a later TakeOver does not start these servers again.
void EmbeddedServers::Stop() {
  if (rooms_) rooms_->Stop();
  if (services_) services_->Stop();
}

void EmbeddedServers::StartRooms(std::uint16_t port, const Note& note) {
  rooms_ = RoomServerThread::Listen(port);
  if (!rooms_) {
    roomsPort_ = port;
    note("Room server port " + std::to_string(port) + " is taken: joining the server running there");
    return;
  }
  roomsPort_ = rooms_->Port();
  note("Room server on 127.0.0.1:" + std::to_string(roomsPort_));
}

void EmbeddedServers::StartServices(std::uint16_t port, const std::filesystem::path& dataDir, const Note& note) {
  auto taken = [&] {
    servicesPort_ = port;
    note("Player services port " + std::to_string(port) + " is taken: using the backend running there");
  };
  // Checked before a ServicesServer is made over the data folder.
  if (LoopbackPort::TcpTaken(port)) return taken();
  ServicesOptions options;
  options.dataDir = dataDir;
  options.mediaDir = options_.mediaDir;
  // A handful of players on one machine; the default pool is sized for a public backend.
  options.hashWorkers = 2;
  auto server = std::make_unique<ServicesServer>(options);
  try {
    servicesPort_ = static_cast<std::uint16_t>(server->Start("127.0.0.1", port));
  } catch (const std::runtime_error&) {
    // Another copy of the game took the port since the check.
    if (port != 0) return taken();
    // Port 0 asks the system for a free port, so a failure here cannot mean that another copy
    // holds it; the caller gets the exception.
    throw;
  }
  // Kept only once Start has succeeded, so a non-null services_ means that this copy started the
  // backend.
  services_ = std::move(server);
  note("Player services on http://127.0.0.1:" + std::to_string(servicesPort_));
}

}  // namespace redline
