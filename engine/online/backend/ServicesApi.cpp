/*
 * Implements the JSON routes for accounts, sessions, saved entries and leaderboards. A route
 * checks its input, works through the stores and returns the answer's JSON; failures leave as a
 * thrown ApiError, and a sign-in that has to wait leaves as RetryLater. Routes that act for a
 * player first turn the bearer token into a player id with RequirePlayer, while those that open a
 * session end in SessionAnswer. Creating accounts draws on per-address quotas, and password checks
 * run between the limiter's Begin and End. All times come from options.clock.
 */
#include "online/backend/ServicesApi.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "online/backend/ApiError.h"
#include "online/backend/CredentialRules.h"
#include "online/backend/RetryLater.h"
#include "online/backend/SecureToken.h"
#include "online/backend/ValueText.h"

namespace redline {

namespace {

using nlohmann::json;

// Returns a reference into `body`, so the result is valid only as long as the request is. A
// missing field and one of another type get the same error.
const std::string& RequireString(const json& body, const char* field) {
  auto found = body.find(field);
  if (found == body.end() || !found->is_string()) throw ApiError::BadRequest(std::string(field) + " must be a string");
  return found->get_ref<const std::string&>();
}

std::int64_t Milliseconds(std::chrono::seconds span) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(span).count();
}

// A typed value of a save request turned into its stored text form.
EntryStore::Entry ToEntry(const std::string& key, const json& item, std::size_t maxValueBytes) {
  if (!item.is_object()) throw ApiError::BadRequest("each entry must be an object with type and value");
  auto type = item.find("type");
  auto value = item.find("value");
  if (type == item.end() || !type->is_string() || value == item.end()) {
    throw ApiError::BadRequest("each entry must be an object with type and value");
  }
  const auto& name = type->get_ref<const std::string&>();
  if (name == "int") {
    // Has to come before the signed read: 9223372036854775808 is one above the int64 maximum and
    // would otherwise turn into a negative number.
    if (value->is_number_unsigned() && value->get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max()) {
      throw ApiError::BadRequest("int value out of range");
    }
    // Tests the JSON type, not the value, so 5 is accepted and 5.0 is not.
    if (!value->is_number_integer()) throw ApiError::BadRequest("int value must be an integer");
    return {key, name, ValueText::FromInt(value->get<std::int64_t>())};
  }
  if (name == "float") {
    if (!value->is_number()) throw ApiError::BadRequest("float value must be a number");
    // The range is checked after narrowing, since that is the form stored: 1e39 is a finite double
    // but becomes infinity as a float and is refused.
    auto single = static_cast<float>(value->get<double>());
    if (!std::isfinite(single)) throw ApiError::BadRequest("float value out of range");
    return {key, name, ValueText::FromFloat(single)};
  }
  if (name == "text") {
    if (!value->is_string()) throw ApiError::BadRequest("text value must be a string");
    const auto& text = value->get_ref<const std::string&>();
    // Counts bytes, not characters, so text outside ASCII reaches the limit with fewer characters.
    if (text.size() > maxValueBytes) throw ApiError(413, "too_large", "value too large");
    return {key, name, text};
  }
  throw ApiError::BadRequest("type must be int, float or text");
}

// Values go out in their stored text form, numbers too. Starting from json::object() makes an
// empty result {} instead of null.
json EntriesAnswer(const std::map<std::string, std::string>& found) {
  json map = json::object();
  for (const auto& [key, text] : found) map[key] = text;
  return json{{"entries", map}};
}

}  // namespace

// Sign-ups and anonymous accounts are counted in separate quotas with their own limits, so using
// up one leaves the other untouched; they share only the window and table size settings.
ServicesApi::ServicesApi(const ServicesOptions& options, Database& db)
    : options(options),
      players(db),
      sessions(db, Milliseconds(options.accessLifetime), Milliseconds(options.refreshLifetime),
               options.limits.sessionsPerPlayer),
      entries(db, options.limits.entriesPerPlayer),
      scores(db),
      hasher(options.passwordCost, options.hashWorkers, options.hashQueueLimit),
      limiter(options.signIn),
      signUps(options.creation.signUpsPerAddress, options.creation.window, options.creation.tableEntries),
      anonymous(options.creation.anonymousPerAddress, options.creation.window, options.creation.tableEntries) {}

