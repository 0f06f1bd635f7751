/*
 * Imitates a transport in memory. Start either answers from canned_ or parks the transfer in
 * pending_, Answer moves a parked one to answered_, and Poll hands over and empties answered_.
 * Results therefore surface only through Poll, even for canned URLs, and the size limit applies on
 * both routes.
 */
#include "media/FakeHttpTransport.h"

#include <algorithm>

namespace redline {

void FakeHttpTransport::Start(const HttpTransfer& transfer) {
  requested_.push_back(transfer.url);
  if (auto it = canned_.find(transfer.url); it != canned_.end()) {
    // Works on a copy, so the canned response can serve the same URL again with another id and
    // limit.
    TransportResult r = it->second;
    r.id = transfer.id;
    // A body of exactly maxBytes passes: with a limit of 10, 10 bytes arrive and 11 become an
    // error without a body. The status is left as given.
    if (r.error.empty() && r.body.size() > transfer.limits.maxBytes) {
      r.body.clear();
      r.error = "Download exceeds the size limit of " + std::to_string(transfer.limits.maxBytes) + " bytes";
    }
    answered_.push_back(std::move(r));
    return;
  }
  pending_.push_back(transfer);
}

void FakeHttpTransport::Cancel(std::uint64_t id) {
  // Counts a cancel only if it removed something, so unknown ids and results already polled leave
  // the counter alone. An answer not yet polled is withdrawn too.
  const auto before = pending_.size() + answered_.size();
  std::erase_if(pending_, [&](const HttpTransfer& t) { return t.id == id; });
  std::erase_if(answered_, [&](const TransportResult& r) { return r.id == id; });
  if (pending_.size() + answered_.size() != before) ++cancelled_;
}

std::vector<TransportResult> FakeHttpTransport::Poll() {
  std::vector<TransportResult> out = std::move(answered_);
  answered_.clear();
  return out;
}

bool FakeHttpTransport::Answer(const std::string& url, TransportResult result) {
  auto it = std::find_if(pending_.begin(), pending_.end(), [&](const HttpTransfer& t) { return url.empty() || t.url == url; });
  if (it == pending_.end()) return false;
  result.id = it->id;
  if (result.error.empty() && result.body.size() > it->limits.maxBytes) {
    result.body.clear();
    result.error = "Download exceeds the size limit of " + std::to_string(it->limits.maxBytes) + " bytes";
  }
  pending_.erase(it);
  answered_.push_back(std::move(result));
  return true;
}

bool FakeHttpTransport::Respond(const std::string& url, long status, std::string body) {
  // The id 0 is filled in by Answer from the transfer it matches.
  return Answer(url, TransportResult{0, status, std::move(body), {}});
}

bool FakeHttpTransport::Fail(const std::string& url, std::string error) {
  return Answer(url, TransportResult{0, 0, {}, std::move(error)});
}

void FakeHttpTransport::Serve(const std::string& url, long status, std::string body) {
  // Replaces an earlier canned response for the URL; transfers already pending keep waiting.
  canned_[url] = TransportResult{0, status, std::move(body), {}};
}

}  // namespace redline
