#include "platform/store/KeyValueStore.h"

#include "platform/core/Log.h"
#include "platform/store/DataDirectory.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

namespace lf::platform {

namespace fs = std::filesystem;

struct KeyValueStore::Cell {
  bool found = false;
  bool readable = false;
  ValueType type = ValueType::Int;
  int i = 0;
  float f = 0;
};

namespace {

constexpr const char* kMemory = ":memory:";
// Another running copy of the game may hold the file for a moment.
constexpr int kBusyMs = 1000;

// No affinity on value, so ints stay INTEGER and floats stay REAL.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv ("
    "key TEXT PRIMARY KEY NOT NULL, "
    "type TEXT NOT NULL CHECK (type IN ('int', 'float')), "
    "value NOT NULL)";
constexpr const char* kGet = "SELECT type, value FROM kv WHERE key = ?1";
constexpr const char* kSet =
    "INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kList = "SELECT key, type, value FROM kv ORDER BY key";

// WAL with synchronous=NORMAL: each commit is atomic and survives a crash of
// the game; a power cut may lose the last commits but never corrupts the
// file. Commits then cost no fsync, which matters because the settings
// sliders write on every change while dragged.
constexpr const char* kSetup[] = {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL", kSchema};

// Doubles below this round to a finite float (FLT_MAX's shortest decimal lies a
// little above FLT_MAX itself).
constexpr double kFloatLimit = 0x1.ffffffp+127;

enum class Verdict { Ok, Corrupt, Unavailable };

struct Attempt {
  Verdict verdict = Verdict::Unavailable;
  sqlite3* db = nullptr;
  std::string why;
};

// Only damage to the file itself justifies moving it aside; a lock, a
// permission or an I/O error says nothing about the player's data.
Verdict classify(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Verdict::Corrupt : Verdict::Unavailable;
}

Attempt fail(sqlite3* db, Verdict verdict, std::string why) {
  sqlite3_close(db);
  return {verdict, nullptr, std::move(why)};
}

Attempt failRc(sqlite3* db, int rc) {
  return fail(db, classify(rc), db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
}

// First row of a one-column query, "" when there is none.
int firstText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      out = text ? reinterpret_cast<const char*>(text) : "";
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(stmt);
  return rc;
}

std::string columnsOfKv(sqlite3* db) {
  std::string columns;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('kv')", -1, &stmt, nullptr) == SQLITE_OK)
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      if (!columns.empty()) columns += ", ";
      columns += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
  sqlite3_finalize(stmt);
  return columns;
}

// Tables of the file besides SQLite's own, comma-separated.
std::string tablesOf(sqlite3* db) {
  std::string tables;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                         "ESCAPE '\\' ORDER BY name", -1, &stmt, nullptr) == SQLITE_OK)
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      if (!tables.empty()) tables += ", ";
      tables += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
  sqlite3_finalize(stmt);
  return tables;
}

// The file must be ours: nothing but the kv table, with the right columns
// and a unique key the upsert can use; or no table at all (a new file).
// Checked before anything is written, so a foreign file stays as it was.
std::string schemaProblem(sqlite3* db) {
  std::string tables = tablesOf(db);
  if (tables.empty()) return {};  // a new file: the table will be made
  if (tables != "kv") return Format("not a progress store: it holds the tables ({}), expected only kv", tables);
  std::string columns = columnsOfKv(db);
  if (columns != "key, type, value") return Format("table kv has columns ({}), expected (key, type, value)", columns);
  for (const char* sql : {kGet, kSet, kList}) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK) return Format("table kv does not fit: {}", sqlite3_errmsg(db));
  }
  return {};
}

