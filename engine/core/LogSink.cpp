/*
 * Stores log lines in memory, answers searches over them and optionally echoes each to stderr.
 * Game code goes through the static Log calls, which need a current device and throw without one.
 */
#include "core/LogSink.h"

#include <cstdio>

#include "core/Device.h"

namespace redline {

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  // Reached only by a value outside the enum.
  return "?";
}

void LogSink::Write(LogLevel level, std::string_view text) {
  entries_.push_back({level, std::string(text)});
  if (echo_) {
    // A string_view need not end in a null character, so the precision bounds what is printed.
    std::fprintf(stderr, "%s[%s] %.*s\n", echoPrefix_.c_str(), LogLevelName(level), static_cast<int>(text.size()),
                 text.data());
  }
}

bool LogSink::Contains(std::string_view text) const {
  for (const auto& e : entries_)
    if (e.text.find(text) != std::string::npos) return true;
  return false;
}

bool LogSink::Contains(LogLevel level, std::string_view text) const { return Count(level, text) > 0; }

int LogSink::Count(LogLevel level) const {
  int n = 0;
  // The comparison adds 1 for a match and 0 otherwise.
  for (const auto& e : entries_) n += e.level == level;
  return n;
}

int LogSink::Count(LogLevel level, std::string_view text) const {
  int n = 0;
  // Matching is by case-sensitive substring, and a line counts once however often the text occurs
  // in it.
  for (const auto& e : entries_) n += e.level == level && e.text.find(text) != std::string::npos;
  return n;
}

void Log::Info(std::string_view text) { Device::Current().Logs().Info(text); }
void Log::Warning(std::string_view text) { Device::Current().Logs().Warning(text); }
void Log::Error(std::string_view text) { Device::Current().Logs().Error(text); }

}  // namespace redline
