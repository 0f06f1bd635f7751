/*
 * Runs libmicrohttpd's event loop and turns its repeated callbacks into one handler call and one
 * queued answer per request. Start binds its own socket and passes it to the daemon, whose threads
 * enter Serve through Callbacks. Serve gathers headers and body into an Exchange, hands the
 * finished request over and suspends the connection until the reply arrives. The Exchange is the
 * state shared between the event thread and the thread that answers; its mutex settles which of
 * the two comes first. OnCompleted frees it when the request ends.
 */
#include "online/backend/HttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <microhttpd.h>
#include <netdb.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace redline {

// Lives from the first Serve call of a request until OnCompleted deletes it. The request and
// `handed` are touched only by Serve; the fields from `mutex` down are also reached by the reply,
// perhaps on another thread.
struct HttpServer::Exchange {
  Request request;
  bool tooLarge = false;
  bool handed = false;  // given to the handler

  std::mutex mutex;
  // At most one side acts on these two flags: a reply that finds `suspended` set resumes the
  // connection, and a Serve that finds `answered` set sends without suspending.
  bool suspended = false;
  bool answered = false;
  Response response;
};

namespace {

// A header sent twice keeps its last value, also when the two differ only in case, since both end
// up under one lower-cased name.
MHD_Result Collect(void* into, MHD_ValueKind, const char* key, const char* value) {
  if (!key) return MHD_YES;
  std::string name(key);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  (*static_cast<std::map<std::string, std::string>*>(into))[name] = value ? value : "";
  return MHD_YES;
}

// Query names keep their case, unlike header names. "?a=1&a=2" leaves a=2, and a bare "?a" is
// stored with an empty value.
MHD_Result CollectQuery(void* into, MHD_ValueKind, const char* key, const char* value) {
  if (key) (*static_cast<std::map<std::string, std::string>*>(into))[key] = value ? value : "";
  return MHD_YES;
}

std::string PeerAddress(MHD_Connection* connection) {
  const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  if (!info || !info->client_addr) return "";
  char text[NI_MAXHOST] = {};
  socklen_t size = info->client_addr->sa_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
  // NI_NUMERICHOST formats the address without a DNS lookup, which would stall every connection of
  // this event thread.
  if (::getnameinfo(info->client_addr, size, text, sizeof text, nullptr, 0, NI_NUMERICHOST) != 0) return "";
  return text;
}

// libmicrohttpd's own unescaping, except that a "%00" becomes a byte no route or file name
// takes: left as a NUL it would cut the path short, so "/media/a.mp3%00.txt" read as "/media/a.mp3".
std::size_t Unescape(void*, MHD_Connection*, char* text) {
  const std::size_t length = MHD_http_unescape(text);
  for (std::size_t i = 0; i < length; ++i) {
    if (text[i] == '\0') text[i] = '\x7f';
  }
  return length;
}

MHD_Result Send(MHD_Connection* connection, const HttpServer::Response& answer) {
  // The body is copied because the Exchange that holds it can be deleted while the daemon still
  // owns the response.
  auto* response = MHD_create_response_from_buffer(answer.body.size(), const_cast<char*>(answer.body.data()),
                                                   MHD_RESPMEM_MUST_COPY);
  if (!response) return MHD_NO;
  bool typed = false;
  for (const auto& [name, value] : answer.headers) {
    typed = typed || strcasecmp(name.c_str(), "Content-Type") == 0;
    MHD_add_response_header(response, name.c_str(), value.c_str());
  }
  if (!typed) MHD_add_response_header(response, "Content-Type", "application/json");
  MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(answer.status), response);
  // Drops only this function's reference; a queued response stays alive until the daemon has sent
  // it.
  MHD_destroy_response(response);
  return queued;
}

}  // namespace

struct HttpServer::Callbacks {
  static MHD_Result OnRequest(void* self, MHD_Connection* connection, const char* url, const char* method,
                              const char*, const char* upload, std::size_t* uploadSize, void** context) {
    return static_cast<MHD_Result>(
        static_cast<HttpServer*>(self)->Serve(connection, url, method, upload, uploadSize, context));
  }
  // Runs however the request ended, so an aborted upload frees its Exchange too.
  static void OnCompleted(void*, MHD_Connection*, void** context, MHD_RequestTerminationCode) {
    delete static_cast<Exchange*>(*context);
    *context = nullptr;
  }
};

HttpServer::HttpServer(Limits limits, Handler handler, Response tooLarge)
    : limits(limits), handler(std::move(handler)), tooLarge(std::move(tooLarge)) {}

HttpServer::~HttpServer() { Stop(); }

