#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "core/Device.h"
#include "online/services/HttpPlayerServices.h"

namespace redline {

class ServicesServer;

namespace testing {

// The real player-services backend on 127.0.0.1 with an OS-chosen port and a temporary SQLite
// file (cheapest argon2id cost), for tests that take a device's client all the way to it. Like
// the game's embedded backend it serves the shipped assets/media under /media/.
// Let the devices attached to it go first, so that their calls end before it stops.
class LoopbackServices {
 public:
  LoopbackServices();
  ~LoopbackServices();
  LoopbackServices(const LoopbackServices&) = delete;
  LoopbackServices& operator=(const LoopbackServices&) = delete;

  std::string Url() const;
  // Installs a client on the device that talks to this backend and caches its session in the
  // device's data directory. It still has to be initialised.
  HttpPlayerServices& Attach(Device& device, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  // Lines of the backend's request log so far.
  std::string RequestLog() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts;
};

}  // namespace testing
}  // namespace redline
