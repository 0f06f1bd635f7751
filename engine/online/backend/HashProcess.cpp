#include "online/backend/HashProcess.h"

#include <signal.h>
#include <sodium.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace redline {

namespace {

// Passwords reaching the hasher are at most 128 bytes and hashes shorter still; the bound only
// keeps a garbled request from making the child allocate.
constexpr std::uint32_t FieldLimit = 4096;

bool ReadAll(int fd, void* data, std::size_t size) {
  auto* bytes = static_cast<char*>(data);
  while (size > 0) {
    ssize_t got = ::read(fd, bytes, size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

bool WriteAll(int fd, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t sent = ::send(fd, bytes, size, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    bytes += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return true;
}

bool ReadField(int fd, char* field, std::uint32_t& size) {
  return ReadAll(fd, &size, sizeof size) && size < FieldLimit && ReadAll(fd, field, size);
}

void AppendField(std::string& message, std::string_view field) {
  auto size = static_cast<std::uint32_t>(field.size());
  message.append(reinterpret_cast<const char*>(&size), sizeof size);
  message.append(field);
}

// The child's loop: a request is a kind ('H' hash a password, 'V' verify a hash and a
// password) and two sized fields; the answer is a status byte and one sized field.
[[noreturn]] void Serve(int fd, ServicesOptions::PasswordCost cost) {
  static char first[FieldLimit];
  static char second[FieldLimit];
  for (;;) {
    char kind = 0;
    std::uint32_t firstSize = 0;
    std::uint32_t secondSize = 0;
    if (!ReadAll(fd, &kind, 1) || !ReadField(fd, first, firstSize) || !ReadField(fd, second, secondSize)) _exit(0);
    char out[crypto_pwhash_STRBYTES] = {};
    char status = 0;
    if (kind == 'H') {
      status = crypto_pwhash_str(out, first, firstSize, cost.opsLimit, cost.memLimit) == 0;
    } else if (kind == 'V') {
      first[firstSize] = '\0';
      status = crypto_pwhash_str_verify(first, second, secondSize) == 0;
    }
    sodium_memzero(first, sizeof first);
    sodium_memzero(second, sizeof second);
    std::uint32_t outSize = status && kind == 'H' ? static_cast<std::uint32_t>(std::strlen(out)) : 0;
    if (!WriteAll(fd, &status, 1) || !WriteAll(fd, &outSize, sizeof outSize) || !WriteAll(fd, out, outSize)) _exit(0);
  }
}

}  // namespace

HashProcess::HashProcess(ServicesOptions::PasswordCost cost) : cost(cost) { Launch(); }

HashProcess::~HashProcess() {
  if (socket >= 0) ::close(socket);  // the child sees the end of its input and exits
  if (child > 0) ::waitpid(child, nullptr, 0);
}

void HashProcess::Launch() {
  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) throw std::runtime_error("socketpair failed");
  pid_t pid = ::fork();
  if (pid < 0) {
    ::close(pair[0]);
    ::close(pair[1]);
    throw std::runtime_error("cannot start a password-hash process");
  }
  if (pid == 0) {
    // Keep stderr for sanitizer reports; drop everything else the service holds open.
    int fd = pair[1];
    ::close_range(3, static_cast<unsigned>(fd) - 1, 0);
    ::close_range(static_cast<unsigned>(fd) + 1, ~0u, 0);
    // The service may block or catch its stop signals for a waiting thread the child lacks.
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::pthread_sigmask(SIG_SETMASK, &none, nullptr);
    ::prctl(PR_SET_NAME, "redline-hash");
    Serve(fd, cost);
  }
  ::close(pair[1]);
  child = pid;
  socket = pair[0];
}

void HashProcess::Retire() {
  ::close(socket);
  socket = -1;
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  child = -1;
}

std::optional<std::string> HashProcess::Ask(char kind, std::string_view first, std::string_view second) {
  if (first.size() >= FieldLimit || second.size() >= FieldLimit) throw std::runtime_error("password hash input too long");
  std::string message(1, kind);
  AppendField(message, first);
  AppendField(message, second);
  // One retry in a fresh child, should the last one have died between jobs.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (socket < 0) Launch();
    char status = 0;
    std::uint32_t size = 0;
    char out[crypto_pwhash_STRBYTES];
    if (WriteAll(socket, message.data(), message.size()) && ReadAll(socket, &status, 1) &&
        ReadAll(socket, &size, sizeof size) && size < sizeof out && ReadAll(socket, out, size)) {
      sodium_memzero(message.data(), message.size());
      if (!status) return std::nullopt;
      return std::string(out, size);
    }
    Retire();
  }
  sodium_memzero(message.data(), message.size());
  throw std::runtime_error("the password-hash process failed");
}

std::optional<std::string> HashProcess::Hash(std::string_view password) { return Ask('H', password, {}); }

bool HashProcess::Verify(std::string_view hash, std::string_view password) {
  return Ask('V', hash, password).has_value();
}

}  // namespace redline
