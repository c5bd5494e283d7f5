/*
 * Opens an analytics database read-only and writes its counts and user properties into one text.
 * The queries run in sequence through a shared helper, and the first that can't be prepared ends
 * the run with its message in error.
 */
#include "platform/analytics/AnalyticsReport.h"

#include <sqlite3.h>

#include <filesystem>

#include "platform/core/Format.h"

namespace lf::platform::analytics {

bool AnalyticsReport(const std::string& path, std::string& report, std::string& error) {
  if (!std::filesystem::exists(path)) {
    error = path + ": no analytics recorded yet";
    return false;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    error = path + ": cannot be opened: " + (db ? sqlite3_errmsg(db) : "unknown error");
    // SQLite may hand out a handle even when opening fails, and it has to be closed; closing null
    // does nothing.
    sqlite3_close(db);
    return false;
  }
  // Calls row once per result row. A table that is missing shows up when the statement is
  // prepared, and there is then no statement to finalize.
  auto query = [&](const char* sql, auto row) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
      error = path + ": not an analytics file: " + sqlite3_errmsg(db);
      return false;
    }
    while (sqlite3_step(st) == SQLITE_ROW) row(st);
    sqlite3_finalize(st);
    return true;
  };
  // Copies the text, because SQLite's pointer is valid only until the next step; NULL becomes an
  // empty string.
  auto text = [](sqlite3_stmt* st, int col) {
    const unsigned char* t = sqlite3_column_text(st, col);
    return std::string(t ? reinterpret_cast<const char*>(t) : "");
  };
  std::string out = "Analytics kept on this device (" + path + ")\n";
  long long sessions = 0, events = 0;
  bool ok = query("SELECT COUNT(*) FROM analytics_sessions", [&](sqlite3_stmt* st) { sessions = sqlite3_column_int64(st, 0); }) &&
            query("SELECT COUNT(*) FROM analytics_events", [&](sqlite3_stmt* st) { events = sqlite3_column_int64(st, 0); });
  if (ok) {
    out += Format("sessions: {}\nevents: {}\n\nevents by name:\n", sessions, events);
    // Ordering by name as well fixes the order of events with equal counts.
    ok = query("SELECT name, COUNT(*) AS n FROM analytics_events GROUP BY name ORDER BY n DESC, name",
               [&](sqlite3_stmt* st) { out += Format("  {}  {}\n", sqlite3_column_int64(st, 1), text(st, 0)); });
  }
  if (ok) {
    out += "\nuser properties:\n";
    ok = query("SELECT name, value FROM analytics_properties ORDER BY name",
               [&](sqlite3_stmt* st) { out += "  " + text(st, 0) + " = " + text(st, 1) + "\n"; });
  }
  sqlite3_close(db);
  // The caller's report stays unchanged unless every section succeeded.
  if (ok) report = out;
  return ok;
}

}  // namespace lf::platform::analytics
