/*
 * Turns HTTP requests into ServicesApi calls on worker threads and sends the answers back. Arrive
 * matches a request to a route on an event thread, Submit queues it on the hashing pool or the
 * general one, and Run decodes it, calls the handler and hands the result or the mapped error to
 * Answer. A handler that throws RetryLater sends its call through Park, which submits it again
 * after the wait. The pools and the delay queue exist from StartWorkers to StopWorkers; code that
 * uses them holds `running` and answers 503 once they are gone.
 */
#include "online/backend/ServicesServer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <shared_mutex>
#include <stdexcept>

#include "online/backend/ApiError.h"
#include "online/backend/Database.h"
#include "online/backend/DelayedJobs.h"
#include "online/backend/HttpServer.h"
#include "online/backend/MediaFiles.h"
#include "online/backend/RetryLater.h"
#include "online/backend/ServicesApi.h"
#include "online/backend/StorageFull.h"
#include "online/backend/WorkerPool.h"

namespace redline {

namespace {

using nlohmann::json;
using Handler = json (ServicesApi::*)(const ApiRequest&);
using Clock = std::chrono::steady_clock;

// Sign-ups and sign-ins wait on a password hash; they get threads of their own so that a burst of
// them never holds up saves.
constexpr unsigned HashRouteWorkers = 16;

HttpServer::Response ErrorResponse(int status, const std::string& kind, const std::string& message) {
  return {status, json{{"error", {{"kind", kind}, {"message", message}}}}.dump(), {}};
}

// The database file is created owner-only; SQLite gives its WAL and shared-memory files the
// same permissions.
std::filesystem::path PrepareDataDir(const std::filesystem::path& dir) {
  if (dir.empty()) throw std::runtime_error("the services need a data directory");
  std::filesystem::create_directories(dir);
  auto file = dir / "services.sqlite3";
  // Without O_EXCL an existing file is accepted, and the mode applies only on creation, so a
  // restart keeps both contents and permissions. A new empty file is a valid empty database to
  // SQLite.
  int fd = ::open(file.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("cannot create " + file.string());
  ::close(fd);
  return file;
}

// No header gives nullopt and a header of another form gives an empty string, which keeps a
// missing token apart from a bad one. "Bearer abc" gives "abc".
std::optional<std::string> Bearer(const HttpServer::Request& request) {
  auto value = request.Header("authorization");
  if (!value) return std::nullopt;
  const std::string prefix = "Bearer ";
  if (value->rfind(prefix, 0) != 0) return std::string();  // present but unusable: refused as a bad token
  return value->substr(prefix.size());
}

// A request path fit for a log line: printable, bounded, so a crafted URL cannot forge lines.
std::string LoggablePath(const std::string& path) {
  std::string text = path.substr(0, 128);
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
  }
  // Replacing bytes keeps the length, so a shorter text means the path was cut: 130 bytes become
  // 128 and "...".
  return path.size() > text.size() ? text + "..." : text;
}

// The client's address: the peer, or behind a trusted local proxy the address it reports.
std::string ClientAddress(const HttpServer::Request& request, bool trustForwardedFor) {
  auto chain = request.Header("x-forwarded-for");
  if (!trustForwardedFor || !chain) return request.peerAddress;
  // A proxy appends the peer it saw, so the last item is the one the nearest proxy vouches for:
  // "a, b" gives "b". A blank item falls back to the peer address.
  auto comma = chain->rfind(',');
  std::string last = comma == std::string::npos ? *chain : chain->substr(comma + 1);
  auto first = last.find_first_not_of(' ');
  return first == std::string::npos ? request.peerAddress : last.substr(first, 64);
}

struct Route {
  std::string method;
  std::string path;  // a "{id}" in it stands for one path segment of [A-Za-z0-9_-]{1,64}
  Handler handler;
  bool hasBody;
  bool hashes;  // waits on a password hash
};

// Whether `path` fits the route's pattern; the segment standing for {id} goes to `id`.
bool Matches(const std::string& pattern, const std::string& path, std::string& id) {
  auto hole = pattern.find("{id}");
  if (hole == std::string::npos) return pattern == path;
  // For "/v1/leaderboards/{id}/scores" the hole is at 17 and the tail is 7 bytes, so a 27-byte
  // path leaves 3 bytes for the id.
  const std::size_t tail = pattern.size() - hole - 4;
  // The length test must come first: it rejects an empty id and keeps the unsigned subtractions
  // below from wrapping.
  if (path.size() <= hole + tail || path.compare(0, hole, pattern, 0, hole) != 0 ||
      path.compare(path.size() - tail, tail, pattern, hole + 4, tail) != 0) {
    return false;
  }
  std::string segment = path.substr(hole, path.size() - hole - tail);
  if (segment.size() > 64) return false;
  for (char c : segment) {
    // A slash fails here too, so an id cannot span two path segments.
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
  }
  id = std::move(segment);
  return true;
}

// One request from its arrival to its answer.
struct Call {
  HttpServer::Request http;
  HttpServer::Reply reply;
  // Points into Parts::routes, which is filled in the constructor and must not grow later, or this
  // would dangle.
  const Route* route = nullptr;
  ApiRequest request;
  // Set once and kept through every park, so it covers the request's whole stay.
  Clock::time_point arrived = Clock::now();
};

HttpServer::Limits HttpLimits(const ServicesOptions& options) {
  HttpServer::Limits limits;
  limits.requestBytes = options.limits.requestBytes;
  limits.connections = options.connections.total;
  // Behind a trusted proxy every connection comes from the proxy.
  limits.perAddress = options.trustForwardedFor ? 0 : options.connections.perAddress;
  limits.idleSeconds = options.connections.idleSeconds;
  limits.eventThreads = options.connections.eventThreads;
  return limits;
}

}  // namespace

struct ServicesServer::Parts {
  explicit Parts(ServicesOptions given)
      : options(std::move(given)),
        db(PrepareDataDir(options.dataDir), options.limits.databasePages),
        api(options, db),
        http(HttpLimits(options), [this](HttpServer::Request request, HttpServer::Reply reply) { Arrive(std::move(request), std::move(reply)); },
             ErrorResponse(413, "too_large", "Request too large")) {
    // With no media directory `media` stays empty, and Arrive looks up /media/ paths among the
    // routes, which ends in 404.
    if (!options.mediaDir.empty()) media.emplace(options.mediaDir);
    // The flags are hasBody, then hashes: the first makes Run demand a JSON object, the second
    // selects the hashing pool.
    AddRoute("POST", "/v1/players/anonymous", &ServicesApi::SignInAnonymously, false);
    AddRoute("POST", "/v1/players/signup", &ServicesApi::SignUp, true, true);
    AddRoute("POST", "/v1/players/signin", &ServicesApi::SignIn, true, true);
    AddRoute("POST", "/v1/sessions/refresh", &ServicesApi::Refresh, true);
    AddRoute("POST", "/v1/sessions/signout", &ServicesApi::SignOut, false);
    AddRoute("GET", "/v1/me", &ServicesApi::ReadProfile, false);
    AddRoute("PUT", "/v1/me/display-name", &ServicesApi::SetDisplayName, true);
    AddRoute("PUT", "/v1/me/entries", &ServicesApi::SaveEntries, true);
    AddRoute("GET", "/v1/me/entries", &ServicesApi::LoadAllEntries, false);
    AddRoute("POST", "/v1/me/entries/query", &ServicesApi::LoadEntries, true);
    AddRoute("POST", "/v1/leaderboards/{id}/scores", &ServicesApi::SubmitScore, true);
    AddRoute("GET", "/v1/leaderboards/{id}/scores", &ServicesApi::TopScores, false);
  }

