#pragma once

#include <map>
#include <string>
#include <vector>

#include "media/HttpTransport.h"

namespace redline {

// A scripted transport for tests: transfers wait until the test answers them, in any order,
// or answer at once from canned responses by URL.
class FakeHttpTransport : public HttpTransport {
 public:
  void Start(const HttpTransfer& transfer) override;
  void Cancel(std::uint64_t id) override;
  std::vector<TransportResult> Poll() override;

  // Transfers started and not yet answered or cancelled, oldest first.
  const std::vector<HttpTransfer>& Pending() const { return pending_; }
  std::vector<std::string> Requested() const { return requested_; }
  int Cancelled() const { return cancelled_; }

  // Answers the oldest pending transfer of the URL (the oldest of all when empty); false
  // when there is none. The answer is handed over at the next poll.
  bool Respond(const std::string& url, long status, std::string body);
  bool Fail(const std::string& url, std::string error);
  // Future transfers of the URL are answered at once.
  void Serve(const std::string& url, long status, std::string body);

 private:
  bool Answer(const std::string& url, TransportResult result);

  std::vector<HttpTransfer> pending_;
  std::vector<TransportResult> answered_;
  std::map<std::string, TransportResult> canned_;
  std::vector<std::string> requested_;
  int cancelled_ = 0;
};

}  // namespace redline