// Take returns a value only when the address has to wait, and that value becomes the retry time of
// the error. What was taken is not given back if the route fails later.
void ServicesApi::TakeCreation(AddressQuota& quota, const std::string& address) {
  if (auto retryAfter = quota.Take(address, options.clock())) {
    throw ApiError::RateLimited("Too many new accounts from this address; try again later", *retryAfter);
  }
}

std::int64_t ServicesApi::NowMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(options.clock().time_since_epoch()).count();
}

// The token's form is checked first, so malformed text never reaches the session store. A missing,
// malformed or unknown token gives the same error. On return `request.bearer` is known to be set,
// which SignUp and SignOut rely on.
std::string ServicesApi::RequirePlayer(const ApiRequest& request) {
  if (!request.bearer || !SecureToken::LooksLikeToken(*request.bearer)) throw ApiError::Unauthorized();
  auto player = sessions.PlayerFor(*request.bearer, NowMs());
  if (!player) throw ApiError::Unauthorized();
  return *player;
}

// The lifetimes are sent in the unit the options use, not in the milliseconds given to the session
// store.
json ServicesApi::SessionAnswer(const SessionStore::Issued& issued) const {
  return json{{"player_id", issued.playerId},
              {"access_token", issued.accessToken},
              {"refresh_token", issued.refreshToken},
              {"access_expires_in", options.accessLifetime.count()},
              {"refresh_expires_in", options.refreshLifetime.count()}};
}

// Returns a reference into `options.leaderboards`, and throws a 404 for an unknown id, so callers
// need no check of their own.
const ServicesOptions::Leaderboard& ServicesApi::Board(const std::string& id) const {
  for (const auto& board : options.leaderboards) {
    if (board.id == id) return board;
  }
  throw ApiError(404, "not_found", "no such leaderboard");
}

json ServicesApi::SignInAnonymously(const ApiRequest& request) {
  // Charged before the player is created, so a refused address leaves no row behind.
  TakeCreation(anonymous, request.address);
  std::string player = players.CreateAnonymous(NowMs());
  return SessionAnswer(sessions.Issue(player, NowMs()));
}

json ServicesApi::SignUp(const ApiRequest& request) {
  const auto& name = RequireString(request.body, "user_name");
  const auto& password = RequireString(request.body, "password");
  // A current session, if sent, must be valid: its anonymous player is the one that gets named.
  std::optional<std::string> current;
  // An invalid token ends the sign-up here; going on without it would create a new player and
  // leave the anonymous one's data behind.
  if (request.bearer) current = RequirePlayer(request);
  if (!CredentialRules::IsValidUserName(name)) {
    throw ApiError(422, "invalid_username", "Username must be 3-20 characters of letters, digits, . _ @ or -");
  }
  if (auto problem = CredentialRules::PasswordProblem(password)) throw ApiError(422, "invalid_password", *problem);
  // Taken before the name is looked up, so a probe for a taken name costs the same as a sign-up.
  TakeCreation(signUps, request.address);
  const ApiError taken(409, "name_taken", "That username is already taken");
  // Saves the costly hash when the name is already taken. It does not reserve the name: another
  // sign-up can claim it while this one hashes, so the store's own answer is checked again below.
  if (players.NameExists(name)) throw taken;

  std::string hash = hasher.Hash(password);
  std::string player;
  if (current) {
    switch (players.AttachCredentials(*current, name, hash)) {
      case PlayerStore::AttachResult::Attached:
        player = *current;
        sessions.Revoke(*request.bearer);  // the anonymous tokens give way to the named session
        break;
      case PlayerStore::AttachResult::NameTaken:
        throw taken;
      // The session's player already has credentials, so `player` stays empty and a separate new
      // player is created below. The old session is not revoked in that case.
      case PlayerStore::AttachResult::AlreadyNamed:
        break;
    }
  }
  if (player.empty()) {
    auto created = players.CreateWithCredentials(name, hash, NowMs());
    if (!created) throw taken;
    player = *created;
  }
  json answer = SessionAnswer(sessions.Issue(player, NowMs()));
  // True only when the anonymous player was the one named. With an AlreadyNamed session `current`
  // is set but differs from the new player, so this is false.
  answer["attached"] = current.has_value() && player == *current;
  return answer;
}

