// redline-rooms: the room server on its own, over ENet.

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "RoomsCommandLine.h"
#include "net/server/RoomServer.h"
#include "net/transport/ShardedEnetTransport.h"

namespace {

void PrintCounters(const redline::ServerCounters& counters) {
  std::printf("rooms=%llu players=%llu messages_in=%llu messages_out=%llu malformed_dropped=%llu refused=%llu\n",
              static_cast<unsigned long long>(counters.rooms), static_cast<unsigned long long>(counters.players),
              static_cast<unsigned long long>(counters.messagesIn),
              static_cast<unsigned long long>(counters.messagesOut),
              static_cast<unsigned long long>(counters.malformedDropped),
              static_cast<unsigned long long>(counters.refused));
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace redline;
  std::string error;
  auto commandLine = RoomsCommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!commandLine) {
    std::fprintf(stderr, "redline-rooms: %s\n%s", error.c_str(), RoomsCommandLine::Usage());
    return 2;
  }
  if (commandLine->help) {
    std::fputs(RoomsCommandLine::Usage(), stdout);
    return 0;
  }

  // The signals are blocked and taken synchronously in the loop, so no handler and no global
  // flag is needed.
  sigset_t signals;
  sigemptyset(&signals);
  // Started in the background by a shell, SIGINT may come in ignored; take it anyway.
  for (int taken : {SIGINT, SIGTERM, SIGUSR1}) signal(taken, SIG_DFL);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGUSR1);
  sigprocmask(SIG_BLOCK, &signals, nullptr);

  // A few spare links let the server answer ServerFull rather than stay silent. Each thread may
  // be handed any client, so each can take them all (up to what one ENet host serves).
  auto transport = ShardedEnetTransport::Listen(commandLine->bind, commandLine->port, commandLine->threads,
                                                std::min(commandLine->maxClients + 16, RoomsCommandLine::LinksPerThread));
  if (!transport) {
    std::fprintf(stderr, "redline-rooms: cannot listen on %s:%u\n", commandLine->bind.c_str(), commandLine->port);
    return 1;
  }
  ServerOptions options;
  if (!commandLine->regions.empty()) options.regions = commandLine->regions;
  options.maxClients = commandLine->maxClients;
  RoomServer server(*transport, options);
  std::printf("redline-rooms listening on %s:%u\n", commandLine->bind.c_str(), transport->Port());
  std::fflush(stdout);

  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
  double nextStats = commandLine->statsInterval;
  const timespec noWait{0, 0};
  while (true) {
    transport->Wait(5);
    server.Pump(elapsed());
    int taken = sigtimedwait(&signals, nullptr, &noWait);
    if (taken == SIGINT || taken == SIGTERM) break;
    if (taken == SIGUSR1) PrintCounters(server.Counters());
    if (commandLine->statsInterval > 0 && elapsed() >= nextStats) {
      PrintCounters(server.Counters());
      nextStats += commandLine->statsInterval;
    }
  }
  PrintCounters(server.Counters());
  server.Shutdown();
  // Give the goodbyes a moment to leave before the host goes away.
  for (int i = 0; i < 20; ++i) {
    transport->Wait(5);
    while (transport->Poll()) {
    }
  }
  std::printf("redline-rooms stopped\n");
  return 0;
}
