#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct MHD_Daemon;
struct MHD_Connection;

namespace redline {

// An event-driven HTTP/1.1 server (libmicrohttpd on epoll). A few event threads read and write
// every socket, so an idle keep-alive connection or a client sending a byte at a time costs a
// socket and a small buffer but never a thread. A request whose body has arrived goes to the
// handler, which answers through Reply at any later time from any thread; the connection waits,
// suspended, meanwhile.
class HttpServer {
 public:
  // One request as read off a connection.
  struct Request {
    std::string method;
    std::string path;
    std::string body;
    std::string peerAddress;
    std::map<std::string, std::string> headers;  // names lower-cased
    std::map<std::string, std::string> query;

    std::optional<std::string> Header(const std::string& lowerName) const {
      auto found = headers.find(lowerName);
      if (found == headers.end()) return std::nullopt;
      return found->second;
    }
  };

  // The answer to send back; its Content-Type is application/json unless a header names one.
  struct Response {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
  };

  using Reply = std::function<void(Response)>;  // call exactly once
  using Handler = std::function<void(Request, Reply)>;

  struct Limits {
    std::size_t requestBytes = 1 << 20;  // a larger body is answered 413 by `tooLarge`
    unsigned connections = 4096;
    unsigned perAddress = 512;  // 0: no limit per address
    unsigned idleSeconds = 30;
    unsigned eventThreads = 4;
  };

  // `tooLarge` is the 413 answer (the error shape is the caller's).
  HttpServer(Limits limits, Handler handler, Response tooLarge);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds host:port (0 picks a free port), starts serving and returns the port. Throws
  // std::runtime_error when the address cannot be bound.
  int Start(const std::string& host, int port);
  // Closes every connection. Every Reply handed out must have been called first.
  void Stop();

 private:
  struct Exchange;
  struct Callbacks;  // libmicrohttpd's entry points
  int Serve(MHD_Connection* connection, const char* url, const char* method, const char* upload,
            std::size_t* uploadSize, void** context);

  Limits limits;
  Handler handler;
  Response tooLarge;
  MHD_Daemon* daemon = nullptr;
  int listenSocket = -1;
};

}  // namespace redline
