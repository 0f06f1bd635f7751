#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>

#include "online/backend/HttpExchange.h"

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
  using Reply = std::function<void(HttpResponse)>;  // call exactly once
  using Handler = std::function<void(HttpRequest, Reply)>;

  struct Limits {
    std::size_t requestBytes = 1 << 20;  // a larger body is answered 413 by `tooLarge`
    unsigned connections = 4096;
    unsigned perAddress = 512;  // 0: no limit per address
    unsigned idleSeconds = 30;
    unsigned eventThreads = 4;
  };

  // `tooLarge` builds the 413 answer (the server's error shape is the caller's).
  HttpServer(Limits limits, Handler handler, HttpResponse tooLarge);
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
  HttpResponse tooLarge;
  MHD_Daemon* daemon = nullptr;
  int listenSocket = -1;
};

}  // namespace redline
