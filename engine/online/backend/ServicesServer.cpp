/*
 * Turns HTTP requests into ServicesApi calls, writes their results or ApiErrors as JSON, and runs
 * the listening socket on a background thread. Construction opens the database and registers the
 * routes; Start then binds on the caller's thread, so a bind failure reaches the caller, and hands
 * the accept loop to the serving thread. A request goes through the closure made by Route, which
 * fills an ApiRequest from body, header, path and query, calls one handler and writes the answer.
 * Pool threads share the one ServicesApi and Database. Stop waits until the loop runs or has
 * ended, then stops and joins it.
 */
#include "online/backend/ServicesServer.h"

#include <fcntl.h>
#include <httplib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "online/backend/ApiError.h"
#include "online/backend/Database.h"
#include "online/backend/ServicesApi.h"
#include "online/backend/WideBacklogServer.h"

namespace redline {

namespace {

using nlohmann::json;
using Handler = json (ServicesApi::*)(const ApiRequest&);

void WriteError(httplib::Response& response, int status, const std::string& kind, const std::string& message) {
  response.status = status;
  response.set_content(json{{"error", {{"kind", kind}, {"message", message}}}}.dump(), "application/json");
}

// The database file is created owner-only; SQLite gives its WAL and shared-memory files the
// same permissions.
std::filesystem::path PrepareDataDir(const std::filesystem::path& dir) {
  if (dir.empty()) throw std::runtime_error("the services need a data directory");
  std::filesystem::create_directories(dir);
  auto file = dir / "services.sqlite3";
  // Without O_EXCL or O_TRUNC an existing database is opened untouched; the 0600 mode applies only
  // when the file is new.
  int fd = ::open(file.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("cannot create " + file.string());
  ::close(fd);
  return file;
}

// Three results: no header gives nullopt, "Bearer abc" gives "abc", and another scheme gives an
// empty string, so a handler can tell a missing token from an unusable one.
std::optional<std::string> Bearer(const httplib::Request& request) {
  if (!request.has_header("Authorization")) return std::nullopt;
  std::string value = request.get_header_value("Authorization");
  const std::string prefix = "Bearer ";
  if (value.rfind(prefix, 0) != 0) return std::string();  // present but unusable: refused as a bad token
  return value.substr(prefix.size());
}

// A request path fit for a log line: printable, bounded, so a crafted URL cannot forge lines.
std::string LoggablePath(const std::string& path) {
  std::string text = path.substr(0, 128);
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
  }
  return path.size() > text.size() ? text + "..." : text;
}

// The client's address: the peer, or behind a trusted local proxy the address it reports.
std::string ClientAddress(const httplib::Request& request, bool trustForwardedFor) {
  if (!trustForwardedFor || !request.has_header("X-Forwarded-For")) return request.remote_addr;
  std::string chain = request.get_header_value("X-Forwarded-For");
  auto comma = chain.rfind(',');
  // Proxies append to the header, so with "a, b" the last entry, b, was added by the nearest
  // proxy, while a may be whatever the client sent.
  std::string last = comma == std::string::npos ? chain : chain.substr(comma + 1);
  auto first = last.find_first_not_of(' ');
  return first == std::string::npos ? request.remote_addr : last.substr(first, 64);
}

}  // namespace

// Member order matters: options comes first because db is built from options.dataDir and api
// refers to both. Destruction runs in reverse, so the server goes before the api and database its
// handlers use.
struct ServicesServer::Parts {
  explicit Parts(ServicesOptions given)
      : options(std::move(given)), db(PrepareDataDir(options.dataDir)), api(options, db) {}

  void Route(const char* method, const std::string& pattern, Handler handler, bool hasBody) {
    // Inside this closure http is the request, hiding the member of the same name, which is the
    // server.
    auto serve = [this, handler, hasBody](const httplib::Request& http, httplib::Response& response) {
      try {
        ApiRequest request;
        if (hasBody) {
          // With exceptions turned off, a syntax error or an empty body yields a discarded value;
          // that and valid JSON that is no object, such as [1], both end in BadRequest.
          request.body = json::parse(http.body, nullptr, false);
          if (request.body.is_discarded() || !request.body.is_object()) {
            throw ApiError::BadRequest("the body must be a JSON object");
          }
        }
        request.bearer = Bearer(http);
        request.address = ClientAddress(http, options.trustForwardedFor);
        // Match 0 is the whole path; group 1 exists only for the leaderboard patterns, where
        // /v1/leaderboards/PlayTimeLeaderboard/scores gives PlayTimeLeaderboard.
        if (http.matches.size() > 1) request.pathId = http.matches[1].str();
        if (http.has_param("limit")) request.limit = http.get_param_value("limit");
        json answer = (api.*handler)(request);
        response.status = 200;
        // dump throws on a string that is not valid UTF-8; being inside the try, that becomes a
        // 500 that overwrites the status set above.
        response.set_content(answer.dump(), "application/json");
      } catch (const ApiError& error) {
        WriteError(response, error.Status(), error.Kind(), error.what());
      } catch (const std::exception&) {
        WriteError(response, 500, "server", "Internal server error");
      }
    };
    // Only these three methods are registered; another name would add no route and raise no error,
    // so a new method needs its own branch.
    std::string name = method;
    if (name == "GET") http.Get(pattern, serve);
    else if (name == "POST") http.Post(pattern, httplib::Server::Handler(serve));
    else if (name == "PUT") http.Put(pattern, httplib::Server::Handler(serve));
  }

