#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "online/client/HttpRequest.h"
#include "online/client/HttpResult.h"
#include "online/client/ServiceUrl.h"

namespace redline {

// The player-services client's transport: JSON over HTTP(S) with libcurl, every call run on one
// worker thread (curl's multi interface, so calls overlap) and always completed: an answer, a
// refusal, a transport failure or a timeout. Completions are called on the worker thread; the
// caller moves them to its own thread. Certificate checks stay on; plain http is refused except
// to loopback, and redirects are not followed.
class HttpClient {
 public:
  using Completion = std::function<void(HttpResult)>;

  struct Options {
    std::string baseUrl;  // "https://services.example" or "http://127.0.0.1:8080"
    std::chrono::milliseconds timeout{10000};
    std::size_t maxAnswerBytes = 4 << 20;
  };

  explicit HttpClient(Options options);
  // Completes every call still pending with a transport failure, then stops the worker.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // False when the base URL was refused; every call then fails as not initialised.
  bool Usable() const { return url.has_value(); }
  const std::string& RefusalReason() const { return refusal; }

  void Send(HttpRequest request, Completion done);

 private:
  struct Call;
  void Work();
  // The call, now running under curl; or nothing when it has already been completed.
  std::unique_ptr<Call> Start(std::unique_ptr<Call> call);
  static HttpResult Finish(Call& call, int curlCode);

  Options options;
  std::optional<ServiceUrl> url;
  std::string refusal;
  void* multi = nullptr;  // CURLM*
  std::mutex mutex;
  std::deque<std::unique_ptr<Call>> incoming;
  bool stopping = false;
  std::thread worker;
};

}  // namespace redline
