#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace redline::testing {

// A file's bytes; empty when it cannot be read (a test then fails on what it expected inside).
inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace redline::testing