Attempt openFile(const std::string& path) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return failRc(db, rc);
  if (sqlite3_db_readonly(db, "main") == 1) return fail(db, Verdict::Unavailable, "the file is read-only");
  sqlite3_busy_timeout(db, kBusyMs);

  std::string check;
  rc = firstText(db, "PRAGMA quick_check", check);
  if (rc != SQLITE_OK) return failRc(db, rc);
  if (check != "ok") return fail(db, Verdict::Corrupt, "integrity check: " + check);
  if (std::string problem = schemaProblem(db); !problem.empty()) return fail(db, Verdict::Corrupt, problem);

  for (const char* sql : kSetup) {
    rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failRc(db, rc);
  }
  return {Verdict::Ok, db, {}};
}

std::string timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Renames the file (and any journal beside it) to a name not yet taken, so
// an earlier moved-aside file is never replaced. "" when the rename failed.
std::string moveAside(const std::string& path, std::error_code& ec) {
  const std::string base = path + ".corrupt-" + timestamp();
  std::string target = base;
  std::error_code probe;
  for (int n = 1; fs::exists(target, probe) || fs::exists(target + "-wal", probe); ++n)
    target = base + "-" + std::to_string(n);
  fs::rename(path, target, ec);
  if (ec) return {};
  // A leftover journal must not be replayed into the fresh file.
  for (const char* suffix : {"-wal", "-journal", "-shm"}) {
    std::error_code ignored;
    if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, target + suffix, ignored);
  }
  return target;
}

// The float's shortest decimal as a double, so the sqlite3 tool shows 1.3
// rather than 1.2999999523162842; reading it back gives the same float.
double widen(float f) {
  if (!std::isfinite(f)) return f;
  char text[32];
  auto printed = std::to_chars(text, text + sizeof text, f);
  double d = f;
  std::from_chars(text, printed.ptr, d);
  return static_cast<float>(d) == f ? d : double(f);
}

const char* typeName(KeyValueStore::ValueType type) {
  return type == KeyValueStore::ValueType::Int ? "int" : "float";
}

void finish(sqlite3_stmt* stmt) {
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
}

KeyValueStore*& installed() {
  static KeyValueStore* store = nullptr;
  return store;
}

}  // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::string& path) {
  if (path == kMemory) return OpenInMemory();
  const fs::path folder = fs::path(path).parent_path();
  std::error_code ec;
  if (!folder.empty()) fs::create_directories(folder, ec);
  if (ec) {
    Log::Error("store: cannot create folder '{}' for '{}' ({}); progress is kept in memory only this run",
               folder.string(), path, ec.message());
    return OpenInMemory();
  }
  Attempt attempt = openFile(path);
  if (attempt.verdict == Verdict::Ok) {
    std::unique_ptr<KeyValueStore> store(new KeyValueStore(attempt.db, path));
    std::string bad = store->UnreadableRow();
    if (bad.empty()) return store;
    // Read as a default, such a value would be overwritten at the next write:
    // a damaged balance must never turn into a fresh one unnoticed.
    store.reset();
    attempt = {Verdict::Corrupt, nullptr, bad};
  }
  if (attempt.verdict == Verdict::Corrupt) {
    std::string moved = moveAside(path, ec);
    if (moved.empty()) {
      Log::Error("store: '{}' is unusable ({}) and could not be moved aside ({}); progress is kept in memory only this run",
                 path, attempt.why, ec.message());
      return OpenInMemory();
    }
    Log::Error("store: '{}' is unusable ({}); moved it to '{}' and started a fresh store", path, attempt.why, moved);
    attempt = openFile(path);
  }
  if (attempt.verdict != Verdict::Ok) {
    Log::Error("store: cannot open '{}' ({}); progress is kept in memory only this run", path, attempt.why);
    return OpenInMemory();
  }
  return std::unique_ptr<KeyValueStore>(new KeyValueStore(attempt.db, path));
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory() {
  sqlite3* db = nullptr;
  if (sqlite3_open(kMemory, &db) != SQLITE_OK || sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
    Log::Error("store: cannot create a store in memory ({}); nothing will be kept", db ? sqlite3_errmsg(db) : "?");
    sqlite3_close(db);
    db = nullptr;
  }
  return std::unique_ptr<KeyValueStore>(new KeyValueStore(db, kMemory));
}

