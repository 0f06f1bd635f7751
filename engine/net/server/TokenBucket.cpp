/*
 * Refills tokens from the time elapsed since the last refill.
 */
#include "net/server/TokenBucket.h"

#include <algorithm>

namespace redline {

bool TokenBucket::Take(double now) {
  if (now > last) {
    tokens = std::min(burst, tokens + (now - last) * rate);
    last = now;
  }
  // A refusal keeps the fraction, so 0.6 grows toward 1.
  if (tokens < 1) return false;
  tokens -= 1;
  return true;
}

}  // namespace redline
