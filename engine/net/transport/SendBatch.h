#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "net/transport/Transport.h"

namespace redline {

// Sends and closes recorded on one thread, to be carried out in the same order on another. The
// packets are copied in, so the caller's buffers may go at once.
class SendBatch {
 public:
  void Send(std::span<const LinkId> links, Channel channel, std::span<const uint8_t> packet);
  void Close(LinkId link);
  // Everything of other, after what this batch already holds.
  void Append(const SendBatch& other);
  void ApplyTo(Transport& transport) const;
  bool Empty() const { return commands.empty(); }
  // Keeps the buffers' capacity for the next round.
  void Clear();

 private:
  struct Command {
    bool close = false;
    Channel channel = Channel::Reliable;
    uint32_t firstLink = 0, linkCount = 0;
    uint32_t firstByte = 0, byteCount = 0;
  };
  std::vector<Command> commands;
  std::vector<LinkId> links;
  std::vector<uint8_t> bytes;
};

}  // namespace redline
