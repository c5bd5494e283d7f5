#pragma once
// The persistent key-value store: text keys, each holding one 32-bit int or
// one 32-bit float, kept in an SQLite file that stays readable with the
// sqlite3 tool (table kv: key, type 'int' or 'float', value). Every write is
// committed at once. Nothing here reports failure to the caller: problems go
// to the log and reads fall back to the caller's default.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace lf::platform {

class KeyValueStore {
 public:
  enum class ValueType { Int, Float };
  struct Entry {
    std::string key;
    ValueType type = ValueType::Int;
    int intValue = 0;
    float floatValue = 0;
  };

  // Opens the store at path, creating the file and its folder if absent;
  // ":memory:" gives a store that lives in memory. An unusable file (not an
  // SQLite file, not only our kv table, or a row that holds no readable int
  // or float, such as an int beyond 32 bits) is moved
  // aside to "<path>.corrupt-<date>-<time>" and a fresh one is made; when no
  // file can be used at all the store lives in memory. Never null.
  static std::unique_ptr<KeyValueStore> Open(const std::string& path);
  // DataDirectory::Path() + "/progress.db".
  static std::string DefaultPath();

  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // A key holds one type: reading it as the other type yields the default
  // (with a warning), except that a float holding a whole number in the int
  // range reads as that int; writing the other type replaces the value and
  // its type.
  int GetInt(std::string_view key, int fallback) const;
  void SetInt(std::string_view key, int value);
  float GetFloat(std::string_view key, float fallback) const;
  void SetFloat(std::string_view key, float value);
  bool Has(std::string_view key) const;
  // Every readable key, sorted by key.
  std::vector<Entry> Entries() const;

  // Reads of the file so far. Each key is read from the file once; later
  // reads come from a copy that every write updates after the file took it.
  size_t fileReads() const { return fileReads_; }

  // The file in use, or ":memory:".
  const std::string& Path() const { return path_; }
  bool InMemory() const { return path_ == ":memory:"; }

  // The process-wide store. Until one is installed, a store in memory is
  // used (with a warning, once). SetCurrent does not take ownership;
  // nullptr uninstalls.
  static KeyValueStore& Current();
  static void SetCurrent(KeyValueStore* store);

 private:
  struct Cell;
  KeyValueStore(sqlite3* db, std::string path);
  static std::unique_ptr<KeyValueStore> OpenInMemory();
  static Cell Decode(sqlite3_stmt* stmt, int col);
  Cell Read(std::string_view key) const;
  // The first row that holds no readable int or float, described; "" when
  // every row is sound.
  std::string UnreadableRow() const;
  void Write(std::string_view key, ValueType type, long long i, double d);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* list_ = nullptr;
  std::string path_;
  // What the file holds for the keys read or written so far.
  mutable std::map<std::string, Cell, std::less<>> cache_;
  mutable size_t fileReads_ = 0;
};

}  // namespace lf::platform
