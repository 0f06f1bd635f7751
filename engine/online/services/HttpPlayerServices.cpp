/*
 * Carries out player-services operations over HTTP and keeps the current session. A call passes
 * AfterInitialise, which holds it until Pump has created the client; calls that need a player go
 * on through SendAuthorised and WithFreshAccess, which renews the access token when due, and Send
 * brings the answer back through the device's task runner. Sign-ins end in FinishSignIn, which
 * adopts the session won. The generation counter changes when a session is won, signed out or
 * found dead; an answer whose request began under another generation is stale and must not alter
 * the current session.
 */
#include "online/services/HttpPlayerServices.h"

#include <string.h>

#include "core/Device.h"
#include "online/services/ServiceError.h"

namespace redline {

namespace {

using Clock = std::chrono::steady_clock;

ServiceFailure Failure(FailureKind kind, std::string message) { return ServiceFailure{kind, std::move(message), 0, ""}; }

ServiceFailure Malformed(const char* what) { return Failure(FailureKind::Server, std::string(what) + ": malformed answer"); }

ServiceFailure InProgress() { return Failure(FailureKind::Authentication, "A sign-in is already in progress"); }

ServiceFailure Cancelled() { return Failure(FailureKind::Authentication, "Signed out before the sign-in ended"); }

// A request holding a password, wiped from memory however it ends.
std::shared_ptr<HttpRequest> Sensitive(HttpRequest request) {
  // The deleter runs when the last lambda holding the pointer goes, so a request that is never
  // sent, for example because initialisation failed, has its body cleared too.
  return std::shared_ptr<HttpRequest>(new HttpRequest(std::move(request)), [](HttpRequest* r) {
    if (r->body) explicit_bzero(r->body->data(), r->body->size());
    delete r;
  });
}

// Compares the shared state behind the two sources, not their contents: after a sign-out a new
// sign-in may occupy the slot, and the late answer of the old one must not empty it.
bool Same(const std::optional<TaskCompletionSource<void>>& pending, const TaskCompletionSource<void>& source) {
  return pending && pending->GetTask().StateForAwait() == source.GetTask().StateForAwait();
}

}  // namespace

HttpPlayerServices::HttpPlayerServices(Device& device, Options given) : options(std::move(given)), runner(device.Tasks()) {
  if (!options.cacheDirectory.empty()) cache.emplace(options.cacheDirectory);
}

HttpPlayerServices::~HttpPlayerServices() = default;

HttpPlayerServices& HttpPlayerServices::Install(Device& device, Options options) {
  return device.AddSystem(std::make_unique<HttpPlayerServices>(device, std::move(options)));
}

const std::string& HttpPlayerServices::PlayerId() const { return session ? session->playerId : noPlayer; }

std::string HttpPlayerServices::CachedPlayerId() const {
  auto cached = cache ? cache->Load() : std::nullopt;
  return cached ? cached->playerId : std::string();
}

// --- initialisation ------------------------------------------------------------------------

Task<void> HttpPlayerServices::Initialise() {
  if (state == InitialisationState::Initialised) return Task<void>::Completed();
  if (state == InitialisationState::Initialising) return initialising->GetTask();
  state = InitialisationState::Initialising;
  // Pump does the work, so the task is still open when this returns, and calls made before then
  // queue in waitingForInitialise.
  initialising.emplace();
  return initialising->GetTask();
}

void HttpPlayerServices::Pump(Device&) {
  if (state == InitialisationState::Initialising) FinishInitialise();
}

void HttpPlayerServices::FinishInitialise() {
  auto made = std::make_unique<HttpClient>(HttpClient::Options{options.baseUrl, options.timeout});
  std::optional<ServiceFailure> failure;
  if (made->Usable()) {
    client = std::move(made);
    state = InitialisationState::Initialised;
  } else {
    failure = Failure(FailureKind::NotInitialised, "player services not configured: " + made->RefusalReason());
    state = InitialisationState::NotInitialised;
  }
  // The source and the queue are moved out, with state already settled, before anything is
  // completed: a callback may call Initialise or another operation, which must see the new state
  // and must not add to the list being walked.
  auto source = std::move(*initialising);
  initialising.reset();
  auto waiting = std::move(waitingForInitialise);
  waitingForInitialise.clear();
  if (failure) {
    source.SetError(ServiceError::From(*failure));
    for (auto& [proceed, fail] : waiting) fail(*failure);
  } else {
    source.SetResult();
    for (auto& [proceed, fail] : waiting) proceed();
  }
}

// Runs proceed or fail, at most one of them and once: immediately when the state is settled,
// otherwise from FinishInitialise. Callers must therefore have their own state in place before
// calling.
void HttpPlayerServices::AfterInitialise(std::function<void()> proceed, Failed fail) {
  switch (state) {
    case InitialisationState::Initialised: proceed(); return;
    case InitialisationState::Initialising: waitingForInitialise.emplace_back(std::move(proceed), std::move(fail)); return;
    case InitialisationState::NotInitialised:
      fail(Failure(FailureKind::NotInitialised, "player services are not initialised"));
      return;
  }
}

// Gives the caller a task at once and hands start a copy of its source; the copies share one
// state, so start, or an answer long after it, completes that task.
template <class T, class Start>
Task<T> HttpPlayerServices::Begin(Start start) {
  TaskCompletionSource<T> source;
  Task<T> task = source.GetTask();
  AfterInitialise([source, start]() mutable { start(source); },
                  [source](const ServiceFailure& failure) mutable { source.SetError(ServiceError::From(failure)); });
  return task;
}

void HttpPlayerServices::Shutdown(Device&) {
  // Calls still open end as transport failures; their answers find this system gone.
  client.reset();
}

// --- transport -----------------------------------------------------------------------------

void HttpPlayerServices::Send(HttpRequest request, Answered answered) {
  if (!client) {
    answered(HttpResult::Failure(Failure(FailureKind::Transport, "the services client has shut down")));
    return;
  }
  // The completion runs on the client's worker thread, so it touches no member and only posts to
  // the runner. Whether this system still exists is checked inside the posted job, just before
  // answered, whose lambdas capture this.
  client->Send(std::move(request), [runner = runner, alive = std::weak_ptr<int>(alive),
                                    answered = std::move(answered)](HttpResult result) {
    auto main = runner.lock();
    if (!main) return;
    main->Post([alive, answered, result = std::move(result)] {
      if (alive.lock()) answered(result);
    });
  });
}

// Calls next with nothing when session holds a token fit to use, or with the reason why not; it
// may do so before returning.
void HttpPlayerServices::WithFreshAccess(Checked next) {
  if (!session) {
    next(Failure(FailureKind::NotSignedIn, "nobody is signed in"));
    return;
  }
  if (Clock::now() < session->refreshAfter) {
    next(std::nullopt);
    return;
  }
  // Queued before the check, so the call that starts the refresh waits in the same list as those
  // that join it: three calls with an overdue token cause one Refresh request and three
  // continuations.
  waitingForRefresh.push_back(std::move(next));
  if (refreshing) return;
  refreshing = true;
  std::uint64_t startedIn = generation;
  Send(ServicesProtocol::Refresh(session->refreshToken), [this, startedIn](const HttpResult& result) {
    refreshing = false;
    auto waiting = std::move(waitingForRefresh);
    waitingForRefresh.clear();
    auto renewed = result.Ok() ? ServicesProtocol::ReadSession(result.Value()) : std::nullopt;
    if (startedIn != generation) {
      // The session changed meanwhile: this one is stale, and so are the calls made for it. They
      // fail rather than go to the new player, whose entries they were never meant for.
      if (renewed) Abandon(*renewed);
      for (auto& next : waiting) next(Failure(FailureKind::NotSignedIn, "the session changed before the call was sent"));
      return;
    }
    std::optional<ServiceFailure> failure;
    if (renewed) {
      Adopt(*renewed);
    } else if (result.Ok()) {
      failure = Malformed("session refresh");
    } else {
      // Only an Authentication failure ends the session; after a timeout, say, the waiting calls
      // fail but the session stays and the next call tries the refresh again.
      failure = result.Error();
      if (failure->kind == FailureKind::Authentication) {
        // The refresh token is dead (expired or revoked): nobody is signed in any more.
        session.reset();
        ++generation;
        if (cache) cache->Clear();
      }
    }
    for (auto& next : waiting) next(failure);
  });
}

// Takes a builder instead of a finished request because the refresh may replace the access token;
// make is called only once the token to use is known.
void HttpPlayerServices::SendAuthorised(std::function<HttpRequest(const std::string&)> make, Answered answered) {
  WithFreshAccess([this, make = std::move(make), answered = std::move(answered)](const std::optional<ServiceFailure>& failure) {
    if (failure) {
      answered(HttpResult::Failure(*failure));
      return;
    }
    Send(make(session->accessToken), answered);
  });
}

// --- sessions ------------------------------------------------------------------------------

void HttpPlayerServices::Adopt(const ServicesProtocol::Session& won) {
  // A zero or negative lifetime counts as 3600 s. The token is renewed early by 60 s, or by half
  // of a lifetime of 120 s or less: 3600 gives a refresh after 3540 s, 100 after 50 s.
  std::int64_t lifetime = won.accessExpiresInSeconds > 0 ? won.accessExpiresInSeconds : 3600;
  std::int64_t margin = lifetime > 120 ? 60 : lifetime / 2;
  session = Session{won.playerId, won.accessToken, won.refreshToken, Clock::now() + std::chrono::seconds(lifetime - margin)};
  if (cache) cache->Save(CachedSession{won.playerId, won.refreshToken});
}

// Deals with a session won for a generation that has passed. After a sign-out that kept the
// credentials, the cache still names this player, so the newer refresh token is stored for a later
// resume. In other cases the session is ended at the service, since nothing here will use it.
void HttpPlayerServices::Abandon(const ServicesProtocol::Session& lost) {
  if (cache && !session) {
    auto cached = cache->Load();
    if (cached && cached->playerId == lost.playerId) {
      cache->Save(CachedSession{lost.playerId, lost.refreshToken});
      return;
    }
  }
  Send(ServicesProtocol::SignOut(lost.accessToken), [](const HttpResult&) {});
}

// Returns nothing on success. The generation moves on here too, so a refresh begun for the
// previous session, such as that of an anonymous player who then signs in by name, is recognised
// as stale when it answers.
std::optional<ServiceFailure> HttpPlayerServices::FinishSignIn(std::uint64_t startedIn, const ServicesProtocol::Session& won) {
  if (startedIn != generation) {
    Abandon(won);
    return Cancelled();
  }
  ++generation;
  Adopt(won);
  return std::nullopt;
}

Task<void> HttpPlayerServices::SignInAnonymously() {
  if (session) return Task<void>::Completed();
  if (anonymousPending) return anonymousPending->GetTask();
  if (namedPending) return Task<void>::FromError(ServiceError::From(InProgress()));
  TaskCompletionSource<void> source;
  // Set before AfterInitialise, which may run through to EndAnonymous at once; EndAnonymous must
  // find the slot filled to clear it, or later named sign-ins would be refused as in progress.
  anonymousPending = source;
  std::uint64_t startedIn = generation;
  AfterInitialise([this, source, startedIn] { ResumeOrCreate(source, startedIn); },
                  [this, source](const ServiceFailure& failure) { EndAnonymous(source, failure); });
  return source.GetTask();
}

void HttpPlayerServices::ResumeOrCreate(const TaskCompletionSource<void>& source, std::uint64_t startedIn) {
  auto cached = cache ? cache->Load() : std::nullopt;
  if (!cached) {
    CreateAnonymous(source, startedIn);
    return;
  }
  Send(ServicesProtocol::Refresh(cached->refreshToken), [this, source, startedIn](const HttpResult& result) {
    if (result.Ok()) {
      auto won = ServicesProtocol::ReadSession(result.Value());
      EndAnonymous(source, won ? FinishSignIn(startedIn, *won) : Malformed("session resume"));
    } else if (result.Error().kind == FailureKind::Authentication && startedIn == generation) {
      // The cached session has run out or was revoked: start over as a new player.
      if (cache) cache->Clear();
      CreateAnonymous(source, startedIn);
    } else {
      // The cache is left as it is, so after a timeout, say, the next attempt can still resume the
      // same player instead of creating another.
      EndAnonymous(source, result.Error());
    }
  });
}

void HttpPlayerServices::CreateAnonymous(const TaskCompletionSource<void>& source, std::uint64_t startedIn) {
  Send(ServicesProtocol::SignInAnonymously(), [this, source, startedIn](const HttpResult& result) {
    if (!result.Ok()) {
      EndAnonymous(source, result.Error());
      return;
    }
    auto won = ServicesProtocol::ReadSession(result.Value());
    EndAnonymous(source, won ? FinishSignIn(startedIn, *won) : Malformed("anonymous sign-in"));
  });
}

void HttpPlayerServices::EndAnonymous(TaskCompletionSource<void> source, const std::optional<ServiceFailure>& failure) {
  // Cleared before the source is completed, so that code run by the completion can start another
  // sign-in.
  if (Same(anonymousPending, source)) anonymousPending.reset();
  if (failure) {
    source.SetError(ServiceError::From(*failure));
  } else {
    source.SetResult();
  }
}

Task<void> HttpPlayerServices::SignUp(const std::string& userName, const std::string& password) {
  return SignInWithName(true, userName, password);
}

Task<void> HttpPlayerServices::SignIn(const std::string& userName, const std::string& password) {
  return SignInWithName(false, userName, password);
}

Task<void> HttpPlayerServices::SignInWithName(bool signUp, const std::string& userName, const std::string& password) {
  if (namedPending || anonymousPending) return Task<void>::FromError(ServiceError::From(InProgress()));
  TaskCompletionSource<void> source;
  namedPending = source;
  // The lambdas below hold this request, not the password. The bearer stays empty until the
  // sign-up is known to have a live token to send.
  auto request = Sensitive(signUp ? ServicesProtocol::SignUp(userName, password, "") : ServicesProtocol::SignIn(userName, password));
  std::uint64_t startedIn = generation;
  auto end = [this, source](const std::optional<ServiceFailure>& failure) mutable {
    if (Same(namedPending, source)) namedPending.reset();
    if (failure) {
      source.SetError(ServiceError::From(*failure));
    } else {
      source.SetResult();
    }
  };
  auto send = [this, request, startedIn, end]() mutable {
    Send(std::move(*request), [this, startedIn, end](const HttpResult& result) mutable {
      if (!result.Ok()) return end(result.Error());
      auto won = ServicesProtocol::ReadSession(result.Value());
      end(won ? FinishSignIn(startedIn, *won) : Malformed("sign-in"));
    });
  };
  AfterInitialise(
      [this, signUp, request, send]() mutable {
        if (!signUp || !session) return send();
        // Sign-up as the anonymous player attaches the credentials to it: it needs a live token.
        WithFreshAccess([this, request, send](const std::optional<ServiceFailure>& failure) mutable {
          if (!failure && session) request->bearer = session->accessToken;
          send();
        });
      },
      [end](const ServiceFailure& failure) mutable { end(failure); });
  return source.GetTask();
}

void HttpPlayerServices::SignOut(bool clearCredentials) {
  // Moves on first, so answers to sign-ins and refreshes still under way count as stale.
  ++generation;
  // The request needs the access token, so this precedes the reset. Without clearCredentials the
  // session stays open at the service and any cached copy is kept, from which the next anonymous
  // sign-in tries to resume.
  if (session && clearCredentials) Send(ServicesProtocol::SignOut(session->accessToken), [](const HttpResult&) {});
  session.reset();
  if (clearCredentials && cache) cache->Clear();
  for (auto* pending : {&anonymousPending, &namedPending}) {
    if (!*pending) continue;
    auto source = std::move(**pending);
    pending->reset();
    source.SetError(ServiceError::From(Cancelled()));
  }
}

// --- profile, cloud entries, leaderboards --------------------------------------------------

Task<std::string> HttpPlayerServices::UpdateDisplayName(const std::string& displayName) {
  return Begin<std::string>([this, displayName](TaskCompletionSource<std::string> source) {
    SendAuthorised([displayName](const std::string& bearer) { return ServicesProtocol::SetDisplayName(bearer, displayName); },
                   [source](const HttpResult& result) mutable {
                     // The task yields the name the service reports, which need not equal the one
                     // sent.
                     auto stored = result.Ok() ? ServicesProtocol::ReadDisplayName(result.Value()) : std::nullopt;
                     if (stored) return source.SetResult(*stored);
                     source.SetError(ServiceError::From(result.Ok() ? Malformed("display name") : result.Error()));
                   });
  });
}

Task<void> HttpPlayerServices::SaveEntries(const CloudEntries& entries) {
  return Begin<void>([this, entries](TaskCompletionSource<void> source) {
    SendAuthorised([entries](const std::string& bearer) { return ServicesProtocol::SaveEntries(bearer, entries); },
                   [source](const HttpResult& result) mutable {
                     if (result.Ok()) return source.SetResult();
                     source.SetError(ServiceError::From(result.Error()));
                   });
  });
}

namespace {

// An accepted answer without readable entries ends in an error, like a failed call; an empty map
// would look like a player with nothing stored.
void AnswerTexts(TaskCompletionSource<CloudTexts>& source, const HttpResult& result) {
  auto texts = result.Ok() ? ServicesProtocol::ReadEntries(result.Value()) : std::nullopt;
  if (texts) return source.SetResult(std::move(*texts));
  source.SetError(ServiceError::From(result.Ok() ? Malformed("cloud load") : result.Error()));
}

}  // namespace

Task<CloudTexts> HttpPlayerServices::LoadEntries(const std::vector<std::string>& keys) {
  return Begin<CloudTexts>([this, keys](TaskCompletionSource<CloudTexts> source) {
    SendAuthorised([keys](const std::string& bearer) { return ServicesProtocol::LoadEntries(bearer, keys); },
                   [source](const HttpResult& result) mutable { AnswerTexts(source, result); });
  });
}

Task<CloudTexts> HttpPlayerServices::LoadAllEntries() {
  return Begin<CloudTexts>([this](TaskCompletionSource<CloudTexts> source) {
    SendAuthorised([](const std::string& bearer) { return ServicesProtocol::LoadAllEntries(bearer); },
                   [source](const HttpResult& result) mutable { AnswerTexts(source, result); });
  });
}

Task<double> HttpPlayerServices::SubmitScore(const std::string& leaderboardId, double score) {
  return Begin<double>([this, leaderboardId, score](TaskCompletionSource<double> source) {
    SendAuthorised(
        [leaderboardId, score](const std::string& bearer) { return ServicesProtocol::SubmitScore(bearer, leaderboardId, score); },
        [source](const HttpResult& result) mutable {
          // contains is false for anything but a JSON object, so an answer such as [] ends as
          // malformed instead of throwing. An integer score is accepted: 1200 gives 1200.0.
          if (result.Ok() && result.Value().contains("score") && result.Value()["score"].is_number()) {
            return source.SetResult(result.Value()["score"].get<double>());
          }
          source.SetError(ServiceError::From(result.Ok() ? Malformed("score submission") : result.Error()));
        });
  });
}

Task<std::vector<LeaderboardEntry>> HttpPlayerServices::TopScores(const std::string& leaderboardId, int limit) {
  return Begin<std::vector<LeaderboardEntry>>([this, leaderboardId, limit](TaskCompletionSource<std::vector<LeaderboardEntry>> source) {
    SendAuthorised(
        [leaderboardId, limit](const std::string& bearer) { return ServicesProtocol::TopScores(bearer, leaderboardId, limit); },
        [source](const HttpResult& result) mutable {
          auto rows = result.Ok() ? ServicesProtocol::ReadScores(result.Value()) : std::nullopt;
          if (!rows) return source.SetError(ServiceError::From(result.Ok() ? Malformed("leaderboard") : result.Error()));
          std::vector<LeaderboardEntry> entries;
          // Rows keep the order of the answer, and limit is not applied again here.
          for (auto& row : *rows) entries.push_back(LeaderboardEntry{row.playerId, row.displayName, row.score});
          source.SetResult(std::move(entries));
        });
  });
}

}  // namespace redline
