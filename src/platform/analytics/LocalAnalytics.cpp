/*
 * Keeps sessions, events and user properties in an SQLite database. The constructor opens it and
 * starts a session; LogEvent files each event under the current session and starts a new one after
 * too long a pause. mutex_ guards the session state and the statements that the public methods
 * run, while dependency checks run their continuations on threads of their own, which are joined
 * before the database is closed.
 */
#include "platform/analytics/LocalAnalytics.h"

#include <sqlite3.h>

#include "platform/core/Log.h"

namespace lf::platform::analytics {

// A value outside the enum is reported as UnavailableOther.
const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "UnavailableOther";
}

namespace {
// Runs at each start, so it must leave existing tables alone. The primary key on the property name
// is what SetUserProperty's ON CONFLICT depends on.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS analytics_sessions(id INTEGER PRIMARY KEY, started_at INTEGER NOT NULL,"
    " last_active_at INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS analytics_events(id INTEGER PRIMARY KEY, session_id INTEGER NOT NULL,"
    " at INTEGER NOT NULL, name TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS analytics_properties(name TEXT PRIMARY KEY, value TEXT NOT NULL,"
    " set_at INTEGER NOT NULL, session_id INTEGER NOT NULL);";
}  // namespace

// Falls back to a database in memory if opening, the journal mode or the schema fails, so the
// other methods work the same but the records end with the run.
LocalAnalytics::LocalAnalytics(const std::string& path, Clock clock) : path_(path), clock_(std::move(clock)) {
  if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK || !Exec("PRAGMA journal_mode=WAL;") || !Exec(kSchema)) {
    // Logged before the handle is closed, since the message is read from it.
    Log::Error("analytics: {} cannot be used ({}); this run's records stay in memory", path,
               db_ ? sqlite3_errmsg(db_) : "cannot open");
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    path_ = ":memory:";
    sqlite3_open(":memory:", &db_);
    Exec(kSchema);
  }
  // With the write-ahead log this skips a disk sync on each commit: a power cut may lose the
  // latest records but does not corrupt the file.
  Exec("PRAGMA synchronous=NORMAL;");
  std::lock_guard lock(mutex_);
  StartSession(Now());
}

LocalAnalytics::~LocalAnalytics() {
  // Must come before closing, because a continuation may still call into this object.
  WaitForChecks();
  if (db_) sqlite3_close(db_);
}

bool LocalAnalytics::Exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
  Log::Error("analytics: {}: {}", path_, error ? error : "unknown error");
  // SQLite allocates the message, so it is freed with SQLite's own function; null is allowed.
  sqlite3_free(error);
  return false;
}

// Whole seconds since the epoch, from the clock passed in or from the system clock when that one
// is empty.
long long LocalAnalytics::Now() const {
  const auto t = clock_ ? clock_() : std::chrono::system_clock::now();
  return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

// Expects the caller to hold mutex_ and doesn't lock it itself. The id of the new row becomes
// session_, under which later events and properties are filed.
void LocalAnalytics::StartSession(long long now) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db_, "INSERT INTO analytics_sessions(started_at, last_active_at) VALUES(?, ?)", -1, &st, nullptr);
  sqlite3_bind_int64(st, 1, now);
  sqlite3_bind_int64(st, 2, now);
  if (sqlite3_step(st) != SQLITE_DONE) Log::Error("analytics: cannot start a session: {}", sqlite3_errmsg(db_));
  sqlite3_finalize(st);
  session_ = sqlite3_last_insert_rowid(db_);
  lastActive_ = now;
}

void LocalAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
  const DependencyStatus result = dependency_;
  std::lock_guard lock(mutex_);
  // The thread owns the continuation and a copy of the result, so it needs nothing from this
  // object. It stays in checks_ after finishing, until WaitForChecks joins it.
  checks_.emplace_back([continuation = std::move(continuation), result] {
    if (continuation) continuation(result);
  });
}

// Moves the threads out under the lock but joins them without it: a continuation that calls
// SetUserProperty needs the mutex, and joining while holding it would deadlock. Don't call this
// from a continuation, as the thread would wait for itself.
void LocalAnalytics::WaitForChecks() {
  std::vector<std::thread> running;
  {
    std::lock_guard lock(mutex_);
    running.swap(checks_);
  }
  for (auto& t : running)
    if (t.joinable()) t.join();
}

void LocalAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
  // Events logged while collection is off are dropped, not kept for later; those already stored
  // stay.
  std::lock_guard lock(mutex_);
  collection_ = enabled;
}

void LocalAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* st = nullptr;
  // Inserts or overwrites, so a name keeps one row holding its latest value, time and session.
  sqlite3_prepare_v2(db_,
                     "INSERT INTO analytics_properties(name, value, set_at, session_id) VALUES(?, ?, ?, ?)"
                     " ON CONFLICT(name) DO UPDATE SET value=excluded.value, set_at=excluded.set_at,"
                     " session_id=excluded.session_id",
                     -1, &st, nullptr);
  // A string_view need not end in a zero, hence the explicit length; SQLITE_TRANSIENT makes SQLite
  // take its own copy.
  sqlite3_bind_text(st, 1, name.data(), int(name.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 2, value.data(), int(value.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int64(st, 3, Now());
  sqlite3_bind_int64(st, 4, session_);
  if (sqlite3_step(st) != SQLITE_DONE) Log::Error("analytics: cannot keep property {}: {}", name, sqlite3_errmsg(db_));
  sqlite3_finalize(st);
}

void LocalAnalytics::SetSessionTimeoutDuration(std::chrono::seconds timeout) {
  std::lock_guard lock(mutex_);
  // Takes effect at the next LogEvent, which compares the pause with it.
  timeout_ = timeout;
}

void LocalAnalytics::LogEvent(std::string_view name) {
  std::lock_guard lock(mutex_);
  if (!collection_) return;
  const long long now = Now();
  // Only a pause longer than the timeout ends a session: with 1800 seconds and the last event at
  // 1000, an event at 2800 stays in it and one at 2801 opens a new one. Dropped events don't move
  // lastActive_, so time with collection off counts as pause.
  if (now - lastActive_ > timeout_.count()) StartSession(now);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db_, "INSERT INTO analytics_events(session_id, at, name) VALUES(?, ?, ?)", -1, &st, nullptr);
  sqlite3_bind_int64(st, 1, session_);
  sqlite3_bind_int64(st, 2, now);
  sqlite3_bind_text(st, 3, name.data(), int(name.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(st) != SQLITE_DONE) Log::Error("analytics: cannot keep event {}: {}", name, sqlite3_errmsg(db_));
  sqlite3_finalize(st);
  // st can be used again because the insert was finalized. This keeps the stored last activity in
  // step with lastActive_.
  sqlite3_prepare_v2(db_, "UPDATE analytics_sessions SET last_active_at=? WHERE id=?", -1, &st, nullptr);
  sqlite3_bind_int64(st, 1, now);
  sqlite3_bind_int64(st, 2, session_);
  sqlite3_step(st);
  sqlite3_finalize(st);
  lastActive_ = now;
}

bool LocalAnalytics::collectionEnabled() const {
  std::lock_guard lock(mutex_);
  return collection_;
}

std::chrono::seconds LocalAnalytics::sessionTimeout() const {
  std::lock_guard lock(mutex_);
  return timeout_;
}

// The value can change with any LogEvent that opens a new session.
long long LocalAnalytics::sessionId() const {
  std::lock_guard lock(mutex_);
  return session_;
}

std::vector<std::string> LocalAnalytics::EventNames() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  sqlite3_stmt* st = nullptr;
  // Returns the events in the order of their ids and covers the whole database, including events
  // of earlier runs.
  sqlite3_prepare_v2(db_, "SELECT name FROM analytics_events ORDER BY id", -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  return out;
}

std::string LocalAnalytics::Property(std::string_view name) const {
  std::lock_guard lock(mutex_);
  std::string out;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db_, "SELECT value FROM analytics_properties WHERE name=?", -1, &st, nullptr);
  sqlite3_bind_text(st, 1, name.data(), int(name.size()), SQLITE_TRANSIENT);
  // The column is NOT NULL, so a found row has a text. A name never set gives an empty string,
  // just like one set to an empty value.
  if (sqlite3_step(st) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  sqlite3_finalize(st);
  return out;
}

}  // namespace lf::platform::analytics
