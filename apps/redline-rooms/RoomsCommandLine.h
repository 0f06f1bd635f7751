#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/transport/ShardedEnetTransport.h"

namespace redline {

// The options of redline-rooms, parsed from its arguments.
class RoomsCommandLine {
 public:
  static constexpr size_t MaxThreads = ShardedEnetTransport::MaxShards;
  static constexpr size_t LinksPerThread = EnetTransport::MaxLinks;

  uint16_t port = 5055;
  std::string bind = "0.0.0.0";
  std::vector<std::string> regions;  // empty: the server's default list
  size_t maxClients = 4096;
  size_t threads = 4;
  double statsInterval = 0;  // seconds; 0 prints counters only on SIGUSR1
  bool help = false;

  // Nothing, with error set, when an argument is unknown or a value is bad.
  static std::optional<RoomsCommandLine> Parse(const std::vector<std::string>& arguments, std::string& error);
  static const char* Usage();
};

}  // namespace redline
