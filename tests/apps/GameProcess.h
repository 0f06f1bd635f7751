#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace redline {

// One redline run as a player would start it, its standard output and error read as lines.
// Killed when it goes, so a failing test leaves nothing running.
class GameProcess {
 public:
  explicit GameProcess(const std::vector<std::string>& args);
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  // The first line, from the start of the run, that contains text; empty when none came in time.
  std::string WaitForLine(const std::string& text, std::chrono::seconds timeout = std::chrono::seconds(60));
  const std::string& Output() const { return output_; }
  void Signal(int signal);
  // The exit status, or -1 when it was killed by a signal or did not end in time.
  int Wait(std::chrono::seconds timeout = std::chrono::seconds(60));

 private:
  bool ReadSome(int timeoutMs);
  void Reap(int flags);

  pid_t pid_ = -1;
  int out_ = -1;
  int exitStatus_ = -1;
  std::string output_;
};

}  // namespace redline
