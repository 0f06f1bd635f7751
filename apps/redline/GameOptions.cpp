#include "GameOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace redline {

const char* GameOptions::HelpText() {
  return "usage: redline [--headless] [--scene NAME] [--frames N] [--frame-time S]\n"
         "               [--data-dir DIR] [--culture NAME] [--screenshot FILE] [--help]\n"
         "  --headless       run without a window\n"
         "  --scene NAME     the first scene (assets/scenes/NAME.json; default MainMenu)\n"
         "  --frames N       run N frames, then exit (default: until the game quits)\n"
         "  --frame-time S   a fixed frame time in seconds (default: measured, 1/60 headless)\n"
         "  --data-dir DIR   where preferences and caches live (default: ~/.local/share/redline)\n"
         "  --culture NAME   the device culture, such as en-US, de-DE, tr-TR (default en-US)\n"
         "  --screenshot F   with --frames N, save the last frame as a PNG file (needs a window)\n"
         "  --help           this text\n";
}

std::filesystem::path GameOptions::DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "redline";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "redline";
  return std::filesystem::current_path() / "redline-data";
}

std::optional<GameOptions> GameOptions::Parse(const std::vector<std::string>& args, std::string& error) {
  GameOptions o;
  o.dataDir = DefaultDataDir();
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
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
      if (v.empty() || v.find('/') != std::string::npos || v.find("..") != std::string::npos) {
        error = "--scene takes a scene name, not a path";
        return std::nullopt;
      }
      o.scene = v;
    } else if (a == "--frames") {
      if (!value(v)) return std::nullopt;
      long n = 0;
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      if (ec != std::errc() || p != v.data() + v.size() || n < 0) {
        error = "--frames takes a whole number of at least 0";
        return std::nullopt;
      }
      o.frames = n;
    } else if (a == "--frame-time") {
      if (!value(v)) return std::nullopt;
      char* end = nullptr;
      const double s = std::strtod(v.c_str(), &end);
      if (end != v.c_str() + v.size() || !std::isfinite(s) || s <= 0 || s > 1) {
        error = "--frame-time takes seconds between 0 and 1";
        return std::nullopt;
      }
      o.frameTime = static_cast<float>(s);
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
    } else {
      error = "unknown flag " + a;
      return std::nullopt;
    }
  }
  if (!o.screenshot.empty() && !o.frames) {
    error = "--screenshot needs --frames N";
    return std::nullopt;
  }
  if (!o.screenshot.empty() && o.headless) {
    error = "--screenshot needs a window, not --headless";
    return std::nullopt;
  }
  return o;
}

}  // namespace redline
