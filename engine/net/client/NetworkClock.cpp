/*
 * Turns request and answer times into an offset that Time adds to the local clock. After the first
 * sample AddSample only fills the window; Time picks the best sample and moves the offset towards
 * it.
 */
#include "net/client/NetworkClock.h"

#include <algorithm>

namespace redline {

void NetworkClock::AddSample(double sentAt, double serverTime, double receivedAt) {
  // Sent at 10, answered with 50 and received at 10.2: round trip 0.2, offset 50 + 0.1 - 10.2 =
  // 39.9.
  double roundTrip = std::max(0.0, receivedAt - sentAt);
  // The server read its clock half way through the round trip, as well as we can tell.
  double sampleOffset = serverTime + roundTrip / 2 - receivedAt;
  bool first = samples.empty();
  samples.push_back(Sample{roundTrip, sampleOffset});
  if (samples.size() > Window) samples.pop_front();
  if (first) {
    offset = sampleOffset;
    lastNow = receivedAt;
  }
}

double NetworkClock::BestRoundTrip() const {
  double best = samples.empty() ? 0 : samples.front().roundTrip;
  for (const Sample& sample : samples) best = std::min(best, sample.roundTrip);
  return best;
}

double NetworkClock::Time(double now) {
  if (samples.empty()) return 0;
  const Sample* best = &samples.front();
  for (const Sample& sample : samples) {
    if (sample.roundTrip < best->roundTrip) best = &sample;
  }
  double elapsed = std::max(0.0, now - lastNow);
  lastNow = std::max(lastNow, now);
  if (best->offset >= offset) {
    offset = best->offset;
  } else {
    // With offset 5, a best of 4.8 and 0.5 s elapsed, this gives 4.95.
    offset = std::max(best->offset, offset - SlewRate * elapsed);
  }
  lastTime = std::max(lastTime, now + offset);
  return lastTime;
}

void NetworkClock::Reset() {
  samples.clear();
  offset = 0;
  lastNow = 0;
  lastTime = 0;
}

}  // namespace redline
