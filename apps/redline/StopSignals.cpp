#include "StopSignals.h"

#include <pthread.h>

namespace redline {

StopSignals::StopSignals() {
  sigemptyset(&signals_);
  sigaddset(&signals_, SIGINT);
  sigaddset(&signals_, SIGTERM);
  // Started in the background by a shell, SIGINT may come in ignored; take it anyway.
  signal(SIGINT, SIG_DFL);
  signal(SIGTERM, SIG_DFL);
  pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
  // A backend client that hangs up mid-answer must not end the game.
  signal(SIGPIPE, SIG_IGN);
}

bool StopSignals::Received() {
  const timespec noWait{0, 0};
  return sigtimedwait(&signals_, nullptr, &noWait) > 0;
}

}  // namespace redline
