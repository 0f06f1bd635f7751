#pragma once

#include <string>

namespace redline::testing {

// LeakSanitizer's own tracer now and then crashes (signal 11) while it stops a windowed game's
// threads at exit, and the run then ends with 1 although the game did nothing wrong. True when
// a run's output tells only of that; a leak the checker finds still counts against it.
inline bool OnlyTheLeakTracerCrashed(const std::string& output) {
  return output.find("LeakSanitizer has encountered a fatal error") != std::string::npos &&
         output.find("ERROR: LeakSanitizer: detected memory leaks") == std::string::npos;
}

// The exit code of a game run through std::system, with that one crash counted as success.
inline int GameExitCode(int systemStatus, const std::string& output) {
  const int code = systemStatus == -1 ? -1 : (systemStatus >> 8) & 0xff;
  return code == 1 && OnlyTheLeakTracerCrashed(output) ? 0 : code;
}

}  // namespace redline::testing
