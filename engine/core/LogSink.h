#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace redline {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

struct LogEntry {
  LogLevel level;
  std::string text;
};

// One device's log. Keeps every line for tests to read; the apps also echo to stderr.
class LogSink {
 public:
  void Write(LogLevel level, std::string_view text);
  void Info(std::string_view text) { Write(LogLevel::Info, text); }
  void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  void Error(std::string_view text) { Write(LogLevel::Error, text); }

  const std::vector<LogEntry>& Entries() const { return entries_; }
  // True if a line of the level (any level when omitted) contains the text.
  bool Contains(std::string_view text) const;
  bool Contains(LogLevel level, std::string_view text) const;
  int Count(LogLevel level) const;
  int Count(LogLevel level, std::string_view text) const;
  void Clear() { entries_.clear(); }

  void SetEcho(bool echo) { echo_ = echo; }
  // A prefix for echoed lines, so several devices in one process can be told apart.
  void SetEchoPrefix(std::string prefix) { echoPrefix_ = std::move(prefix); }

 private:
  std::vector<LogEntry> entries_;
  bool echo_ = false;
  std::string echoPrefix_;
};

// The current device's log, for game code.
struct Log {
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
};

}  // namespace redline
