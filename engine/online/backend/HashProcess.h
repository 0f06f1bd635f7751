#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "online/backend/ServicesOptions.h"

namespace redline {

// A child process that runs argon2id for one worker thread. libsodium maps and unmaps each
// hash's memory, and in one address space those calls queue on the kernel's mmap lock, so
// hashing threads that share a process mostly wait on each other; a child per worker has its
// own. The child holds no descriptor but its socket, wipes each password it read, and exits
// when the socket closes. One caller at a time; a child that dies is replaced on the next job.
class HashProcess {
 public:
  explicit HashProcess(ServicesOptions::PasswordCost cost);
  ~HashProcess();
  HashProcess(const HashProcess&) = delete;
  HashProcess& operator=(const HashProcess&) = delete;

  // The encoded hash, or nothing if hashing failed.
  std::optional<std::string> Hash(std::string_view password);
  bool Verify(std::string_view hash, std::string_view password);
  pid_t Child() const { return child; }

 private:
  // The child's answer: nothing when it refused, else its output (empty for a verification).
  std::optional<std::string> Ask(char kind, std::string_view first, std::string_view second);
  void Launch();
  void Retire();

  ServicesOptions::PasswordCost cost;
  pid_t child = -1;
  int socket = -1;
};

}  // namespace redline
