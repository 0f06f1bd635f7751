/*
 * Keeps a clip's frames sorted by time, so that the picture for a moment is found by binary
 * search.
 */
#include "media/DecodedVideo.h"

#include <algorithm>

namespace redline {

DecodedVideo::DecodedVideo(std::vector<Frame> frames, double length) : frames_(std::move(frames)) {
  std::stable_sort(frames_.begin(), frames_.end(), [](const Frame& a, const Frame& b) { return a.time < b.time; });
  length_ = std::max(length, frames_.empty() ? 0.0 : frames_.back().time);
}

// Finds the first frame later than the given time and steps back one: with frames at 0, 0.5 and 1
// s, 0.7 gives index 1. Without frames it returns 0, which is no valid index for Picture, so check
// FrameCount first.
std::size_t DecodedVideo::FrameIndexAt(double seconds) const {
  const auto after = std::upper_bound(frames_.begin(), frames_.end(), seconds,
                                      [](double t, const Frame& f) { return t < f.time; });
  return after == frames_.begin() ? 0 : static_cast<std::size_t>(after - frames_.begin()) - 1;
}

std::size_t DecodedVideo::Bytes() const {
  std::size_t total = 0;
  for (const Frame& f : frames_) total += f.picture->Pixels().size();
  return total;
}

}  // namespace redline
