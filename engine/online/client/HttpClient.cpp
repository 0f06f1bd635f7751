/*
 * Runs HTTP calls on one worker thread over a curl multi handle. Send queues a Call and wakes the
 * worker; Work takes the queue, has Start set up an easy handle for each call and drives the
 * transfers until curl reports one done. Finish turns curl's code, the HTTP status and the body
 * into a result, which the completion receives after its Call has been destroyed. The mutex guards
 * incoming and stopping; the easy handles and the map of running calls are touched by the worker
 * alone.
 */
#include "online/client/HttpClient.h"

#include <curl/curl.h>
#include <string.h>

#include <unordered_map>

namespace redline {

namespace {

// Text from the service shown to players and logs: printable, short, never a whole body.
std::string Clean(const nlohmann::json& value) {
  if (!value.is_string()) return "";
  std::string text;
  for (char c : value.get_ref<const std::string&>()) {
    auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass, so UTF-8 letters survive, while line breaks and other control bytes
    // are dropped.
    if (byte >= 0x20 && byte != 0x7F) text += c;
    if (text.size() >= 200) break;
  }
  return text;
}

ServiceFailure Failure(FailureKind kind, std::string message, int status = 0, std::string serviceKind = "") {
  return ServiceFailure{kind, std::move(message), status, std::move(serviceKind)};
}

}  // namespace

// Holds what curl keeps pointers to during a transfer (body, headers, error buffer, write target),
// so it lives behind a unique_ptr and must not move or die until its easy handle has left the
// multi handle.
struct HttpClient::Call {
  HttpRequest request;
  Completion done;
  std::string target;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string answer;
  std::size_t maxAnswerBytes = 0;
  bool answerTooLarge = false;
  char errorText[CURL_ERROR_SIZE] = {};

  ~Call() {
    // The header list holds the bearer token; wipe it and any password body before freeing.
    for (curl_slist* item = headers; item != nullptr; item = item->next) explicit_bzero(item->data, strlen(item->data));
    curl_slist_free_all(headers);
    if (easy) curl_easy_cleanup(easy);
    if (request.body && request.sensitive) explicit_bzero(request.body->data(), request.body->size());
    explicit_bzero(request.bearer.data(), request.bearer.size());
  }

  std::string What() const { return request.method + " " + request.path; }

  static std::size_t Receive(char* data, std::size_t size, std::size_t count, void* self) {
    auto* call = static_cast<Call*>(self);
    std::size_t bytes = size * count;
    // A chunk that would pass the limit is dropped whole: with the default of 4194304 bytes, an
    // answer of exactly that size is kept and one byte more ends the transfer.
    if (call->answer.size() + bytes > call->maxAnswerBytes) {
      call->answerTooLarge = true;
      return 0;  // makes curl stop with a write error
    }
    call->answer.append(data, bytes);
    return bytes;
  }
};

HttpClient::HttpClient(Options given) : options(std::move(given)) {
  // A refused URL leaves url empty, but the worker still starts, so calls complete with
  // NotInitialised instead of waiting forever.
  url = ServiceUrl::Parse(options.baseUrl, &refusal);
  curl_global_init(CURL_GLOBAL_DEFAULT);
  multi = curl_multi_init();
  worker = std::thread([this] { Work(); });
}

HttpClient::~HttpClient() {
  {
    std::lock_guard lock(mutex);
    stopping = true;
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi));
  // The join comes before the multi handle is freed, because the worker uses that handle until it
  // ends.
  worker.join();
  curl_multi_cleanup(static_cast<CURLM*>(multi));
  curl_global_cleanup();
}

void HttpClient::Send(HttpRequest request, Completion done) {
  auto call = std::make_unique<Call>();
  call->request = std::move(request);
  call->done = std::move(done);
  {
    std::lock_guard lock(mutex);
    incoming.push_back(std::move(call));
  }
  // Curl remembers a wakeup sent while the worker is not polling and ends its next poll at once,
  // so a call queued in between does not wait out the one-second poll.
  curl_multi_wakeup(static_cast<CURLM*>(multi));
}

std::unique_ptr<HttpClient::Call> HttpClient::Start(std::unique_ptr<Call> call) {
  // Moves the completion out and destroys the call before running it. The failure text is built
  // from the call by then, since arguments are evaluated first.
  auto fail = [&](ServiceFailure failure) -> std::unique_ptr<Call> {
    auto done = std::move(call->done);
    call.reset();
    done(HttpResult::Failure(std::move(failure)));
    return nullptr;
  };
  if (!url) return fail(Failure(FailureKind::NotInitialised, "player services not configured: " + refusal));
  const auto& method = call->request.method;
  if (method != "GET" && method != "POST" && method != "PUT") {
    return fail(Failure(FailureKind::Transport, call->What() + ": unsupported method"));
  }
  if (call->request.path.empty() || call->request.path.front() != '/') {
    return fail(Failure(FailureKind::Transport, call->What() + ": the path must start with /"));
  }
  call->easy = curl_easy_init();
  if (!call->easy) return fail(Failure(FailureKind::Transport, call->What() + ": out of resources"));
  call->target = url->Text() + call->request.path;
  call->maxAnswerBytes = options.maxAnswerBytes;
  CURL* easy = call->easy;
  auto timeout = call->request.timeout.value_or(options.timeout);
  curl_easy_setopt(easy, CURLOPT_URL, call->target.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, call->errorText);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Call::Receive);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, call.get());

  call->headers = curl_slist_append(call->headers, "Accept: application/json");
  // An empty Expect header stops curl from waiting for a 100 Continue before it sends a larger
  // body.
  call->headers = curl_slist_append(call->headers, "Expect:");
  if (!call->request.bearer.empty()) {
    std::string header = "Authorization: Bearer " + call->request.bearer;
    call->headers = curl_slist_append(call->headers, header.c_str());
    explicit_bzero(header.data(), header.size());
  }
  if (method != "GET") {
    // Curl keeps only a pointer to the body, so the text stays in the request for the whole
    // transfer; a POST or PUT given none sends an empty object.
    if (!call->request.body) call->request.body = "{}";
    call->headers = curl_slist_append(call->headers, "Content-Type: application/json");
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, call->request.body->data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(call->request.body->size()));
    // POSTFIELDS has made this a POST; only the method word changes here, and the body is sent the
    // same way.
    if (method == "PUT") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
  }
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, call->headers);
  if (curl_multi_add_handle(static_cast<CURLM*>(multi), easy) != CURLM_OK) {
    return fail(Failure(FailureKind::Transport, call->What() + ": cannot start the request"));
  }
  return call;
}

