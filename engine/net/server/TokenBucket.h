#pragma once

namespace redline {

// A rate limit: refills at ratePerSecond up to burst tokens; each message takes one.
class TokenBucket {
 public:
  TokenBucket(double ratePerSecond, double burst) : rate(ratePerSecond), burst(burst), tokens(burst) {}

  bool Take(double now);

 private:
  double rate;
  double burst;
  double tokens;
  double last = 0;
};

}  // namespace redline
