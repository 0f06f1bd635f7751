#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "net/server/RoomListing.h"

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
  // Bytes as written on the wire, so that all the server builds from them fits a packet every
  // client decodes: a room's custom properties (in every snapshot), their lobby-listed part
  // (in every room list entry), the names of the listed keys, one player's properties, and all
  // players of a room together (every joiner's snapshot; each counted with its longest nickname).
  size_t maxRoomPropertyBytes = 8 * 1024;
  size_t maxListedPropertyBytes = 1024;
  size_t maxLobbyKeys = 64;
  size_t maxLobbyKeyBytes = 2 * 1024;
  size_t maxPlayerPropertyBytes = 2 * 1024;
  size_t maxRoomPlayerBytes = 32 * 1024;
  // What the same properties may cost the server decoded, in memory (see MemoryCost).
  size_t maxRoomPropertyCost = 64 * 1024;
  size_t maxPlayerPropertyCost = 16 * 1024;
  // Memory the room cache may hold for one room, and for what one member sent into it.
  size_t maxCacheBytes = 512 * 1024;
  size_t maxCacheBytesPerSender = 128 * 1024;
  // Room keys only the master may write: the published scene and what the front ends match
  // rooms on.
  std::vector<std::string> masterOnlyRoomKeys{"scene", "mode"};
  // Remote calls that carry chat lines: limited per sender on their own, never buffered (a
  // later joiner gets no earlier line), and their arguments bounded in bytes as written.
  std::vector<std::string> chatMethods{"ReceiveMessage"};
  double chatPerSecond = 2;
  double chatBurst = 5;
  size_t maxChatBytes = 1024;
  // How lobby clients are sent the room list: pages, a budget of pages per update, the pace.
  RoomListing::Limits roomLists;
  // Transport events handled in one Pump at most, so a flood cannot hold off the room lists
  // and the flush; the rest waits for the next Pump.
  size_t maxEventsPerPump = 100000;
  // Created view ids of actor a are a*viewsPerActor+1 .. a*viewsPerActor+viewsPerActor-1; ids
  // below viewsPerActor belong to scene objects, controlled by the master.
  int viewsPerActor = 1000;
};

}  // namespace redline
