/*
 * Translates between the game's calls and the service's JSON, without I/O or state. Builders fill
 * an HttpRequest through Make, where an empty bearer means that the transport adds no
 * Authorization header. Readers take the body of a successful answer and check the type of each
 * field before using it, so an unexpected answer gives nothing rather than a JSON exception.
 */
#include "online/client/ServicesProtocol.h"

#include <string.h>

namespace redline {

namespace {

using nlohmann::json;

HttpRequest Make(std::string method, std::string path, std::optional<json> body, std::string bearer,
                 bool sensitive = false) {
  HttpRequest request;
  request.method = std::move(method);
  request.path = std::move(path);
  if (body) request.body = body->dump();
  request.bearer = std::move(bearer);
  request.sensitive = sensitive;
  return request;
}

// Board ids come from scene data: anything outside the unreserved URL characters is escaped.
std::string PathPart(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    // Unsigned, because a negative char would index hex below zero. The id "a/b é" in UTF-8
    // becomes "a%2Fb%20%C3%A9", so its slash stays inside one path segment.
    auto byte = static_cast<unsigned char>(c);
    bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
                 c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      out += c;
    } else {
      out += '%';
      out += hex[byte >> 4];
      out += hex[byte & 15];
    }
  }
  return out;
}

// A JSON text holding a secret, with the temporary tree wiped once dumped.
HttpRequest Credentials(const std::string& path, const std::string& userName, const std::string& password,
                        const std::string& bearer) {
  json body{{"user_name", userName}, {"password", password}};
  HttpRequest request = Make("POST", path, body, bearer, true);
  auto& copy = body["password"].get_ref<std::string&>();
  explicit_bzero(copy.data(), copy.size());
  return request;
}

// Points into the answer itself, so the result is valid only while that JSON lives unchanged; null
// means absent or not a string.
const std::string* Text(const json& object, const char* field) {
  auto found = object.find(field);
  return found != object.end() && found->is_string() ? &found->get_ref<const std::string&>() : nullptr;
}

}  // namespace

HttpRequest ServicesProtocol::SignInAnonymously() { return Make("POST", "/v1/players/anonymous", json::object(), ""); }

// With an anonymous player's bearer, the service can give the credentials to that player, which
// ReadSession reports as attached.
HttpRequest ServicesProtocol::SignUp(const std::string& userName, const std::string& password, const std::string& bearer) {
  return Credentials("/v1/players/signup", userName, password, bearer);
}

HttpRequest ServicesProtocol::SignIn(const std::string& userName, const std::string& password) {
  return Credentials("/v1/players/signin", userName, password, "");
}

HttpRequest ServicesProtocol::Refresh(const std::string& refreshToken) {
  // Sent without a bearer: the refresh token in the body stands for the session and makes the body
  // sensitive.
  return Make("POST", "/v1/sessions/refresh", json{{"refresh_token", refreshToken}}, "", true);
}

HttpRequest ServicesProtocol::SignOut(const std::string& bearer) {
  return Make("POST", "/v1/sessions/signout", json::object(), bearer);
}

HttpRequest ServicesProtocol::SetDisplayName(const std::string& bearer, const std::string& displayName) {
  return Make("PUT", "/v1/me/display-name", json{{"display_name", displayName}}, bearer);
}

HttpRequest ServicesProtocol::SaveEntries(const std::string& bearer, const std::map<std::string, Value>& entries) {
  json map = json::object();
  // Each value passes exactly one of the three tests. The type tag keeps an int apart from a float
  // of equal value: int 5 goes out as {"type":"int","value":5}.
  for (const auto& [key, value] : entries) {
    if (auto* i = std::get_if<std::int32_t>(&value)) map[key] = {{"type", "int"}, {"value", *i}};
    // Widening to double is exact: 0.1f is written as 0.10000000149011612, which narrows back to
    // the same float.
    if (auto* f = std::get_if<float>(&value)) map[key] = {{"type", "float"}, {"value", static_cast<double>(*f)}};
    if (auto* t = std::get_if<std::string>(&value)) map[key] = {{"type", "text"}, {"value", *t}};
  }
  return Make("PUT", "/v1/me/entries", json{{"entries", map}}, bearer);
}

