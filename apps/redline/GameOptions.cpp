/*
 * Turns the argument list into a GameOptions, or into one error message at the first thing it
 * cannot accept. Each flag is checked by itself as it is read, and combinations are checked once
 * all are in, so the order of flags doesn't matter. Optional fields record whether a flag was
 * given at all, which the port methods and the combination checks depend on.
 */
#include "GameOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "online/client/ServiceUrl.h"

namespace redline {

// The defaults are written out by hand here: 5055 and 5056 must follow kRoomsPort and
// kServicesPort, and the scene, culture and frame time their fields' initial values.
const char* GameOptions::HelpText() {
  return "usage: redline [--headless] [--scene NAME] [--frames N] [--frame-time S]\n"
         "               [--data-dir DIR] [--culture NAME] [--screenshot FILE] [--script FILE] [--seed N]\n"
         "               [--rooms HOST:PORT | --rooms-port P] [--services URL | --services-port P] [--help]\n"
         "  --headless       run without a window\n"
         "  --scene NAME     the first scene (assets/scenes/NAME.json; default Start)\n"
         "  --frames N       run N frames, then exit (default: until the game quits)\n"
         "  --frame-time S   a fixed frame time in seconds (default: measured, 1/60 headless)\n"
         "  --data-dir DIR   where preferences and caches live (default: ~/.local/share/redline)\n"
         "  --culture NAME   the device culture, such as en-US, de-DE, tr-TR (default en-US)\n"
         "  --screenshot F   with --frames N, save the last frame as a PNG file (needs a window)\n"
         "  --script FILE    play an input script into the window, one command a line:\n"
         "                   wait scene NAME | wait tag TAG [N] | wait text TEXT | wait seconds S |\n"
         "                   click X Y (pixels from the bottom left) | click ELEMENT | key NAME |\n"
         "                   shot FILE.png | locate TAG-OR-ELEMENT | quit; with --frames N a script\n"
         "                   not done by then exits 1\n"
         "  --seed N         a fixed seed for the game's random draws (default: from the clock)\n"
         "  --rooms H:P      play on the room server at H:P (default: the game's own, on loopback)\n"
         "  --services URL   use the player-services backend at URL (https, or http to loopback;\n"
         "                   default: the game's own, on loopback)\n"
         "  --rooms-port P   where the game's own room server listens or is found (default 5055;\n"
         "                   0 lets the system choose; with --frames N the default is 0)\n"
         "  --services-port P  likewise for the game's own backend (default 5056)\n"
         "Without --rooms and --services the game starts both servers on 127.0.0.1, or joins\n"
         "those another redline started there; SIGINT and SIGTERM stop it cleanly.\n"
         "  --help           this text\n";
}

// A variable that is set but empty counts as unset. With XDG_DATA_HOME=/data the result is
// /data/redline; without it HOME is tried, and then the current folder.
std::filesystem::path GameOptions::DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "redline";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "redline";
  return std::filesystem::current_path() / "redline-data";
}

std::uint16_t GameOptions::EmbeddedRoomsPort() const {
  // Tests whether the flag was given, not its value, so --rooms-port 0 returns 0 even in a played
  // game. The same goes for frames below: --frames 0 is still a counted run.
  if (roomsPort) return *roomsPort;
  return frames ? 0 : kRoomsPort;
}

std::uint16_t GameOptions::EmbeddedServicesPort() const {
  if (servicesPort) return *servicesPort;
  return frames ? 0 : kServicesPort;
}

