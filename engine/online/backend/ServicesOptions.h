#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace redline {

// Everything the player-services backend can be tuned with. The defaults are the production
// settings; tests lower the password-hash cost and the limits through these fields only.
struct ServicesOptions {
  // Cost of argon2id (crypto_pwhash_str). The default, 2 passes over 19 MiB, is the usual
  // recommended minimum for argon2id: libsodium's "interactive" 64 MiB level is bound by memory
  // bandwidth to about 20 hashes a second on a loaded 15-core machine, far too few for a burst
  // of sign-ins. Tests may pass the libsodium minimums (1 and 8192) to keep hashing fast; never
  // do that in a deployed service. Stored hashes carry their own cost, so changing it later
  // does not lock anyone out.
  struct PasswordCost {
    unsigned long long opsLimit = 2;
    std::size_t memLimit = std::size_t{19} << 20;
  };

  // Failed sign-ins in one window. At either of the first two, further attempts from that address
  // (for that name, or for any) are refused with 429 until the window ends. Per name across
  // addresses nothing is refused: past failuresBeforeDelay, each attempt on the name waits
  // firstDelay, doubled for every further failure, up to maxDelay (kept below the game client's
  // 10 s timeout, so the owner always gets an answer).
  struct SignInLimits {
    int failuresPerNameAndAddress = 5;
    int failuresPerAddress = 30;
    int failuresBeforeDelay = 5;
    std::chrono::milliseconds firstDelay{500};
    std::chrono::milliseconds maxDelay{5000};
    std::chrono::seconds window{15 * 60};
    std::size_t tableEntries = 100000;  // per table (names, addresses, pairs): bounds memory
  };

  // New accounts per client address in one window, counted as they are asked for (a sign-up of a
  // taken name counts too, so probing names costs the same quota); then 429 until it ends.
  struct CreationLimits {
    int signUpsPerAddress = 20;
    int anonymousPerAddress = 60;
    std::chrono::seconds window{15 * 60};
    std::size_t tableEntries = 100000;
  };

  // Connections: no request holds a worker while it is read or while its connection idles, so
  // these bound only sockets and buffers.
  struct ConnectionLimits {
    unsigned total = 4096;        // beyond this, new connections are closed at once
    unsigned perAddress = 512;    // ignored behind a trusted proxy (every peer is the proxy)
    unsigned idleSeconds = 30;    // a connection with no bytes in this long is closed
    unsigned eventThreads = 8;    // threads that read and write sockets
    unsigned requestWorkers = 32;  // threads that run requests other than sign-up and sign-in
  };

  // Sizes and counts that a request may not exceed.
  struct Limits {
    std::size_t requestBytes = 1 << 20;
    std::size_t valueBytes = 64 << 10;
    std::size_t entriesPerSave = 64;
    std::size_t keysPerLoad = 256;
    std::size_t entriesPerPlayer = 1024;
    std::size_t displayNameCodePoints = 64;
    std::size_t sessionsPerPlayer = 16;
    int maxLeaderboardLimit = 100;
    // Largest database in 4 KiB pages (0: as large as the disk allows). Reaching it answers like a
    // full disk.
    std::uint32_t databasePages = 0;
  };

  struct Leaderboard {
    std::string id;
    bool descending = true;  // higher scores rank first
    bool keepBest = true;    // a worse later score leaves the stored one in place
  };

  std::filesystem::path dataDir;  // holds services.sqlite3; created if missing
  // Shipped files served read-only under /media/ (see MediaFiles); empty: no such route.
  std::filesystem::path mediaDir;
  PasswordCost passwordCost;
  unsigned hashWorkers = 0;         // 0: min(hardware threads, 12)
  // Sign-ups and sign-ins waiting for a hash beyond this are refused with 503 at once: about 1.5 s
  // of hashing at the default cost, well inside the game client's timeout.
  std::size_t hashQueueLimit = 512;
  std::chrono::seconds accessLifetime{60 * 60};
  std::chrono::seconds refreshLifetime{30 * 24 * 60 * 60};
  SignInLimits signIn;
  CreationLimits creation;
  ConnectionLimits connections;
  Limits limits;
  std::vector<Leaderboard> leaderboards{{"PlayTimeLeaderboard", true, true}};

  // Behind a TLS terminator every request comes from the terminator's address, which would put
  // all players under one sign-in limit. Set this only when such a proxy is the sole way in: the
  // client address is then the last one in X-Forwarded-For.
  bool trustForwardedFor = false;

  // Wall clock for expiries and rate-limit windows; tests substitute a settable one.
  std::function<std::chrono::system_clock::time_point()> clock = [] { return std::chrono::system_clock::now(); };

  // One line per request (method, path, status, time). Never carries a header, body or query.
  std::function<void(const std::string&)> requestLog;
};

}  // namespace redline
