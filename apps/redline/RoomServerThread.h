#pragma once

#include <cstdint>
#include <memory>
#include <thread>

#include "net/server/RoomServer.h"
#include "net/transport/EnetTransport.h"

namespace redline {

// A room server on 127.0.0.1 over ENet, pumped on a thread of its own, as redline-rooms runs
// one in its process. The server is touched by that thread only.
class RoomServerThread {
 public:
  // Null when the port cannot be bound (another server has it). Port 0 lets the system choose.
  static std::unique_ptr<RoomServerThread> Listen(std::uint16_t port);
  ~RoomServerThread();
  RoomServerThread(const RoomServerThread&) = delete;
  RoomServerThread& operator=(const RoomServerThread&) = delete;

  std::uint16_t Port() const { return port_; }
  // Tells every client the server is going, lets the goodbyes leave, then ends the thread.
  void Stop();

 private:
  explicit RoomServerThread(std::unique_ptr<EnetTransport> transport);
  void Run(std::stop_token stop);

  std::unique_ptr<EnetTransport> transport_;
  RoomServer server_;
  std::uint16_t port_;
  std::jthread thread_;
};

}  // namespace redline