  void AddRoute(const char* method, const char* pattern, Handler handler, bool hasBody, bool hashes = false) {
    routes.push_back(Route{method, pattern, handler, hasBody, hashes});
  }

  // On an event thread: only find the route; everything else runs on a worker.
  void Arrive(HttpServer::Request http, HttpServer::Reply reply) {
    auto call = std::make_shared<Call>();
    call->http = std::move(http);
    call->reply = std::move(reply);
    if (media && MediaFiles::Claims(call->http.path)) return SubmitMedia(call);
    // Tells 405 from 404: DELETE on /v1/me is a known path with a wrong method. The search goes on
    // after a method mismatch because PUT and GET share /v1/me/entries.
    bool pathKnown = false;
    for (const auto& route : routes) {
      std::string id;
      if (!Matches(route.path, call->http.path, id)) continue;
      pathKnown = true;
      if (route.method != call->http.method) continue;
      call->route = &route;
      call->request.pathId = std::move(id);
      break;
    }
    if (!call->route) {
      return Answer(*call, pathKnown ? ErrorResponse(405, "bad_request", "Method not allowed")
                                     : ErrorResponse(404, "not_found", "No such route"));
    }
    Submit(call);
  }

  void Submit(const std::shared_ptr<Call>& call) {
    // Shared, so threads can submit side by side while StopWorkers, which locks exclusively,
    // cannot take a pool away in mid-call. The pools are set and cleared together, so testing
    // `fast` covers `hashing` too.
    std::shared_lock lock(running);
    if (!fast) return Answer(*call, ErrorResponse(503, "busy", "The server is stopping"));
    WorkerPool& pool = call->route->hashes ? *hashing : *fast;
    // The job copies the shared pointer, so a refused call is still here to be answered.
    if (!pool.TrySubmit([this, call] { Run(call); })) {
      Answer(*call, ErrorResponse(503, "busy", "The server is busy; try again later"));
    }
  }

