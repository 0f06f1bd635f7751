#pragma once

#include <memory>
#include <vector>

#include "render/Texture.h"

namespace redline {

// A clip held whole as pictures, each shown from its time until the next one's.
class DecodedVideo {
 public:
  struct Frame {
    double time;  // seconds from the start
    std::shared_ptr<const Texture> picture;
  };

  DecodedVideo(std::vector<Frame> frames, double length);

  // Seconds; at least the last frame's time.
  double Length() const { return length_; }
  std::size_t FrameCount() const { return frames_.size(); }
  // Index of the frame shown at `seconds` (the first before the start, the last past the end).
  std::size_t FrameIndexAt(double seconds) const;
  const std::shared_ptr<const Texture>& Picture(std::size_t index) const { return frames_[index].picture; }
  // Bytes the pictures hold.
  std::size_t Bytes() const;

 private:
  std::vector<Frame> frames_;  // by time
  double length_;
};

}  // namespace redline
