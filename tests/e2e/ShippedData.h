#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace redline::testing {

// The asset tree the game ships.
inline const std::filesystem::path& ShippedAssets() {
  static const std::filesystem::path root = REDLINE_DEFAULT_ASSET_DIR;
  return root;
}

// The names (no folder, no extension) of the JSON files in one folder of it, sorted.
inline std::vector<std::string> ShippedFileNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(ShippedAssets() / folder))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace redline::testing
