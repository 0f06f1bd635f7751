/*
 * Copies interleaved samples into chunks allocated on first use, then publishes the new total once
 * per append.
 */
#include "audio/PcmStream.h"

#include <algorithm>
#include <cstring>

namespace redline {

// Rounded up so a partial last chunk has its slot: 20000 frames need two.
PcmStream::PcmStream(int channels, std::size_t maxFrames)
    : channels_(channels), maxFrames_(maxFrames), chunks_((maxFrames + kChunkFrames - 1) / kChunkFrames) {}

std::size_t PcmStream::Append(const std::int16_t* interleaved, std::size_t frames) {
  const auto ch = static_cast<std::size_t>(channels_);
  const std::size_t take = std::min(frames, maxFrames_ - written_);
  for (std::size_t done = 0; done < take;) {
    const std::size_t chunk = written_ / kChunkFrames, at = written_ % kChunkFrames;
    if (!chunks_[chunk]) chunks_[chunk] = std::make_unique<std::int16_t[]>(kChunkFrames * ch);
    // Stops at the chunk's end: with 16000 frames written, 1000 more split into 384 and 616.
    const std::size_t n = std::min(take - done, kChunkFrames - at);
    std::memcpy(chunks_[chunk].get() + at * ch, interleaved + done * ch, n * ch * sizeof(std::int16_t));
    done += n;
    written_ += n;
  }
  // Pairs with the acquire in Frames(), so a reader that sees the count also sees the samples and
  // chunk pointers.
  frames_.store(written_, std::memory_order_release);
  return take;
}

std::size_t PcmStream::MemoryBytes() const {
  const std::size_t chunks = (Frames() + kChunkFrames - 1) / kChunkFrames;
  return chunks * kChunkFrames * static_cast<std::size_t>(channels_) * sizeof(std::int16_t);
}

}  // namespace redline
