/*
 * Carries out HTTP transfers with one libcurl multi handle, driven entirely by Poll. Start sets up
 * an easy handle and its Transfer record, Poll lets libcurl move data and call OnBody and
 * OnProgress on the polling thread, and then turns each ended transfer into a result. The
 * callbacks can only abort, so they leave a flag in the record that tells Poll which error text to
 * give. A record lives in the map until Cancel removes it, both for a caller's cancel and after a
 * normal end.
 */
#include "media/CurlTransport.h"

#include <chrono>
#include <mutex>

#include <curl/curl.h>

namespace redline {

struct CurlTransport::Transfer {
  std::uint64_t id = 0;
  CURL* easy = nullptr;
  std::string body;
  std::size_t maxBytes = 0;
  bool tooLarge = false;
  int stallSeconds = 0;
  bool stalled = false;
  // Starts at -1 so that the first progress call counts as a change even at 0 bytes and restarts
  // the stall clock.
  curl_off_t received = -1;  // header and body bytes seen at the last progress call
  std::chrono::steady_clock::time_point lastByte = std::chrono::steady_clock::now();
  char errorText[CURL_ERROR_SIZE] = {};
};

namespace {

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<CurlTransport::Transfer*>(user);
  const std::size_t n = size * count;
  // Checked before appending, so the body never grows past the limit: with a limit of 100 and 90
  // bytes held, a chunk of 10 is taken and one of 11 ends the transfer.
  if (t->body.size() + n > t->maxBytes) {
    t->tooLarge = true;
    return 0;  // aborts the transfer with a write error
  }
  t->body.append(data, n);
  return n;
}

// libcurl calls this about once a second even while nothing arrives.
int OnProgress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t) {
  auto* t = static_cast<CurlTransport::Transfer*>(user);
  const auto now = std::chrono::steady_clock::now();
  if (downloaded != t->received) {
    t->received = downloaded;
    t->lastByte = now;
    return 0;
  }
  // With a limit of 30 s, a silence of 29 s goes on and one of 30 s aborts.
  if (now - t->lastByte < std::chrono::seconds(t->stallSeconds)) return 0;
  t->stalled = true;
  return 1;  // aborts the transfer
}

std::string TooLargeText(std::size_t limit) {
  return "Download exceeds the size limit of " + std::to_string(limit) + " bytes";
}

}  // namespace

CurlTransport::CurlTransport() {
  // Process-wide library set-up, done once and never undone.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  multi_ = curl_multi_init();
}

CurlTransport::~CurlTransport() {
  // libcurl wants each easy handle taken out of the multi handle before either is cleaned up.
  for (auto& [id, t] : transfers_) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
    curl_easy_cleanup(t->easy);
  }
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void CurlTransport::Start(const HttpTransfer& transfer) {
  auto t = std::make_unique<Transfer>();
  t->id = transfer.id;
  t->maxBytes = transfer.limits.maxBytes;
  t->stallSeconds = transfer.limits.stallSeconds;
  CURL* e = curl_easy_init();
  t->easy = e;
  curl_easy_setopt(e, CURLOPT_URL, transfer.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(transfer.limits.maxRedirects));
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  // libcurl keeps this raw pointer, as it does for the body, error buffer and private data below.
  // Moving the unique_ptr into the map leaves the record at the same address.
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(transfer.limits.connectTimeoutSeconds) * 1000L);
  // Refuses a response whose announced length is over the limit before its body arrives; OnBody
  // catches those that announce none.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.limits.maxBytes));
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  // A cancelled transfer must hang up at once rather than idle in the connection cache.
  curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(e, CURLOPT_USERAGENT, "Redline");
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
    curl_easy_cleanup(e);
    // Reported through the next Poll like other failures, so the caller has a single place where
    // transfers end.
    failedToStart_.push_back({transfer.id, 0, {}, "Cannot start the download"});
    return;
  }
  transfers_[transfer.id] = std::move(t);
}

void CurlTransport::Cancel(std::uint64_t id) {
  auto it = transfers_.find(id);
  if (it == transfers_.end()) return;
  curl_multi_remove_handle(static_cast<CURLM*>(multi_), it->second->easy);
  curl_easy_cleanup(it->second->easy);
  transfers_.erase(it);
}

std::vector<TransportResult> CurlTransport::Poll() {
  std::vector<TransportResult> done = std::move(failedToStart_);
  failedToStart_.clear();
  // Comes after the failed starts are collected, since those have no entry in the map.
  if (transfers_.empty()) return done;
  int running = 0;
  curl_multi_perform(static_cast<CURLM*>(multi_), &running);
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(static_cast<CURLM*>(multi_), &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Transfer* t = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
    TransportResult r;
    r.id = t->id;
    const CURLcode code = msg->data.result;
    // OK means that the exchange completed, not that the server agreed: a 404 also lands here,
    // with its status and body.
    if (code == CURLE_OK) {
      curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.status);
      r.body = std::move(t->body);
    } else if (t->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      r.error = TooLargeText(t->maxBytes);
    } else if (t->stalled) {
      r.error = "Download stalled: nothing received for " + std::to_string(t->stallSeconds) + " s";
    } else {
      r.error = t->errorText[0] ? t->errorText : curl_easy_strerror(code);
    }
    done.push_back(std::move(r));
    // Frees the record t points to, so the result must be complete by now.
    Cancel(t->id);  // the message is read; the handle can go
  }
  return done;
}

}  // namespace redline