  // Files are read on a worker: a track is megabytes, and the event threads serve every socket.
  void SubmitMedia(const std::shared_ptr<Call>& call) {
    std::shared_lock lock(running);
    if (!fast) return Answer(*call, ErrorResponse(503, "busy", "The server is stopping"));
    // Media requests skip Run: no body is parsed and no bearer token is read.
    if (!fast->TrySubmit([this, call] { Answer(*call, media->Serve(call->http.method, call->http.path)); })) {
      Answer(*call, ErrorResponse(503, "busy", "The server is busy; try again later"));
    }
  }

  void Park(const std::shared_ptr<Call>& call, std::chrono::milliseconds wait) {
    std::shared_lock lock(running);
    if (!delayed) return Answer(*call, ErrorResponse(503, "busy", "The server is stopping"));
    // The wait holds no worker. Afterwards the call queues again and its handler runs from the
    // beginning.
    delayed->After(wait, [this, call] { Submit(call); });
  }

  void Run(const std::shared_ptr<Call>& call) {
    ApiRequest& request = call->request;
    try {
      if (call->route->hasBody) {
        // Parsing with exceptions off yields a discarded value, so malformed JSON becomes a bad
        // request instead of reaching the std::exception handler as a 500.
        request.body = json::parse(call->http.body, nullptr, false);
        if (request.body.is_discarded() || !request.body.is_object()) {
          throw ApiError::BadRequest("the body must be a JSON object");
        }
      }
      request.bearer = Bearer(call->http);
      request.address = ClientAddress(call->http, options.trustForwardedFor);
      if (auto limit = call->http.query.find("limit"); limit != call->http.query.end()) request.limit = limit->second;
      // Counted from arrival, so time spent in queues and earlier parks is included. Against a
      // SignInLimiter delay of 500 ms, a wait of 120 ms leaves 380 ms to go.
      request.waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - call->arrived);
      json answer = (api.*(call->route->handler))(request);
      Answer(*call, HttpServer::Response{200, answer.dump(), {}});
    } catch (const RetryLater& later) {
      // Not an answer yet: the client keeps waiting on the open request.
      Park(call, later.wait);
    } catch (const ApiError& error) {
      HttpServer::Response response = ErrorResponse(error.Status(), error.Kind(), error.what());
      if (error.RetryAfter().count() > 0) {
        response.headers.emplace_back("Retry-After", std::to_string(error.RetryAfter().count()));
      }
      Answer(*call, std::move(response));
    } catch (const StorageFull& full) {
      // The client gets fixed text here and in the handler below; the cause goes only to the log.
      Answer(*call, ErrorResponse(507, "storage_full", "server storage full"), full.what());
    } catch (const std::exception& error) {
      Answer(*call, ErrorResponse(500, "server", "Internal server error"), error.what());
    }
  }