json ServicesApi::SignIn(const ApiRequest& request) {
  const auto& name = RequireString(request.body, "user_name");
  const auto& password = RequireString(request.body, "password");
  // `request.waited` tells the limiter about the earlier wait when a parked request is run again.
  auto decision = limiter.Begin(name, request.address, options.clock(), request.waited);
  if (decision.kind == SignInLimiter::Decision::Kind::Refused) {
    throw ApiError::RateLimited("Too many failed sign-ins; try again later", decision.retryAfter);
  }
  // Leaves before any lookup or hash and without calling End, as the refusal above does. Only
  // attempts that pass this line are closed with End.
  if (decision.kind == SignInLimiter::Decision::Kind::Wait) throw RetryLater{decision.wait};
  std::optional<PlayerStore::Credentials> found;
  bool match = false;
  try {
    // A name that breaks the rules skips the lookup but still takes the VerifyNothing path, so it
    // is answered like an unknown user.
    if (CredentialRules::IsValidUserName(name)) found = players.FindCredentials(name);
    if (password.size() > 128) {
      match = false;  // no real password is this long; skip the hash
    } else if (found) {
      match = hasher.Verify(found->passwordHash, password);
    } else {
      hasher.VerifyNothing(password);
    }
  } catch (...) {
    // A failure of the database or the hasher, such as a full queue, says nothing about the
    // password. Unjudged closes the attempt without reporting it as right or wrong.
    limiter.End(name, request.address, SignInLimiter::Outcome::Unjudged, options.clock());
    throw;
  }
  // Reported before the throw below, so a wrong password is counted. Unknown names and over-long
  // passwords count as Failed as well.
  limiter.End(name, request.address, match ? SignInLimiter::Outcome::Succeeded : SignInLimiter::Outcome::Failed,
              options.clock());
  if (!match) throw ApiError::WrongCredentials();
  // `found` is set here, because `match` can become true only in the branch that verified its
  // hash.
  return SessionAnswer(sessions.Issue(found->playerId, NowMs()));
}

// Needs no bearer token: the refresh token in the body is the proof, so a client whose access
// token has expired can still call this.
json ServicesApi::Refresh(const ApiRequest& request) {
  const auto& token = RequireString(request.body, "refresh_token");
  if (!SecureToken::LooksLikeToken(token)) throw ApiError::Unauthorized();
  auto issued = sessions.Refresh(token, NowMs());
  if (!issued) throw ApiError::Unauthorized();
  return SessionAnswer(*issued);
}

json ServicesApi::SignOut(const ApiRequest& request) {
  // The returned id is not needed. The call is there to reject a dead session and to ensure that
  // the bearer dereferenced next exists.
  RequirePlayer(request);
  sessions.Revoke(*request.bearer);
  return json::object();
}

json ServicesApi::ReadProfile(const ApiRequest& request) {
  std::string player = RequirePlayer(request);
  auto profile = players.Read(player);
  // An anonymous player has no user name and gets an explicit null, so the field is present in
  // either case.
  return json{{"player_id", player},
              {"user_name", profile.userName ? json(*profile.userName) : json(nullptr)},
              {"display_name", profile.displayName}};
}

json ServicesApi::SetDisplayName(const ApiRequest& request) {
  std::string player = RequirePlayer(request);
  const auto& name = RequireString(request.body, "display_name");
  if (!CredentialRules::IsValidDisplayName(name, options.limits.displayNameCodePoints)) {
    throw ApiError(422, "invalid_display_name", "Display name must be printable text of at most " +
                                                    std::to_string(options.limits.displayNameCodePoints) + " characters");
  }
  players.SetDisplayName(player, name);
  // Answers with the name read back from the store, not the one sent.
  return json{{"display_name", players.Read(player).displayName}};
}

