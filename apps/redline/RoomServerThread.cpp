/*
 * Runs a room server on its own thread from Listen until Stop. Listen binds the transport first,
 * so a failed bind gives null before a thread exists. Run then alternates waiting on the transport
 * with pumping the server, and shuts the server down once a stop is requested.
 */
#include "RoomServerThread.h"

#include <chrono>

namespace redline {
namespace {

// A game on one machine has a few players; the spare links let the server answer ServerFull.
constexpr std::size_t kMaxClients = 64;

ServerOptions LocalOptions() {
  ServerOptions options;
  options.maxClients = kMaxClients;
  return options;
}

}  // namespace

std::unique_ptr<RoomServerThread> RoomServerThread::Listen(std::uint16_t port) {
  auto transport = EnetTransport::Listen("127.0.0.1", port, kMaxClients + 16);
  if (!transport) return nullptr;
  return std::unique_ptr<RoomServerThread>(new RoomServerThread(std::move(transport)));
}

// The thread member is declared last, so Run starts only once the transport, server and port are
// built.
RoomServerThread::RoomServerThread(std::unique_ptr<EnetTransport> transport)
    : transport_(std::move(transport)),
      server_(*transport_, LocalOptions()),
      port_(transport_->Port()),
      thread_([this](std::stop_token stop) { Run(stop); }) {}

RoomServerThread::~RoomServerThread() { Stop(); }

void RoomServerThread::Stop() {
  if (!thread_.joinable()) return;
  thread_.request_stop();
  thread_.join();
}

void RoomServerThread::Run(std::stop_token stop) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  while (!stop.stop_requested()) {
    transport_->Wait(5);
    server_.Pump(std::chrono::duration<double>(Clock::now() - start).count());
  }
  server_.Shutdown();
  // Keeps the transport turning so the goodbyes can go out; events that arrive now are dropped.
  for (int i = 0; i < 20; ++i) {
    transport_->Wait(5);
    while (transport_->Poll()) {
    }
  }
}

}  // namespace redline
