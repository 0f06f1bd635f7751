#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace redline {

// The game's command line.
struct GameOptions {
  bool headless = false;
  bool help = false;
  std::string scene = "MainMenu";
  std::optional<long> frames;  // run until quit when absent
  float frameTime = 1.0f / 60.0f;
  bool fixedFrameTime = false;
  std::filesystem::path dataDir;
  std::string culture = "en-US";
  std::filesystem::path screenshot;  // saved as PNG after the last of --frames N (window only)

  // Parses argv; on a bad flag or value returns nothing and sets error.
  static std::optional<GameOptions> Parse(const std::vector<std::string>& args, std::string& error);
  static const char* HelpText();
  static std::filesystem::path DefaultDataDir();
};

}  // namespace redline