HttpResult HttpClient::Finish(Call& call, int code) {
  if (code == CURLE_OPERATION_TIMEDOUT) {
    return HttpResult::Failure(Failure(FailureKind::Timeout, call.What() + ": no answer in time"));
  }
  // Checked before the general curl error, because stopping in Receive surfaces as a write error
  // and would otherwise be reported as Transport.
  if (call.answerTooLarge) return HttpResult::Failure(Failure(FailureKind::Server, call.What() + ": answer too large"));
  if (code != CURLE_OK) {
    std::string reason = call.errorText[0] ? call.errorText : curl_easy_strerror(static_cast<CURLcode>(code));
    return HttpResult::Failure(Failure(FailureKind::Transport, call.What() + ": " + reason));
  }
  long status = 0;
  curl_easy_getinfo(call.easy, CURLINFO_RESPONSE_CODE, &status);
  // An empty answer counts as an empty object, so a 204 succeeds. Bad JSON gives a discarded value
  // instead of an exception, which fails a 2xx but merely costs an error answer its message.
  auto body = call.answer.empty() ? nlohmann::json::object() : nlohmann::json::parse(call.answer, nullptr, false);
  explicit_bzero(call.answer.data(), call.answer.size());  // answers carry tokens
  int httpStatus = static_cast<int>(status);
  if (status >= 200 && status < 300) {
    if (body.is_discarded() || !body.is_object()) {
      return HttpResult::Failure(Failure(FailureKind::Server, call.What() + ": malformed answer", httpStatus));
    }
    return HttpResult::Success(std::move(body));
  }
  std::string message, serviceKind;
  if (!body.is_discarded() && body.is_object() && body.contains("error") && body["error"].is_object()) {
    message = Clean(body["error"].value("message", nlohmann::json()));
    serviceKind = Clean(body["error"].value("kind", nlohmann::json()));
  }
  // Each 4xx becomes Authentication, a 404 or 429 included, with the service's own words and no
  // route in front. Other statuses fall through to Server, a 302 among them because redirects are
  // not followed.
  if (status >= 400 && status < 500) {
    if (message.empty()) message = "the service refused the request";
    return HttpResult::Failure(Failure(FailureKind::Authentication, message, httpStatus, serviceKind));
  }
  if (message.empty()) message = "the service failed";
  return HttpResult::Failure(Failure(FailureKind::Server, call.What() + ": " + message, httpStatus, serviceKind));
}

void HttpClient::Work() {
  auto* handle = static_cast<CURLM*>(multi);
  std::unordered_map<CURL*, std::unique_ptr<Call>> active;
  auto complete = [&](std::unique_ptr<Call> call, HttpResult result) {
    // Curl wants an easy handle out of the multi handle before it is cleaned up, which the Call's
    // destructor does.
    if (call->easy) curl_multi_remove_handle(handle, call->easy);
    auto done = std::move(call->done);
    call.reset();
    done(std::move(result));
  };
  auto take = [&](bool& stop) {
    std::deque<std::unique_ptr<Call>> fresh;
    // The queue and the stop flag are read under one lock, released before completions run, so a
    // completion may call Send without deadlock.
    std::lock_guard lock(mutex);
    fresh.swap(incoming);
    stop = stopping;
    return fresh;
  };
  for (;;) {
    bool stop = false;
    for (auto& call : take(stop)) {
      if (stop) {
        complete(std::move(call), HttpResult::Failure(Failure(FailureKind::Transport, "the services client has shut down")));
      } else if (auto running = Start(std::move(call))) {
        CURL* easy = running->easy;
        active.emplace(easy, std::move(running));
      }
    }
    if (stop) break;
    int running = 0;
    curl_multi_perform(handle, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(handle, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      auto found = active.find(message->easy_handle);
      if (found == active.end()) continue;
      auto call = std::move(found->second);
      active.erase(found);
      // Finish comes first: it reads the easy handle, and removing that handle would invalidate
      // the message holding the result code.
      HttpResult result = Finish(*call, message->data.result);
      complete(std::move(call), std::move(result));
    }
    curl_multi_poll(handle, nullptr, 0, 1000, nullptr);
  }
  // Shutting down: every call still open completes, including any that those completions send.
  for (auto& [easy, call] : active) {
    complete(std::move(call), HttpResult::Failure(Failure(FailureKind::Transport, "the services client has shut down")));
  }
  for (bool stop = true;;) {
    auto rest = take(stop);
    if (rest.empty()) break;
    for (auto& call : rest) {
      complete(std::move(call), HttpResult::Failure(Failure(FailureKind::Transport, "the services client has shut down")));
    }
  }
}

}  // namespace redline
