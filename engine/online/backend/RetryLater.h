#pragma once

#include <chrono>

namespace redline {

// Thrown by a route that cannot decide yet (a sign-in held back by the limiter): the server
// parks the request, without holding a worker, and runs it again after `wait`.
struct RetryLater {
  std::chrono::milliseconds wait;
};

}  // namespace redline
