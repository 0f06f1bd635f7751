#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <utility>

namespace redline {

// Runs body in a forked child (which must end with _exit) and makes sure the child is gone
// when the test ends, even when an assertion returns early.
class ForkedChild {
 public:
  template <typename Body>
  explicit ForkedChild(Body&& body) : pid(::fork()) {
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
      std::forward<Body>(body)();
      ::_exit(0);
    }
  }
  ~ForkedChild() {
    if (running) Kill();
  }
  ForkedChild(const ForkedChild&) = delete;
  ForkedChild& operator=(const ForkedChild&) = delete;

  // True once the child has ended; its wait status is then in Status().
  bool Ended() {
    if (running && ::waitpid(pid, &status, WNOHANG) == pid) running = false;
    return !running;
  }
  // SIGKILL and reap.
  int Kill() {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    running = false;
    return status;
  }
  int Status() const { return status; }

 private:
  pid_t pid;
  bool running = true;
  int status = 0;
};

}  // namespace redline
