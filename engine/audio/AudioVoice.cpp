#include "audio/AudioVoice.h"

#include <algorithm>
#include <cmath>

namespace redline {

namespace {
double RawPlayhead(const AudioVoice& v, double now) {
  if (v.state != AudioVoice::State::Playing) return v.offset;
  return v.offset + std::max(0.0, now - v.since) * std::max(0.0f, v.pitch);
}
}  // namespace

double AudioVoice::PlayheadAt(double now) const {
  const double length = clip ? clip->Length() : 0.0;
  const double t = RawPlayhead(*this, now);
  if (length <= 0.0) return 0.0;
  // A clip still decoding has no end to wrap at yet.
  if (loop && clip->IsComplete()) return std::fmod(t, length);
  return std::min(t, length);
}

bool AudioVoice::EndedAt(double now) const {
  if (!clip) return true;
  if (!clip->IsComplete()) return false;  // its decoder is still adding to it
  if (loop) return clip->Length() <= 0.0f;
  return RawPlayhead(*this, now) >= clip->Length();
}

}  // namespace redline
