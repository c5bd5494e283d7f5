#pragma once
// Debug and error logs. Lines go to stderr and are kept in memory so tests
// and the state dump can read what was said.
#include "platform/core/Format.h"
#include <string>
#include <string_view>
#include <vector>

namespace lf::platform {

enum class LogLevel { Debug, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Write(LogLevel level, std::string_view text);

  template <class... A>
  static void Debug(std::string_view fmt, const A&... args) {
    Write(LogLevel::Debug, Format(fmt, args...));
  }
  template <class... A>
  static void Warning(std::string_view fmt, const A&... args) {
    Write(LogLevel::Warning, Format(fmt, args...));
  }
  template <class... A>
  static void Error(std::string_view fmt, const A&... args) {
    Write(LogLevel::Error, Format(fmt, args...));
  }

  // Lines written since the last Clear(), oldest first (bounded).
  static const std::vector<LogLine>& Lines();
  static void Clear();
  static bool Contains(LogLevel level, std::string_view fragment);
  // When false, debug lines are kept but not printed (the default in tests).
  static void SetEcho(LogLevel minimum);
};

}  // namespace lf::platform