std::string KeyValueStore::DefaultPath() { return DataDirectory::Path() + "/progress.db"; }

KeyValueStore::KeyValueStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {
  if (!db_) return;
  for (auto [sql, stmt] : {std::pair{kGet, &get_}, std::pair{kSet, &set_}, std::pair{kList, &list_}})
    if (sqlite3_prepare_v2(db_, sql, -1, stmt, nullptr) != SQLITE_OK)
      Log::Error("store: '{}': cannot prepare \"{}\": {}", path_, sql, sqlite3_errmsg(db_));
}

KeyValueStore::~KeyValueStore() {
  if (installed() == this) installed() = nullptr;
  sqlite3_finalize(get_);
  sqlite3_finalize(set_);
  sqlite3_finalize(list_);
  sqlite3_close(db_);
}

// Decodes the type and value columns at col and col + 1 of the current row.
KeyValueStore::Cell KeyValueStore::Decode(sqlite3_stmt* stmt, int col) {
  Cell cell;
  cell.found = true;
  const unsigned char* raw = sqlite3_column_text(stmt, col);
  std::string_view type = raw ? reinterpret_cast<const char*>(raw) : "";
  int stored = sqlite3_column_type(stmt, col + 1);
  if (type == "int" && stored == SQLITE_INTEGER) {
    sqlite3_int64 v = sqlite3_column_int64(stmt, col + 1);
    if (v < INT32_MIN || v > INT32_MAX) return cell;
    cell = {true, true, ValueType::Int, static_cast<int>(v), 0};
  } else if (type == "float" && (stored == SQLITE_FLOAT || stored == SQLITE_INTEGER)) {
    double v = sqlite3_column_double(stmt, col + 1);
    if (!std::isinf(v) && !(std::fabs(v) < kFloatLimit)) return cell;
    cell = {true, true, ValueType::Float, 0, static_cast<float>(v)};
  }
  return cell;
}

KeyValueStore::Cell KeyValueStore::Read(std::string_view key) const {
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  Cell cell;
  if (!get_) return cell;
  ++fileReads_;
  sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  int rc = sqlite3_step(get_);
  if (rc == SQLITE_ROW)
    cell = Decode(get_, 0);
  else if (rc != SQLITE_DONE)
    Log::Error("store: reading key '{}' from '{}' failed: {}", key, path_, sqlite3_errmsg(db_));
  finish(get_);
  // A failed read is tried again next time; what the file said is kept.
  if (rc == SQLITE_ROW || rc == SQLITE_DONE) cache_.emplace(std::string(key), cell);
  if (cell.found && !cell.readable)
    Log::Warning("store: key '{}' in '{}' holds no readable int or float; using the default", key, path_);
  return cell;
}