  // The cause, when there is one, is the server's own text (SQLite's error), never the client's.
  void Answer(Call& call, HttpServer::Response response, const std::string& cause = {}) {
    // Logged before the reply is sent. The 413 response was handed to `http` at construction and
    // does not pass through here.
    if (options.requestLog) {
      std::string line = call.http.method + " " + LoggablePath(call.http.path) + " " + std::to_string(response.status);
      if (!cause.empty()) line += " (" + cause + ")";
      options.requestLog(line);
    }
    call.reply(std::move(response));
  }

  void StartWorkers() {
    std::unique_lock lock(running);
    // A setting of 0 still gives one worker, since a pool without any would leave requests
    // unanswered.
    fast = std::make_unique<WorkerPool>(std::max(1u, options.connections.requestWorkers), options.connections.total);
    hashing = std::make_unique<WorkerPool>(HashRouteWorkers, options.hashQueueLimit);
    delayed = std::make_unique<DelayedJobs>();
  }

  // Every request taken in is answered before the connections close: queued work runs, and
  // parked sign-ins are answered "busy".
  void StopWorkers() {
    // The pools are moved out under the lock and destroyed after it is released. Draining jobs may
    // call Park or Submit, which lock `running`, so destroying them under the exclusive lock would
    // deadlock. Those calls then find null pointers and answer 503.
    std::unique_ptr<WorkerPool> oldFast, oldHashing;
    std::unique_ptr<DelayedJobs> oldDelayed;
    {
      std::unique_lock lock(running);
      oldFast = std::move(fast);
      oldHashing = std::move(hashing);
      oldDelayed = std::move(delayed);
    }
    oldFast.reset();
    oldHashing.reset();
    oldDelayed.reset();
  }

  // Declaration order matters: `db` and `api` are built from `options`, and `api` keeps a
  // reference to it. `http`, whose callback uses the members above, comes after them and so is
  // destroyed before them.
  ServicesOptions options;
  Database db;
  ServicesApi api;
  std::optional<MediaFiles> media;
  std::vector<Route> routes;
  std::shared_mutex running;  // guards the three below, which exist while the server runs
  std::unique_ptr<WorkerPool> fast;
  std::unique_ptr<WorkerPool> hashing;
  std::unique_ptr<DelayedJobs> delayed;
  HttpServer http;
  // Not guarded by a lock, so calls to Start and Stop must not overlap.
  bool started = false;
  int port = 0;
};

// Opens the database and registers the routes, but no thread pool or socket is started until
// Start.
ServicesServer::ServicesServer(ServicesOptions options) : parts(std::make_unique<Parts>(std::move(options))) {}

ServicesServer::~ServicesServer() { Stop(); }

int ServicesServer::Start(const std::string& host, int port) {
  if (parts->started) throw std::runtime_error("the services server is already running");
  // Workers come first because a request can arrive as soon as the port is bound, and without
  // pools it would get 503. If binding fails they are stopped again, leaving `started` false so
  // that Start can be retried.
  parts->StartWorkers();
  try {
    parts->port = parts->http.Start(host, port);
  } catch (...) {
    parts->StopWorkers();
    throw;
  }
  parts->started = true;
  return parts->port;
}

void ServicesServer::Stop() {
  if (!parts->started) return;
  // Workers stop before the connections, so that drained jobs can still send their replies;
  // requests arriving in between get 503. A second Stop does nothing. The database stays open
  // until Parts is destroyed.
  parts->StopWorkers();
  parts->http.Stop();
  parts->started = false;
}

// 0 before the first successful Start; Stop leaves the last bound port in place.
int ServicesServer::Port() const { return parts->port; }

}  // namespace redline
