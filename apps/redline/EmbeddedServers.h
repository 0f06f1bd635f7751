#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace redline {

class RoomServerThread;
class ServicesServer;

// The room server and the player-services backend started inside the game on 127.0.0.1, so
// that one command plays. A server whose port is already taken (by another running redline,
// or a redline-rooms / redline-services) is not started a second time: the game uses the one
// that is there. Both stop when this goes, the room server first telling its clients.
class EmbeddedServers {
 public:
  struct Options {
    bool rooms = true;     // false: the game uses a room server named on the command line
    bool services = true;  // false: likewise for the backend
    std::uint16_t roomsPort = 0;     // 0: the system's choice
    std::uint16_t servicesPort = 0;  // 0: the system's choice
    std::filesystem::path dataDir;   // the backend's database folder
    std::filesystem::path mediaDir;  // the shipped files its /media/ route serves (assets/media)
  };
  using Note = std::function<void(const std::string&)>;

  // Says on note what it started or found. Throws std::runtime_error when a server cannot
  // start on a free port (an unwritable data folder).
  EmbeddedServers(const Options& options, const Note& note);
  ~EmbeddedServers();
  EmbeddedServers(const EmbeddedServers&) = delete;
  EmbeddedServers& operator=(const EmbeddedServers&) = delete;

  // Where the servers are, started here or found running.
  std::uint16_t RoomsPort() const { return roomsPort_; }
  std::uint16_t ServicesPort() const { return servicesPort_; }
  bool HostsRooms() const { return rooms_ != nullptr; }
  bool HostsServices() const { return services_ != nullptr; }

  // Starts, on the ports found taken at start-up, each server this copy was to run and does not:
  // the copy that held them has gone. A port held again by another copy is left to it. True
  // when a server started here.
  bool TakeOver(const Note& note);

  void Stop();

 private:
  void StartRooms(std::uint16_t port, const Note& note);
  void StartServices(std::uint16_t port, const std::filesystem::path& dataDir, const Note& note);

  Options options_;
  std::unique_ptr<RoomServerThread> rooms_;
  std::unique_ptr<ServicesServer> services_;
  std::uint16_t roomsPort_ = 0;
  std::uint16_t servicesPort_ = 0;
};

}  // namespace redline