json ServicesApi::SaveEntries(const ApiRequest& request) {
  std::string player = RequirePlayer(request);
  auto map = request.body.find("entries");
  if (map == request.body.end() || !map->is_object()) throw ApiError::BadRequest("entries must be an object");
  // Compared before any entry is converted, so an oversized save costs little.
  if (map->size() > options.limits.entriesPerSave) throw ApiError(413, "too_large", "too many entries in one save");
  std::vector<EntryStore::Entry> batch;
  batch.reserve(map->size());
  // The whole batch is converted before Save is called, so one bad key or value rejects the
  // request with nothing written.
  for (const auto& [key, item] : map->items()) {
    if (!CredentialRules::IsValidKey(key)) throw ApiError::BadRequest("keys must be 1-255 of A-Z a-z 0-9 _ -");
    batch.push_back(ToEntry(key, item, options.limits.valueBytes));
  }
  // A different limit from the one above: that one bounds a single request, this one what the
  // player has stored in total.
  if (!entries.Save(player, batch)) throw ApiError(413, "too_large", "too many entries stored for this player");
  return json{{"saved", batch.size()}};
}

json ServicesApi::LoadEntries(const ApiRequest& request) {
  std::string player = RequirePlayer(request);
  auto list = request.body.find("keys");
  if (list == request.body.end() || !list->is_array()) throw ApiError::BadRequest("keys must be an array");
  if (list->size() > options.limits.keysPerLoad) throw ApiError(413, "too_large", "too many keys in one load");
  std::vector<std::string> keys;
  for (const auto& key : *list) {
    if (!key.is_string() || !CredentialRules::IsValidKey(key.get_ref<const std::string&>())) {
      throw ApiError::BadRequest("keys must be 1-255 of A-Z a-z 0-9 _ -");
    }
    // Repeated keys are passed on as they come, but the answer is built from a map and holds each
    // key once.
    keys.push_back(key.get<std::string>());
  }
  return EntriesAnswer(entries.Load(player, keys));
}

json ServicesApi::LoadAllEntries(const ApiRequest& request) {
  return EntriesAnswer(entries.LoadAll(RequirePlayer(request)));
}

json ServicesApi::SubmitScore(const ApiRequest& request) {
  std::string player = RequirePlayer(request);
  const auto& board = Board(request.pathId);
  auto score = request.body.find("score");
  if (score == request.body.end() || !score->is_number()) throw ApiError::BadRequest("score must be a number");
  double value = score->get<double>();
  // The finite test is needed beside the comparison, because NaN < 0 is false and would pass.
  if (!std::isfinite(value) || value < 0) throw ApiError::BadRequest("score must be finite and not negative");
  // Returns the score the store now holds under the board's rule, which may be an earlier one and
  // not the value just sent.
  return json{{"score", scores.Submit(board, player, value, NowMs())}};
}

json ServicesApi::TopScores(const ApiRequest& request) {
  // Called only for its check: any signed-in player may read a board, and the result does not
  // depend on who asks.
  RequirePlayer(request);
  const auto& board = Board(request.pathId);
  int limit = 50;
  if (request.limit) {
    const auto& text = *request.limit;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), limit);
    // The end pointer must reach the end of the text, or "10x" would count as 10. Empty text and
    // numbers too big for an int set `error`.
    if (error != std::errc() || end != text.data() + text.size() || limit < 1 ||
        limit > options.limits.maxLeaderboardLimit) {
      throw ApiError::BadRequest("limit must be 1-" + std::to_string(options.limits.maxLeaderboardLimit));
    }
  }
  json rows = json::array();
  // Rows keep the order Top returns, so a player's rank is the position in the array and is not
  // sent as a field.
  for (const auto& row : scores.Top(board, limit)) {
    rows.push_back(json{{"player_id", row.playerId}, {"display_name", row.displayName}, {"score", row.score}});
  }
  return json{{"entries", rows}};
}

}  // namespace redline
