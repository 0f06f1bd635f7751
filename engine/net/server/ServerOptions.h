#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace redline {

// How a room server is set up and what it allows each client.
struct ServerOptions {
  // The regions served; the first is the default, used for "auto" or an empty region.
  std::vector<std::string> regions{"eu", "us", "asia", "jp", "in", "au", "sa", "za"};
  // Connected clients at most; one more is turned away with ServerFull.
  size_t maxClients = 4096;
  // Links from one network address at most; one more is turned away with ServerFull. Players
  // behind one NAT share an address, so this is far above what one device opens.
  size_t maxLinksPerAddress = 64;
  // Seconds a link may stay up without saying Hello; then it is closed with ClientTimeout, so
  // links that never speak cannot hold the slots.
  double helloTimeout = 5;
  // Per client: messages of any kind, and raised events on their own (chat floods).
  double messagesPerSecond = 200;
  double messageBurst = 400;
  double eventsPerSecond = 20;
  double eventBurst = 40;
  // Largest packet accepted per channel.
  size_t maxReliableBytes = 32 * 1024;
  size_t maxUnreliableBytes = 1200;
  // Custom properties of one room or one player, and entries of one room's cache, at most:
  // what a client may make the server keep.
  size_t maxProperties = 256;
  size_t maxCacheEntries = 4096;
  // Transport events handled in one Pump at most, so a flood cannot hold off the room lists
  // and the flush; the rest waits for the next Pump.
  size_t maxEventsPerPump = 100000;
  // Created view ids of actor a are a*viewsPerActor+1 .. a*viewsPerActor+viewsPerActor-1; ids
  // below viewsPerActor belong to scene objects, controlled by the master.
  int viewsPerActor = 1000;
};

}  // namespace redline
