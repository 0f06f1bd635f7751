/*
 * Turns the room server's arguments into a checked set of options, or into one error message. A
 * single loop takes flags from left to right, each flag's value being the argument after it, and
 * writes into an options object that already holds the defaults. Limits on one value are tested as
 * it is read, while the limit that ties clients to threads waits until the flags are all in.
 */
#include "RoomsCommandLine.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "net/server/NameRules.h"

namespace redline {
namespace {

// The whole text has to be the number: "5055" passes, while "5055x", an empty text or a leading
// space fail. The target's type sets the range, so 70000 does not fit a 16-bit port and is refused
// too.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

// Defaults and limits are written out by hand here, so a change to them in the header has to be
// repeated in this text.
const char* RoomsCommandLine::Usage() {
  return "usage: redline-rooms [--port P] [--bind HOST] [--regions LIST] [--max-clients N] [--threads T]\n"
         "                     [--stats-interval S]\n"
         "\n"
         "  --port P            UDP port to listen on (default 5055; 0 lets the system choose)\n"
         "  --bind HOST         address to bind (default 0.0.0.0)\n"
         "  --regions LIST      comma-separated region codes served; the first is the default\n"
         "                      (default eu,us,asia,jp,in,au,sa,za)\n"
         "  --max-clients N     connected clients at most (default 4096)\n"
         "  --threads T         threads serving the port, 1 to 16 (default 4); each serves the\n"
         "                      clients the system hands it, 4095 at most\n"
         "  --stats-interval S  print the counters every S seconds (default 0: never)\n"
         "\n"
         "Counters (rooms, players, messages in and out, malformed packets dropped, refused) are\n"
         "printed to standard output on SIGUSR1 and at exit. SIGINT and SIGTERM shut down cleanly.\n";
}

std::optional<RoomsCommandLine> RoomsCommandLine::Parse(const std::vector<std::string>& arguments,
                                                        std::string& error) {
  RoomsCommandLine result;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& flag = arguments[i];
    if (flag == "--help" || flag == "-h") {
      // Help does not end the parsing; a bad argument after it still makes the whole parse fail.
      result.help = true;
      continue;
    }
    static const std::string known[] = {"--port", "--bind", "--regions", "--max-clients", "--threads",
                                        "--stats-interval"};
    if (std::find(std::begin(known), std::end(known), flag) == std::end(known)) {
      error = "unknown argument " + flag;
      return std::nullopt;
    }
    // Flags with no value were dealt with above, so from here a next argument must exist before
    // the index moves onto it.
    if (i + 1 >= arguments.size()) {
      error = flag + " needs a value";
      return std::nullopt;
    }
    const std::string& value = arguments[++i];
    if (flag == "--port") {
      if (!ParseNumber(value, result.port)) {
        error = "bad port " + value;
        return std::nullopt;
      }
    } else if (flag == "--bind") {
      result.bind = value;
    } else if (flag == "--regions") {
      size_t start = 0;
      // For "eu,us" the first pass takes "eu" and moves start to 3, and the second finds no comma,
      // takes "us" and stops. With a trailing comma start equals the size, and <= still gives that
      // empty last code to the check.
      while (start <= value.size()) {
        size_t comma = value.find(',', start);
        std::string code = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!NameRules::IsValidRegionCode(code) || code == "auto") {
          error = "bad region code '" + code + "'";
          return std::nullopt;
        }
        result.regions.push_back(code);
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    } else if (flag == "--max-clients") {
      if (!ParseNumber(value, result.maxClients) || result.maxClients == 0) {
        error = "bad client count " + value;
        return std::nullopt;
      }
    } else if (flag == "--threads") {
      if (!ParseNumber(value, result.threads) || result.threads == 0 || result.threads > MaxThreads) {
        error = "bad thread count " + value;
        return std::nullopt;
      }
    } else {
      if (!ParseNumber(value, result.statsInterval) || result.statsInterval < 0) {
        error = "bad interval " + value;
        return std::nullopt;
      }
    }
  }
  // Done after the loop so the order of the two flags does not matter. At the 4095 clients a
  // thread the usage text gives, --threads 1 alone is refused, because the default of 4096 clients
  // is one too many.
  if (result.maxClients > result.threads * LinksPerThread) {
    error = std::to_string(result.maxClients) + " clients need more than " + std::to_string(result.threads) +
            " threads (" + std::to_string(LinksPerThread) + " clients each)";
    return std::nullopt;
  }
  return result;
}

}  // namespace redline
