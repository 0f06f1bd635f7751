#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace redline {

// Decoded 16-bit sound that one decoder appends to while players read it on other threads.
// Samples live in fixed chunks that never move once made, and the count of frames written is
// published after them, so a reader sees only finished frames and takes no lock.
class PcmStream {
 public:
  static constexpr std::size_t kChunkFrames = 16384;

  PcmStream(int channels, std::size_t maxFrames);

  int Channels() const { return channels_; }
  std::size_t MaxFrames() const { return maxFrames_; }

  // Writer side (one thread): appends whole interleaved frames up to MaxFrames and returns
  // how many it took; Finish says no more will come.
  std::size_t Append(const std::int16_t* interleaved, std::size_t frames);
  void Finish() { complete_.store(true, std::memory_order_release); }

  // Reader side (any thread).
  std::size_t Frames() const { return frames_.load(std::memory_order_acquire); }
  bool IsComplete() const { return complete_.load(std::memory_order_acquire); }
  // A sample of a frame below Frames(), in [-1, 1).
  float Sample(std::size_t frame, int channel) const {
    const std::int16_t* chunk = chunks_[frame / kChunkFrames].get();
    return static_cast<float>(chunk[(frame % kChunkFrames) * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel)]) /
           32768.0f;
  }
  // What the samples written so far hold in memory.
  std::size_t MemoryBytes() const;

  // Nobody will play it any more: its decoder may stop.
  void Abandon() { abandoned_.store(true, std::memory_order_release); }
  bool Abandoned() const { return abandoned_.load(std::memory_order_acquire); }

 private:
  int channels_;
  std::size_t maxFrames_;
  std::size_t written_ = 0;  // the writer's own count
  std::vector<std::unique_ptr<std::int16_t[]>> chunks_;  // sized once; a chunk is made before its frames are published
  std::atomic<std::size_t> frames_{0};
  std::atomic<bool> complete_{false};
  std::atomic<bool> abandoned_{false};
};

}  // namespace redline
