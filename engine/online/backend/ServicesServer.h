#pragma once

#include <memory>
#include <string>

#include "online/backend/ServicesOptions.h"

namespace redline {

// The player-services backend as an embeddable HTTP JSON server: accounts, sessions, cloud
// key-value entries and leaderboards over one SQLite file in options.dataDir. The constructor
// opens (or creates) the database; Start binds and serves on a background thread; Stop, or
// destruction, ends serving and closes the database. See README.md for the routes.
class ServicesServer {
 public:
  explicit ServicesServer(ServicesOptions options);
  ~ServicesServer();
  ServicesServer(const ServicesServer&) = delete;
  ServicesServer& operator=(const ServicesServer&) = delete;

  // Binds host:port (port 0 picks a free one) and starts serving; returns the bound port.
  // Throws std::runtime_error when the address cannot be bound or the server already runs.
  int Start(const std::string& host, int port);
  void Stop();
  int Port() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts;
};

}  // namespace redline
