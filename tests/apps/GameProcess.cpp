/*
 * Starts a program with its output and error joined in one pipe and gathers what it writes in
 * output_. WaitForLine and Wait take turns reading that pipe and reaping the child, and text is
 * taken from the pipe only while they run. Once the child is reaped, pid_ becomes -1, which turns
 * later signals and the destructor's kill into no-ops.
 */
#include "GameProcess.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

namespace redline {

GameProcess::GameProcess(const std::vector<std::string>& args) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) throw std::runtime_error("pipe");
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    ::dup2(pipeEnds[1], STDOUT_FILENO);
    ::dup2(pipeEnds[1], STDERR_FILENO);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    // execv takes argv[0] as a path without searching PATH, and needs the null at the end.
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipeEnds[1]);
  out_ = pipeEnds[0];
}

GameProcess::~GameProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (out_ >= 0) ::close(out_);
}

bool GameProcess::ReadSome(int timeoutMs) {
  pollfd p{out_, POLLIN, 0};
  if (::poll(&p, 1, timeoutMs) <= 0) return false;
  char buffer[4096];
  const ssize_t n = ::read(out_, buffer, sizeof buffer);
  if (n <= 0) return false;
  output_.append(buffer, static_cast<size_t>(n));
  return true;
}

std::string GameProcess::WaitForLine(const std::string& text, std::chrono::seconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    const auto at = output_.find(text);
    // A match counts only once its newline has arrived, so a port number read halfway is not
    // returned.
    if (at != std::string::npos && output_.find('\n', at) != std::string::npos) {
      const auto begin = output_.rfind('\n', at);
      const auto start = begin == std::string::npos ? 0 : begin + 1;
      return output_.substr(start, output_.find('\n', at) - start);
    }
    if (std::chrono::steady_clock::now() >= deadline) return {};
    if (!ReadSome(100) && pid_ > 0) Reap(WNOHANG);
  }
}

void GameProcess::Signal(int signal) {
  if (pid_ > 0) ::kill(pid_, signal);
}

void GameProcess::Reap(int flags) {
  int status = 0;
  if (::waitpid(pid_, &status, flags) != pid_) return;
  // The system may reuse a reaped id, so it must not be signalled again.
  pid_ = -1;
  exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // The last words before the exit may still be in the pipe.
  while (ReadSome(0)) {
  }
}

int GameProcess::Wait(std::chrono::seconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
    // Reading here keeps a full pipe from blocking the child before it can exit.
    ReadSome(50);
    Reap(WNOHANG);
  }
  return pid_ > 0 ? -1 : exitStatus_;
}

}  // namespace redline
