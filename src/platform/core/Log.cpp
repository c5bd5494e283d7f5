/*
 * Keeps a bounded history of log lines in memory and echoes those at or above a threshold to
 * stderr. Write, Clear and Contains share one mutex. History, threshold and mutex are
 * function-local statics, built on first use, so logging also works while other globals are still
 * being set up.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>

namespace lf::platform {
namespace {
constexpr size_t kMaxLines = 4096;
std::vector<LogLine>& store() {
  static std::vector<LogLine> lines;
  return lines;
}
LogLevel& echoLevel() {
  static LogLevel level = LogLevel::Warning;
  return level;
}
// Platform services deliver some of their callbacks on their own threads,
// and those log too.
std::mutex& guard() {
  static std::mutex m;
  return m;
}
const char* prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  std::lock_guard lock(guard());
  auto& lines = store();
  // With 4096 lines stored, the oldest 2048 go and the new line becomes number 2049; dropping half
  // at once keeps the costly shift rare.
  if (lines.size() >= kMaxLines) lines.erase(lines.begin(), lines.begin() + kMaxLines / 2);
  lines.push_back({level, std::string(text)});
  if (level >= echoLevel()) std::fprintf(stderr, "[%s] %.*s\n", prefix(level), int(text.size()), text.data());
}

const std::vector<LogLine>& Log::Lines() { return store(); }
void Log::Clear() {
  std::lock_guard lock(guard());
  store().clear();
}
void Log::SetEcho(LogLevel minimum) { echoLevel() = minimum; }

bool Log::Contains(LogLevel level, std::string_view fragment) {
  std::lock_guard lock(guard());
  for (const auto& l : store())
    if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace lf::platform