HttpRequest ServicesProtocol::LoadEntries(const std::string& bearer, const std::vector<std::string>& keys) {
  // A POST although it only reads, because the key list travels in the body and HttpClient sends
  // no body with GET.
  return Make("POST", "/v1/me/entries/query", json{{"keys", keys}}, bearer);
}

HttpRequest ServicesProtocol::LoadAllEntries(const std::string& bearer) {
  return Make("GET", "/v1/me/entries", std::nullopt, bearer);
}

HttpRequest ServicesProtocol::SubmitScore(const std::string& bearer, const std::string& boardId, double score) {
  return Make("POST", "/v1/leaderboards/" + PathPart(boardId) + "/scores", json{{"score", score}}, bearer);
}

HttpRequest ServicesProtocol::TopScores(const std::string& bearer, const std::string& boardId, int limit) {
  // Board "daily 1" with limit 10 gives /v1/leaderboards/daily%201/scores?limit=10.
  return Make("GET", "/v1/leaderboards/" + PathPart(boardId) + "/scores?limit=" + std::to_string(limit), std::nullopt,
              bearer);
}

std::optional<ServicesProtocol::Session> ServicesProtocol::ReadSession(const json& answer) {
  if (!answer.is_object()) return std::nullopt;
  auto* player = Text(answer, "player_id");
  auto* access = Text(answer, "access_token");
  auto* refresh = Text(answer, "refresh_token");
  // These three must be present and non-empty; the remaining fields are optional and fall back to
  // 0 and false.
  if (!player || !access || !refresh || player->empty() || access->empty() || refresh->empty()) return std::nullopt;
  Session session{*player, *access, *refresh, 0, false};
  auto expires = answer.find("access_expires_in");
  if (expires != answer.end() && expires->is_number_integer()) session.accessExpiresInSeconds = expires->get<std::int64_t>();
  auto attached = answer.find("attached");
  session.attached = attached != answer.end() && attached->is_boolean() && attached->get<bool>();
  return session;
}

std::optional<std::map<std::string, std::string>> ServicesProtocol::ReadEntries(const json& answer) {
  if (!answer.is_object()) return std::nullopt;
  auto entries = answer.find("entries");
  if (entries == answer.end() || !entries->is_object()) return std::nullopt;
  std::map<std::string, std::string> texts;
  for (const auto& [key, value] : entries->items()) {
    // One value that is not text refuses the whole answer, so a partial load is not taken for a
    // complete one. An empty object gives an empty map, not nothing.
    if (!value.is_string()) return std::nullopt;
    texts[key] = value.get<std::string>();
  }
  return texts;
}

std::optional<std::vector<ServicesProtocol::ScoreEntry>> ServicesProtocol::ReadScores(const json& answer) {
  if (!answer.is_object()) return std::nullopt;
  auto entries = answer.find("entries");
  if (entries == answer.end() || !entries->is_array()) return std::nullopt;
  std::vector<ScoreEntry> rows;
  // Rows keep the answer's order. One without a player or a numeric score refuses the whole list,
  // while a missing name just becomes empty.
  for (const auto& row : *entries) {
    if (!row.is_object()) return std::nullopt;
    auto* player = Text(row, "player_id");
    auto score = row.find("score");
    if (!player || score == row.end() || !score->is_number()) return std::nullopt;
    auto* name = Text(row, "display_name");
    rows.push_back(ScoreEntry{*player, name ? *name : std::string(), score->get<double>()});
  }
  return rows;
}

std::optional<std::string> ServicesProtocol::ReadDisplayName(const json& answer) {
  if (!answer.is_object()) return std::nullopt;
  auto* name = Text(answer, "display_name");
  // An empty name is still returned, as an empty string.
  return name ? std::optional<std::string>(*name) : std::nullopt;
}

}  // namespace redline
