#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace redline {

// A plain TCP connection to a loopback server, from any 127.x.y.z source address (the whole of
// 127/8 is loopback on Linux), so tests can be many clients at once, or hold a socket idle, or
// send a request a byte at a time.
class RawConnection {
 public:
  struct Reply {
    int status = 0;  // 0: no answer (closed or timed out)
    nlohmann::json body;
  };

  explicit RawConnection(int port, const std::string& from = "127.0.0.1") {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    int yes = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    ::inet_pton(AF_INET, from.c_str(), &source.sin_addr);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &target.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0) {
      ::close(fd);
      throw std::runtime_error("connect from " + from + " failed");
    }
  }
  ~RawConnection() { ::close(fd); }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool Send(std::string_view bytes) { return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size()); }

  // One keep-alive request; waits for its answer up to `timeout`.
  Reply Call(const std::string& method, const std::string& path, const nlohmann::json& body = nullptr,
             const std::string& token = "", std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
    std::string text = body.is_null() ? std::string() : body.dump();
    std::string request = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n";
    if (!token.empty()) request += "Authorization: Bearer " + token + "\r\n";
    request += "Content-Length: " + std::to_string(text.size()) + "\r\n\r\n" + text;
    if (!Send(request)) return {};
    return Read(timeout);
  }

  // Reads one answer with a Content-Length body.
  Reply Read(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      auto end = buffer.find("\r\n\r\n");
      if (end != std::string::npos) {
        std::size_t length = 0;
        auto at = Lower(buffer.substr(0, end)).find("content-length:");
        if (at != std::string::npos) length = std::strtoul(buffer.c_str() + at + 15, nullptr, 10);
        if (buffer.size() >= end + 4 + length) {
          Reply reply{std::atoi(buffer.c_str() + 9), nlohmann::json::parse(buffer.substr(end + 4, length), nullptr, false)};
          buffer.erase(0, end + 4 + length);
          return reply;
        }
      }
      if (!Fill(deadline)) return {};
    }
  }

  // True when the server has closed the connection within `timeout`.
  bool ClosedWithin(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (Fill(deadline)) {
    }
    return closed;
  }

 private:
  static std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  }

  bool Fill(std::chrono::steady_clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || closed) return false;
    pollfd wait{fd, POLLIN, 0};
    if (::poll(&wait, 1, static_cast<int>(left.count())) <= 0) return false;
    char chunk[4096];
    ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
    if (got <= 0) {
      closed = true;
      return false;
    }
    buffer.append(chunk, static_cast<std::size_t>(got));
    return true;
  }

  int fd = -1;
  bool closed = false;
  std::string buffer;
};

}  // namespace redline