int HttpServer::Start(const std::string& host, int port) {
  if (daemon) throw std::runtime_error("the HTTP server is already running");
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV | AI_PASSIVE;
  addrinfo* found = nullptr;
  const std::string where = host + ":" + std::to_string(port);
  if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) {
    throw std::runtime_error("cannot bind " + where);
  }
  // Owns the address list from here on, so both the throw below and the normal return free it.
  std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, ::freeaddrinfo);
  int fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  int yes = 1;
  // SO_REUSEADDR only: SO_REUSEPORT would let a second server share the port.
  if (fd < 0 || ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) != 0 ||
      ::bind(fd, found->ai_addr, found->ai_addrlen) != 0 || ::listen(fd, SOMAXCONN) != 0) {
    if (fd >= 0) ::close(fd);
    throw std::runtime_error("cannot bind " + where);
  }
  // With port 0 the kernel picks the port at bind, so the number to return has to be read back
  // from the socket, in network byte order.
  sockaddr_storage bound{};
  socklen_t size = sizeof bound;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &size);
  int boundPort = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                                    : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);

  // MHD_suspend_connection works only on a daemon started with MHD_ALLOW_SUSPEND_RESUME. An
  // `eventThreads` of 0 is raised to 1.
  daemon = MHD_start_daemon(
      MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME, 0, nullptr, nullptr,
      &Callbacks::OnRequest, this,
      MHD_OPTION_LISTEN_SOCKET, fd,
      MHD_OPTION_THREAD_POOL_SIZE, std::max(1u, limits.eventThreads),
      MHD_OPTION_CONNECTION_LIMIT, limits.connections,
      MHD_OPTION_PER_IP_CONNECTION_LIMIT, limits.perAddress,
      MHD_OPTION_CONNECTION_TIMEOUT, limits.idleSeconds,
      MHD_OPTION_NOTIFY_COMPLETED, &Callbacks::OnCompleted, this,
      MHD_OPTION_UNESCAPE_CALLBACK, &Unescape, nullptr,
      MHD_OPTION_END);
  if (!daemon) {
    ::close(fd);
    throw std::runtime_error("cannot serve on " + where);
  }
  listenSocket = fd;
  return boundPort;
}

// Does nothing when no daemon runs, so the destructor can follow an explicit Stop.
void HttpServer::Stop() {
  if (!daemon) return;
  MHD_stop_daemon(daemon);
  daemon = nullptr;
  ::close(listenSocket);
  listenSocket = -1;
}

// Called several times per request. A 10-byte POST may take four calls: headers, body, the end
// with *uploadSize at 0, which hands it over, and one more after the resume, which sends the
// answer.
int HttpServer::Serve(MHD_Connection* connection, const char* url, const char* method, const char* upload,
                      std::size_t* uploadSize, void** context) {
  auto* exchange = static_cast<Exchange*>(*context);
  if (!exchange) {  // the headers have arrived
    exchange = new Exchange;
    *context = exchange;
    auto& request = exchange->request;
    request.method = method;
    request.path = url;
    MHD_get_connection_values(connection, MHD_HEADER_KIND, &Collect, &request.headers);
    MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, &CollectQuery, &request.query);
    request.peerAddress = PeerAddress(connection);
    if (auto length = request.Header("content-length")) {
      char* end = nullptr;
      unsigned long long declared = std::strtoull(length->c_str(), &end, 10);
      // Refuses by the declared length before any body is read: with the default limit 1048576
      // passes and 1048577 does not. Text that is no number parses as 0 and is left to the running
      // count below.
      if (declared > limits.requestBytes) return Send(connection, tooLarge);
    }
    return MHD_YES;
  }
  if (*uploadSize > 0) {  // more of the body
    // A chunked body declares no length, so the total is checked before each append.
    if (exchange->request.body.size() + *uploadSize > limits.requestBytes) {
      *uploadSize = 0;
      return Send(connection, tooLarge);
    }
    exchange->request.body.append(upload, *uploadSize);
    *uploadSize = 0;
    return MHD_YES;
  }
  if (!exchange->handed) {  // the whole request has arrived
    // Set before the handler runs, so that the call after a resume skips this block and goes on to
    // send.
    exchange->handed = true;
    handler(std::move(exchange->request), [connection, exchange](Response response) {
      std::unique_lock lock(exchange->mutex);
      exchange->response = std::move(response);
      exchange->answered = true;
      if (!exchange->suspended) return;  // answered before the handler returned: sent below
      // Unlocked before the resume, because from then on an event thread may send the answer and
      // delete the Exchange, mutex included.
      lock.unlock();
      MHD_resume_connection(connection);
    });
    // Held across the flag and the suspension, so a reply from another thread cannot try to resume
    // a connection that is not suspended yet.
    std::lock_guard lock(exchange->mutex);
    if (!exchange->answered) {
      exchange->suspended = true;
      MHD_suspend_connection(connection);
      return MHD_YES;
    }
  }
  std::lock_guard lock(exchange->mutex);
  return Send(connection, exchange->response);
}

}  // namespace redline
