#pragma once

#include <httplib.h>
#include <sys/socket.h>

namespace redline {

// httplib's server listens with a backlog of 5, so a burst of new connections (a game start, a
// benchmark's clients) has SYNs dropped and waits a second for the retry. Listening again on
// the bound socket widens the queue.
class WideBacklogServer : public httplib::Server {
 public:
  void WidenBacklog() { ::listen(svr_sock_, SOMAXCONN); }
};

}  // namespace redline
