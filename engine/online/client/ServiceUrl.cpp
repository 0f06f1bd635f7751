/*
 * Accepts or refuses a base URL before a request uses it. Parse checks the scheme, the authority
 * and the characters, cuts out the host, and lets plain http through only when IsLoopbackHost
 * recognises that host; refusals go through Refuse, which hands back the reason.
 */
#include "online/client/ServiceUrl.h"

#include <arpa/inet.h>

namespace redline {

namespace {

bool IsLoopbackHost(std::string host) {
  if (host == "localhost") return true;
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  in_addr v4{};
  // The top byte decides, so the whole 127 block counts. Names other than localhost are not
  // resolved and count as remote.
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
  return false;
}

std::optional<ServiceUrl> Refuse(std::string* why, const char* reason) {
  if (why) *why = reason;
  return std::nullopt;
}

}  // namespace

std::optional<ServiceUrl> ServiceUrl::Parse(std::string_view text, std::string* why) {
  std::string url(text);
  while (!url.empty() && url.back() == '/') url.pop_back();
  bool secure = url.rfind("https://", 0) == 0;
  bool plain = url.rfind("http://", 0) == 0;
  if (!secure && !plain) return Refuse(why, "the services URL must start with https://");
  std::string rest = url.substr(secure ? 8 : 7);
  std::string authority = rest.substr(0, rest.find('/'));
  if (authority.empty() || authority.find('@') != std::string::npos) {
    return Refuse(why, "the services URL needs a host and no user part");
  }
  for (char c : url) {
    if (static_cast<unsigned char>(c) <= ' ' || c == '?' || c == '#') return Refuse(why, "the services URL is malformed");
  }
  std::string host = authority;
  // An IPv6 literal has colons of its own, so its closing bracket marks the end; otherwise the
  // first colon starts the port, and "localhost:8080" gives "localhost".
  if (host.front() == '[') {
    auto close = host.find(']');
    if (close == std::string::npos) return Refuse(why, "the services URL is malformed");
    host = host.substr(0, close + 1);
  } else {
    host = host.substr(0, host.find(':'));
  }
  ServiceUrl parsed;
  parsed.text = url;
  parsed.loopback = IsLoopbackHost(host);
  if (plain && !parsed.loopback) return Refuse(why, "plain http is only allowed to a loopback address; use https");
  return parsed;
}

}  // namespace redline