void KeyValueStore::Write(std::string_view key, ValueType type, long long i, double d) {
  if (!set_) {
    Log::Error("store: nowhere to write key '{}'", key);
    return;
  }
  sqlite3_bind_text(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(set_, 2, typeName(type), -1, SQLITE_STATIC);
  if (type == ValueType::Int)
    sqlite3_bind_int64(set_, 3, i);
  else
    sqlite3_bind_double(set_, 3, d);
  const bool written = sqlite3_step(set_) == SQLITE_DONE;
  if (!written) Log::Error("store: writing key '{}' to '{}' failed: {}", key, path_, sqlite3_errmsg(db_));
  finish(set_);
  // The copy follows the file: after a failed write, the next read asks it.
  auto it = cache_.find(key);
  if (!written) {
    if (it != cache_.end()) cache_.erase(it);
    return;
  }
  Cell cell{true, true, type, type == ValueType::Int ? int(i) : 0, type == ValueType::Float ? float(d) : 0.0f};
  if (it != cache_.end()) it->second = cell;
  else cache_.emplace(std::string(key), cell);
}

int KeyValueStore::GetInt(std::string_view key, int fallback) const {
  Cell cell = Read(key);
  if (!cell.readable) return fallback;
  if (cell.type == ValueType::Int) return cell.i;
  // A whole number stored as a float (a hand edit, another tool) is still
  // that number: reading it as the default would lose it at the next write.
  if (std::trunc(cell.f) == cell.f && cell.f >= -2147483648.0f && cell.f < 2147483648.0f) {
    Log::Warning("store: key '{}' holds the float {}, read as the int {}", key, cell.f, int(cell.f));
    return int(cell.f);
  }
  Log::Warning("store: key '{}' holds a float, read as an int; using the default {}", key, fallback);
  return fallback;
}

float KeyValueStore::GetFloat(std::string_view key, float fallback) const {
  Cell cell = Read(key);
  if (!cell.readable) return fallback;
  if (cell.type == ValueType::Float) return cell.f;
  Log::Warning("store: key '{}' holds an int, read as a float; using the default {}", key, fallback);
  return fallback;
}

void KeyValueStore::SetInt(std::string_view key, int value) { Write(key, ValueType::Int, value, 0); }

void KeyValueStore::SetFloat(std::string_view key, float value) {
  // SQLite would turn NaN into NULL; keep the old value rather than lose the key.
  if (std::isnan(value)) {
    Log::Error("store: key '{}': NaN cannot be stored; the stored value is kept", key);
    return;
  }
  Write(key, ValueType::Float, 0, widen(value));
}

bool KeyValueStore::Has(std::string_view key) const { return Read(key).found; }

std::string KeyValueStore::UnreadableRow() const {
  if (!list_) return "the table cannot be listed";
  std::string problem;
  int rc;
  while (problem.empty() && (rc = sqlite3_step(list_)) == SQLITE_ROW) {
    if (Decode(list_, 1).readable) continue;
    const unsigned char* key = sqlite3_column_text(list_, 0);
    const unsigned char* type = sqlite3_column_text(list_, 1);
    const unsigned char* value = sqlite3_column_text(list_, 2);
    problem = Format("key '{}' holds {} '{}', which is no {} the game can read", key ? (const char*)key : "",
                     sqlite3_column_type(list_, 2) == SQLITE_TEXT ? "the text" : "the value",
                     value ? (const char*)value : "NULL",
                     type && std::string_view((const char*)type) == "float" ? "32-bit float" : "32-bit int");
  }
  if (problem.empty() && rc != SQLITE_DONE) problem = Format("listing failed: {}", sqlite3_errmsg(db_));
  finish(list_);
  return problem;
}

std::vector<KeyValueStore::Entry> KeyValueStore::Entries() const {
  std::vector<Entry> entries;
  if (!list_) return entries;
  int rc;
  while ((rc = sqlite3_step(list_)) == SQLITE_ROW) {
    const unsigned char* key = sqlite3_column_text(list_, 0);
    std::string name = key ? reinterpret_cast<const char*>(key) : "";
    Cell cell = Decode(list_, 1);
    if (cell.readable)
      entries.push_back({name, cell.type, cell.i, cell.f});
    else
      Log::Warning("store: key '{}' in '{}' holds no readable int or float; left out", name, path_);
  }
  if (rc != SQLITE_DONE) Log::Error("store: listing '{}' failed: {}", path_, sqlite3_errmsg(db_));
  finish(list_);
  return entries;
}

KeyValueStore& KeyValueStore::Current() {
  if (installed()) return *installed();
  static std::unique_ptr<KeyValueStore> fallback = [] {
    Log::Warning("store: no store installed; using one in memory, nothing will persist");
    return OpenInMemory();
  }();
  return *fallback;
}

void KeyValueStore::SetCurrent(KeyValueStore* store) { installed() = store; }

}  // namespace lf::platform