namespace {

// The whole text must be digits. "5055x" stops before the end, "-1" and an empty text don't parse
// as unsigned, and 70000 parses but is over 65535; each gives nothing. Zero is let through, for
// the callers to judge.
std::optional<std::uint16_t> ParsePort(const std::string& text) {
  unsigned value = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || p != text.data() + text.size() || value > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

}  // namespace

// A repeated flag overwrites its earlier value. --help doesn't end the parsing, so a bad flag
// after it still fails the whole line.
std::optional<GameOptions> GameOptions::Parse(const std::vector<std::string>& args, std::string& error) {
  GameOptions o;
  o.dataDir = DefaultDataDir();
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i past the value, so that the loop doesn't read it as the next flag. The next argument
    // is taken whatever it looks like, even if it begins with dashes. On false, error is already
    // set and the caller only has to return.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--scene") {
      if (!value(v)) return std::nullopt;
      // The name becomes part of assets/scenes/NAME.json, so slashes and ".." are refused to keep
      // it a plain file name.
      if (v.empty() || v.find('/') != std::string::npos || v.find("..") != std::string::npos) {
        error = "--scene takes a scene name, not a path";
        return std::nullopt;
      }
      o.scene = v;
    } else if (a == "--frames") {
      if (!value(v)) return std::nullopt;
      long n = 0;
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      // The type is signed, so "-5" parses and needs the check against zero. "10x" leaves p short
      // of the end, and a number too large for long sets ec.
      if (ec != std::errc() || p != v.data() + v.size() || n < 0) {
        error = "--frames takes a whole number of at least 0";
        return std::nullopt;
      }
      o.frames = n;
    } else if (a == "--frame-time") {
      if (!value(v)) return std::nullopt;
      char* end = nullptr;
      const double s = std::strtod(v.c_str(), &end);
      // strtod also accepts "inf" and "nan", hence the isfinite test. An empty value reads as 0
      // with end at the start, and is caught by s <= 0. Exactly 1 is allowed.
      if (end != v.c_str() + v.size() || !std::isfinite(s) || s <= 0 || s > 1) {
        error = "--frame-time takes seconds between 0 and 1";
        return std::nullopt;
      }
      o.frameTime = static_cast<float>(s);
      // Tells a given frame time from the default, as --frame-time may name the same number that
      // frameTime starts with.
      o.fixedFrameTime = true;
    } else if (a == "--data-dir") {
      if (!value(v)) return std::nullopt;
      o.dataDir = v;
    } else if (a == "--culture") {
      if (!value(v)) return std::nullopt;
      o.culture = v;
    } else if (a == "--screenshot") {
      if (!value(v)) return std::nullopt;
      o.screenshot = v;
    } else if (a == "--script") {
      if (!value(v)) return std::nullopt;
      o.script = v;
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      std::uint64_t seed = 0;
      // The type is unsigned, so a minus sign doesn't parse, and a number beyond 64 bits sets ec.
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
      if (ec != std::errc() || p != v.data() + v.size()) {
        error = "--seed takes a whole number of at least 0";
        return std::nullopt;
      }
      o.seed = seed;
    } else if (a == "--rooms") {
      if (!value(v)) return std::nullopt;
      // Splits at the last colon, so a host may contain colons itself: "[::1]:5055" gives "[::1]"
      // and 5055.
      const auto colon = v.rfind(':');
      const auto port = colon == std::string::npos ? std::nullopt : ParsePort(v.substr(colon + 1));
      // Without a colon, port is empty and fails here too. Port 0 is refused, unlike for
      // --rooms-port, because a server to connect to needs a real port.
      if (colon == 0 || !port || *port == 0) {
        error = "--rooms takes HOST:PORT";
        return std::nullopt;
      }
      o.rooms = RoomsAddress{v.substr(0, colon), *port};
    } else if (a == "--services") {
      if (!value(v)) return std::nullopt;
      std::string why;
      const auto url = ServiceUrl::Parse(v, &why);
      if (!url) {
        error = "--services " + v + ": " + why;
        return std::nullopt;
      }
      // Keeps the parsed address's own text rather than the argument as typed.
      o.servicesUrl = url->Text();
    } else if (a == "--rooms-port" || a == "--services-port") {
      if (!value(v)) return std::nullopt;
      const auto port = ParsePort(v);
      if (!port) {
        error = a + " takes a port from 0 to 65535";
        return std::nullopt;
      }
      (a == "--rooms-port" ? o.roomsPort : o.servicesPort) = *port;
    } else {
      error = "unknown flag " + a;
      return std::nullopt;
    }
  }
  // Looks at presence only, so even --rooms-port 0 clashes with --rooms.
  if (o.rooms && o.roomsPort) {
    error = "--rooms-port is for the game's own room server; --rooms names another";
    return std::nullopt;
  }
  if (o.servicesUrl && o.servicesPort) {
    error = "--services-port is for the game's own backend; --services names another";
    return std::nullopt;
  }
  // The screenshot is of the last counted frame, so a run without a count has no frame to save.
  if (!o.screenshot.empty() && !o.frames) {
    error = "--screenshot needs --frames N";
    return std::nullopt;
  }
  if (!o.screenshot.empty() && o.headless) {
    error = "--screenshot needs a window, not --headless";
    return std::nullopt;
  }
  if (!o.script.empty() && o.headless) {
    error = "--script needs a window, not --headless";
    return std::nullopt;
  }
  return o;
}

}  // namespace redline
