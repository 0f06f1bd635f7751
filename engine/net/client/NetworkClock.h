#pragma once

#include <cstddef>
#include <deque>

namespace redline {

// The client's estimate of the server clock (seconds since the server started) from
// request/answer pairs. The offset comes from the sample with the shortest round trip among
// the recent ones, so a slow or lopsided exchange does not drag it off; accuracy is about half
// that round trip. The estimate never runs backwards: a correction forward is taken at once,
// one backward is slewed in by running slower for a while.
class NetworkClock {
 public:
  // A request sent at local time sentAt was answered with serverTime, received at receivedAt.
  void AddSample(double sentAt, double serverTime, double receivedAt);
  // The estimate at local time now; 0 before the first sample.
  double Time(double now);
  void Reset();
  bool HasSample() const { return !samples.empty(); }
  double BestRoundTrip() const;

 private:
  struct Sample {
    double roundTrip;
    double offset;
  };
  static constexpr size_t Window = 16;
  // A backward correction takes this fraction of the time that passes.
  static constexpr double SlewRate = 0.1;

  std::deque<Sample> samples;
  double offset = 0;
  double lastNow = 0;
  double lastTime = 0;
};

}  // namespace redline
