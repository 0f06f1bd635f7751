/*
 * Records sends and closes as commands that point into two shared arrays, one of links and one of
 * packet bytes. They point by offset, so the arrays may grow and move freely.
 */
#include "net/transport/SendBatch.h"

namespace redline {

void SendBatch::Send(std::span<const LinkId> to, Channel channel, std::span<const uint8_t> packet) {
  // Callers may pass an empty list; nothing is recorded for it.
  if (to.empty()) return;
  commands.push_back(Command{false, channel, uint32_t(links.size()), uint32_t(to.size()), uint32_t(bytes.size()),
                             uint32_t(packet.size())});
  links.insert(links.end(), to.begin(), to.end());
  bytes.insert(bytes.end(), packet.begin(), packet.end());
}

void SendBatch::Close(LinkId link) {
  commands.push_back(Command{true, Channel::Reliable, uint32_t(links.size()), 1, 0, 0});
  links.push_back(link);
}

void SendBatch::Append(const SendBatch& other) {
  // The sizes are taken before anything is added. With 3 links and 10 bytes held, other's first
  // send moves from offsets 0 and 0 to 3 and 10.
  const auto linkBase = uint32_t(links.size()), byteBase = uint32_t(bytes.size());
  for (Command command : other.commands) {
    command.firstLink += linkBase;
    if (!command.close) command.firstByte += byteBase;
    commands.push_back(command);
  }
  links.insert(links.end(), other.links.begin(), other.links.end());
  bytes.insert(bytes.end(), other.bytes.begin(), other.bytes.end());
}

// Leaves the batch as it was; without a Clear, applying it again would repeat every command.
void SendBatch::ApplyTo(Transport& transport) const {
  for (const Command& command : commands) {
    std::span<const LinkId> to(links.data() + command.firstLink, command.linkCount);
    if (command.close) {
      transport.Close(to.front());
    } else {
      transport.SendToEach(to, command.channel, std::span<const uint8_t>(bytes.data() + command.firstByte, command.byteCount));
    }
  }
}

void SendBatch::Clear() {
  commands.clear();
  links.clear();
  bytes.clear();
}

}  // namespace redline
