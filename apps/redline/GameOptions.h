#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace redline {

// The game's command line.
struct GameOptions {
  bool headless = false;
  bool help = false;
  std::string scene = "Start";
  std::optional<long> frames;  // run until quit when absent
  float frameTime = 1.0f / 60.0f;
  bool fixedFrameTime = false;
  std::filesystem::path dataDir;
  std::string culture = "en-US";
  std::filesystem::path screenshot;  // saved as PNG after the last of --frames N (window only)
  std::filesystem::path script;      // an input script played into the window (see InputScript)
  std::optional<std::uint64_t> seed;  // the device's random seed; from the clock when absent

  // Servers named on the command line; each one not named is embedded on loopback.
  struct RoomsAddress {
    std::string host;
    std::uint16_t port = 0;
  };
  std::optional<RoomsAddress> rooms;
  std::optional<std::string> servicesUrl;
  // The embedded servers' ports when named (0: the system's choice).
  std::optional<std::uint16_t> roomsPort;
  std::optional<std::uint16_t> servicesPort;

  static constexpr std::uint16_t kRoomsPort = 5055;
  static constexpr std::uint16_t kServicesPort = 5056;
  // The ports the embedded servers take: as named, else the fixed ones a second window looks
  // for; a counted run (--frames N: a capture, a test) takes free ones so it never joins or
  // holds up a game being played.
  std::uint16_t EmbeddedRoomsPort() const;
  std::uint16_t EmbeddedServicesPort() const;

  // Parses argv; on a bad flag or value returns nothing and sets error.
  static std::optional<GameOptions> Parse(const std::vector<std::string>& args, std::string& error);
  static const char* HelpText();
  static std::filesystem::path DefaultDataDir();
};

}  // namespace redline