  void Configure() {
    http.set_tcp_nodelay(true);
    // httplib's default also sets SO_REUSEPORT, which would let a second server share the port.
    http.set_socket_options([](int socket) {
      int yes = 1;
      ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // httplib gives each open connection a pool thread for its whole keep-alive life, so the
    // pool must be wider than the number of clients that keep connections open at once.
    http.new_task_queue = [] { return new httplib::ThreadPool(64); };
    http.set_keep_alive_max_count(1000);
    http.set_payload_max_length(options.limits.requestBytes);
    http.set_read_timeout(10);
    http.set_write_timeout(10);

    Route("POST", "/v1/players/anonymous", &ServicesApi::SignInAnonymously, false);
    Route("POST", "/v1/players/signup", &ServicesApi::SignUp, true);
    Route("POST", "/v1/players/signin", &ServicesApi::SignIn, true);
    Route("POST", "/v1/sessions/refresh", &ServicesApi::Refresh, true);
    Route("POST", "/v1/sessions/signout", &ServicesApi::SignOut, false);
    Route("GET", "/v1/me", &ServicesApi::ReadProfile, false);
    Route("PUT", "/v1/me/display-name", &ServicesApi::SetDisplayName, true);
    Route("PUT", "/v1/me/entries", &ServicesApi::SaveEntries, true);
    Route("GET", "/v1/me/entries", &ServicesApi::LoadAllEntries, false);
    Route("POST", "/v1/me/entries/query", &ServicesApi::LoadEntries, true);
    Route("POST", R"(/v1/leaderboards/([A-Za-z0-9_-]{1,64})/scores)", &ServicesApi::SubmitScore, true);
    Route("GET", R"(/v1/leaderboards/([A-Za-z0-9_-]{1,64})/scores)", &ServicesApi::TopScores, false);

    // Errors raised by the HTTP layer itself (unknown route, oversized body) get the same shape.
    http.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& response) {
      // A body already present was written by Route, for example a 404 from an ApiError with its
      // own kind; replacing it would lose that message.
      if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
      switch (response.status) {
        case 404: WriteError(response, 404, "not_found", "No such route"); break;
        case 413: WriteError(response, 413, "too_large", "Request too large"); break;
        case 405: WriteError(response, 405, "bad_request", "Method not allowed"); break;
        default:
          WriteError(response, response.status, response.status >= 500 ? "server" : "bad_request", "Request refused");
      }
      return httplib::Server::HandlerResponse::Handled;
    }));
    http.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
      WriteError(response, 500, "server", "Internal server error");
    });
    if (options.requestLog) {
      http.set_logger([log = options.requestLog](const httplib::Request& request, const httplib::Response& response) {
        log(request.method + " " + LoggablePath(request.path) + " " + std::to_string(response.status));
      });
    }
  }

  ServicesOptions options;
  Database db;
  ServicesApi api;
  WideBacklogServer http;
  std::thread serving;
  std::atomic<bool> finished{false};
  int port = 0;
};

ServicesServer::ServicesServer(ServicesOptions options) : parts(std::make_unique<Parts>(std::move(options))) {
  parts->Configure();
}

ServicesServer::~ServicesServer() { Stop(); }

int ServicesServer::Start(const std::string& host, int port) {
  // joinable stays true even after the accept loop has ended by itself, so a new Start needs a
  // Stop first.
  if (parts->serving.joinable()) throw std::runtime_error("the services server is already running");
  int bound = port == 0 ? parts->http.bind_to_any_port(host) : (parts->http.bind_to_port(host, port) ? port : -1);
  if (bound <= 0) throw std::runtime_error("cannot bind " + host + ":" + std::to_string(port));
  parts->port = bound;
  parts->http.WidenBacklog();
  // Cleared before the thread exists: a value left true by an earlier run would let Stop skip its
  // wait and call stop() too early, and join would then hang.
  parts->finished = false;
  parts->serving = std::thread([this] {
    parts->http.listen_after_bind();
    // Set once the loop returns, even if it failed at once, so that Stop does not wait forever for
    // a server that never got running.
    parts->finished = true;
  });
  return bound;
}

void ServicesServer::Stop() {
  if (!parts->serving.joinable()) return;
  // stop() only acts on a server that has entered its accept loop, so wait for that first.
  while (!parts->http.is_running() && !parts->finished) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  parts->http.stop();
  parts->serving.join();
}

int ServicesServer::Port() const { return parts->port; }

}  // namespace redline
