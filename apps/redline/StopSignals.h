#pragma once

#include <signal.h>

namespace redline {

// SIGINT and SIGTERM taken synchronously, so no handler and no global flag is needed. Make it
// first thing in main: the threads started after it (servers, sound, HTTP) inherit the block
// and the signal waits for the game loop.
class StopSignals {
 public:
  StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // Whether a stop signal came since the last call; never waits.
  bool Received();

 private:
  sigset_t signals_;
};

}  // namespace redline
