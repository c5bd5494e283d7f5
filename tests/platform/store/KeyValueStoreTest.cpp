/*
 * Checks the key-value store from two sides: through its own getters and setters, and through
 * plain SQLite calls that prepare or read the same file. The in-memory tests settle what each type
 * may hold; the file tests settle what reaches the disk, which files are used in place and which
 * are moved aside for a fresh store. Log lines count as results, so the log is cleared before each
 * test, and in places again after a file has been prepared. Where a test needs the file without
 * its store, it closes the store first, by scope or reset.
 */
#include "platform/store/KeyValueStore.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <ostream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace lf::platform {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;

// A folder of its own for one test, removed with everything in it at the end. mkdtemp writes the
// unique name over the X characters, so the template has to be a writable array and not a literal.
class TempDir {
 public:
  TempDir() {
    char name[] = "/tmp/lf-store-XXXXXX";
    path_ = mkdtemp(name);
  }
  ~TempDir() {
    // The overload with an error code does not throw on a file system error, which would end the
    // program if it left a destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Returns the exact bytes, without newline translation. A file that cannot be opened gives an
// empty string, so callers that depend on the content must check for that.
std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes are written out when the
// function returns. An existing file is cut to nothing first.
void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Talks to a database file the way the sqlite3 tool would, bypassing the store.
void rawExec(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // sqlite3_open creates a missing file, which the bad-file cases below rely on. A failed ASSERT
  // leaves this helper only; the calling test goes on.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << " in " << sql;
  sqlite3_free(error);
  sqlite3_close(db);
}

// Runs a query on its own read-only connection, so that checking a file neither creates nor
// changes it. Each value comes back as text, whatever its storage type: the integer 42 is compared
// as "42", and an SQL null as "NULL".
Rows rawRows(const std::string& path, const std::string& sql) {
  Rows rows;
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  // The statement stays null when the query could not be prepared; the loop is then skipped and
  // the result is empty.
  while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
    std::vector<std::string> row;
    for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
      const unsigned char* text = sqlite3_column_text(stmt, c);
      row.push_back(text ? reinterpret_cast<const char*>(text) : "NULL");
    }
    rows.push_back(row);
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return rows;
}

// Files the store moved aside in dir, journals excluded.
std::vector<std::string> movedAside(const std::string& dir) {
  // A moved file is named with eight digits, a dash and six digits, and an optional number after
  // that, as in progress.db.corrupt-20240131-235959-1.
  static const std::regex pattern(R"(progress\.db\.corrupt-\d{8}-\d{6}(-\d+)?)");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    if (name.rfind("progress.db.corrupt", 0) != 0) continue;
    // A name with the right start but the wrong form is reported as a failure here, instead of
    // being passed over and making the count look right.
    EXPECT_TRUE(std::regex_match(name, pattern) || name.ends_with("-wal") || name.ends_with("-shm")) << name;
    if (std::regex_match(name, pattern)) names.push_back(dir + "/" + name);
  }
  // Directory iteration has no set order.
  std::sort(names.begin(), names.end());
  return names;
}

bool logged(LogLevel level, const std::string& fragment) { return Log::Contains(level, fragment); }

// Counts matching lines at any level, for the test that needs a message exactly once and not
// merely present.
int countLines(const std::string& fragment) {
  return static_cast<int>(std::count_if(Log::Lines().begin(), Log::Lines().end(),
                                        [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; }));
}

// Every store below starts with a clean log, so a test can ask what was said.
class StoreTest : public testing::Test {
 protected:
  void SetUp() override { Log::Clear(); }
};

// --- values and types -----------------------------------------------------

class MemoryStoreTest : public StoreTest {
 protected:
  // Opened while the fixture is built, which is before SetUp clears the log. Whatever opening says
  // is gone by the time the test body runs.
  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(":memory:");
};

TEST_F(MemoryStoreTest, AbsentKeysYieldTheDefaultAndWriteNothing) {
  EXPECT_TRUE(store->InMemory());
  EXPECT_EQ(store->GetInt("Cash", 17), 17);
  EXPECT_EQ(store->GetFloat("sensitivity", 1.3f), 1.3f);
  EXPECT_FALSE(store->Has("Cash"));
  EXPECT_FALSE(store->Has("sensitivity"));
  EXPECT_TRUE(store->Entries().empty());
  // The message after << is evaluated only if the check fails, so front() is not called on an
  // empty log.
  EXPECT_TRUE(Log::Lines().empty()) << Log::Lines().front().text;
}

TEST_F(MemoryStoreTest, IntsRoundTripUnchanged) {
  // The default 99 is not among the values, so a lost write cannot pass for a good read.
  for (int value : {0, 1, -1, 250, -250, INT_MAX, INT_MIN}) {
    store->SetInt("k", value);
    EXPECT_EQ(store->GetInt("k", 99), value);
  }
}

TEST_F(MemoryStoreTest, FloatsRoundTripBitForBit) {
  const float inf = std::numeric_limits<float>::infinity();
  // The list takes in both zeros, the largest and smallest normal values, a denormal and the
  // infinities. 16777217 is 2^24 + 1, which a float cannot hold, so the value stored is already
  // 16777216.
  for (float value : {0.0f, -0.0f, 0.5f, 1.3f, 2.25f, 0.1f, -7.75f, FLT_MAX, -FLT_MAX, FLT_MIN,
                      std::numeric_limits<float>::denorm_min(), 16777217.0f, inf, -inf}) {
    store->SetFloat("k", value);
    float back = store->GetFloat("k", 99.0f);
    EXPECT_EQ(back, value);
    // -0.0f and 0.0f compare equal, so the sign needs a check of its own.
    EXPECT_EQ(std::signbit(back), std::signbit(value)) << value;
  }
}

TEST_F(MemoryStoreTest, KeysAreExactAndCaseSensitive) {
  // The keys differ by case, by a trailing space or by being the start of another, and one
  // contains a quote and SQL, which must be kept as plain text.
  const std::vector<std::string> keys = {"Cash", "cash", "CASH", "Cash ", "GModeProgress1", "GModeProgress10",
                                         "it's'); DROP TABLE kv; --", ""};
  // All keys are written before any is read. If two were taken for the same key, the earlier one
  // would return the later number.
  for (size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int>(i) + 1);
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store->GetInt(keys[i], 0), static_cast<int>(i) + 1) << keys[i];
  EXPECT_EQ(store->Entries().size(), keys.size());
}

TEST_F(MemoryStoreTest, OneTypePerKey) {
  store->SetInt("k", 3);
  EXPECT_EQ(store->GetFloat("k", 0.25f), 0.25f);
  EXPECT_TRUE(logged(LogLevel::Warning, "key 'k' holds an int"));
  EXPECT_EQ(store->GetInt("k", 0), 3) << "a wrong-typed read must not change the value";

  Log::Clear();
  store->SetFloat("k", 2.5f);  // replaces value and type
  EXPECT_EQ(store->GetFloat("k", 0), 2.5f);
  // 2.5 is not a whole number, so the int reader gives its default and warns.
  EXPECT_EQ(store->GetInt("k", -4), -4);
  EXPECT_TRUE(logged(LogLevel::Warning, "key 'k' holds a float"));

  store->SetInt("k", 8);  // and back
  EXPECT_EQ(store->GetInt("k", 0), 8);
  ASSERT_EQ(store->Entries().size(), 1u);
  EXPECT_EQ(store->Entries()[0].type, KeyValueStore::ValueType::Int);
}

// A whole number stored as a float is that number when read as an int, so a
// balance written by another tool is kept, not reset by the next credit.
TEST_F(MemoryStoreTest, FloatsHoldingWholeNumbersReadAsThoseInts) {
  struct Case {
    float stored;
    int read;  // with the default -1
  };
  // The edges are those of a 32-bit int. 2147483520 is the largest float below 2^31 and fits;
  // 2147483648 is 2^31 itself and does not, while -2^31 is exactly INT_MIN and does. -0.25 must
  // give the default, not be cut to 0.
  const Case cases[] = {{100.0f, 100}, {0.0f, 0}, {-3000.0f, -3000}, {16777216.0f, 16777216},
                        {2147483520.0f, 2147483520}, {2147483648.0f, -1}, {-2147483648.0f, INT_MIN},
                        {100.5f, -1}, {-0.25f, -1}, {INFINITY, -1}};
  for (const auto& c : cases) {
    store->SetFloat("Cash", c.stored);
    EXPECT_EQ(store->GetInt("Cash", -1), c.read) << c.stored;
  }
  store->SetFloat("Cash", 100.0f);
  // The read has to yield 100 for the sum to be 160. If it gave the default 0, this write would
  // leave 60 and the balance would be lost.
  store->SetInt("Cash", store->GetInt("Cash", 0) + 60);
  EXPECT_EQ(store->GetInt("Cash", 0), 160);
}

TEST_F(MemoryStoreTest, NaNIsRefusedAndTheOldValueKept) {
  store->SetFloat("musicVolume", 0.8f);
  store->SetFloat("musicVolume", std::numeric_limits<float>::quiet_NaN());
  // The refusal is logged as an error that names the key, since SetFloat gives the caller no
  // result checked here.
  EXPECT_TRUE(logged(LogLevel::Error, "musicVolume"));
  EXPECT_EQ(store->GetFloat("musicVolume", 0), 0.8f);
}

TEST_F(MemoryStoreTest, EntriesListEveryKeyWithTypeAndValueSorted) {
  store->SetFloat("sfxVolume", 0.25f);
  store->SetInt("Cash", -40);
  store->SetInt("GModeID", 2);
  // The keys were written in another order than the one expected below, so the sorting is the
  // store's work.
  auto entries = store->Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].key, "Cash");
  EXPECT_EQ(entries[0].type, KeyValueStore::ValueType::Int);
  EXPECT_EQ(entries[0].intValue, -40);
  EXPECT_EQ(entries[1].key, "GModeID");
  EXPECT_EQ(entries[1].intValue, 2);
  EXPECT_EQ(entries[2].key, "sfxVolume");
  EXPECT_EQ(entries[2].type, KeyValueStore::ValueType::Float);
  EXPECT_EQ(entries[2].floatValue, 0.25f);
}

// --- the file ---------------------------------------------------------------

class FileStoreTest : public StoreTest {
 protected:
  // Declared before path, whose initialiser uses it. It is destroyed after the test body has
  // ended, when the stores opened there as local variables are closed.
  TempDir dir;
  std::string path = dir.file("progress.db");
};

TEST_F(FileStoreTest, CreatesFileAndFolders) {
  // Neither a nor b exists yet, so opening has to create both levels.
  const std::string nested = dir.file("a/b/progress.db");
  auto store = KeyValueStore::Open(nested);
  EXPECT_FALSE(store->InMemory());
  EXPECT_EQ(store->Path(), nested);
  EXPECT_TRUE(fs::is_regular_file(nested));
  EXPECT_FALSE(logged(LogLevel::Error, ""));
}

TEST_F(FileStoreTest, ValuesPersistAcrossReopen) {
  {
    // The inner scope closes this store, so the values read below can only come from the file.
    // Cash is written twice to show that the later write replaces the first.
    auto store = KeyValueStore::Open(path);
    store->SetInt("Cash", 1234);
    store->SetInt("Cash", -55);
    store->SetFloat("sensitivity", 2.25f);
    store->SetInt("GModeProgress10", 3);
  }
  auto store = KeyValueStore::Open(path);
  EXPECT_EQ(store->GetInt("Cash", 0), -55);
  EXPECT_EQ(store->GetFloat("sensitivity", 0), 2.25f);
  EXPECT_EQ(store->GetInt("GModeProgress10", 0), 3);
  // The stored key GModeProgress10 must not answer for its own beginning.
  EXPECT_FALSE(store->Has("GModeProgress1"));
  EXPECT_EQ(store->Entries().size(), 3u);
}

TEST_F(FileStoreTest, EachWriteIsVisibleToOtherReadersAtOnce) {
  auto store = KeyValueStore::Open(path);
  store->SetInt("Cash", 10);
  // Read through a second connection while the store is still open, so the write must be committed
  // by the time SetInt returns.
  EXPECT_EQ(rawRows(path, "SELECT value FROM kv WHERE key = 'Cash'"), (Rows{{"10"}}));
  store->SetInt("Cash", 20);
  EXPECT_EQ(rawRows(path, "SELECT value FROM kv WHERE key = 'Cash'"), (Rows{{"20"}}));
}

// The game reads some keys every frame: each key is read from the file once,
// and every write reaches the file before the copy changes.
TEST_F(FileStoreTest, EachKeyIsReadFromTheFileOnceAndWritesGoThrough) {
  auto store = KeyValueStore::Open(path);
  // The steps run in order on one store, each building on the ones before, and fileReads is the
  // running total and not the cost of the step.
  struct Step {
    const char* what;
    std::function<void(KeyValueStore&)> act;
    size_t fileReads;  // after the step
  };
  // The first question costs one read, and the key's absence is then remembered, so a hundred more
  // leave the total at 1. sensitivity is written before it is ever asked for and needs no read at
  // all. Cash is new to the store and brings the total to 2.
  const Step steps[] = {
      {"an absent key is asked", [](KeyValueStore& s) { EXPECT_EQ(s.GetInt("GTutorialStep", 0), 0); }, 1},
      {"and asked again, in every frame",
       [](KeyValueStore& s) {
         for (int i = 0; i < 100; ++i) EXPECT_FALSE(s.Has("GTutorialStep"));
       },
       1},
      {"a write", [](KeyValueStore& s) { s.SetInt("GTutorialStep", 3); }, 1},
      {"reads the written value without the file",
       [](KeyValueStore& s) { EXPECT_EQ(s.GetInt("GTutorialStep", 0), 3); }, 1},
      {"a float", [](KeyValueStore& s) { s.SetFloat("sensitivity", 1.3f); }, 1},
      {"reads back bit for bit", [](KeyValueStore& s) { EXPECT_EQ(s.GetFloat("sensitivity", 0), 1.3f); }, 1},
      {"the other type replaces it", [](KeyValueStore& s) { s.SetInt("sensitivity", 2); }, 1},
      {"and reads as that type",
       [](KeyValueStore& s) {
         EXPECT_EQ(s.GetInt("sensitivity", 0), 2);
         // An int is not converted when read as a float, so the default 9 comes back although 2 is
         // stored.
         EXPECT_EQ(s.GetFloat("sensitivity", 9), 9);
       },
       1},
      {"another key is read from the file", [](KeyValueStore& s) { EXPECT_EQ(s.GetInt("Cash", 5), 5); }, 2},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act(*store);
    EXPECT_EQ(store->fileReads(), step.fileReads);
  }
  // The reads above were answered without the file, so a separate connection has to confirm that
  // the writes reached it.
  EXPECT_EQ(rawRows(path, "SELECT value FROM kv WHERE key = 'GTutorialStep'"), (Rows{{"3"}}));
  EXPECT_EQ(rawRows(path, "SELECT type, value FROM kv WHERE key = 'sensitivity'"), (Rows{{"int", "2"}}));
}

TEST_F(FileStoreTest, LayoutIsAPlainTableForTheSqliteTool) {
  {
    auto store = KeyValueStore::Open(path);
    store->SetInt("Cash", 42);
    store->SetFloat("sensitivity", 1.3f);
    store->SetFloat("sfxVolume", 0.5f);
  }
  EXPECT_EQ(rawRows(path, "SELECT name FROM pragma_table_info('kv')"), (Rows{{"key"}, {"type"}, {"value"}}));
  // 1.3f widened directly to a double is about 1.29999995, and that is what the query would show.
  // Reading 1.3 here means the store writes the double for the short decimal, which still gives
  // back the same float.
  EXPECT_EQ(rawRows(path, "SELECT key, type, typeof(value), value FROM kv ORDER BY key"),
            (Rows{{"Cash", "int", "integer", "42"},
                  {"sensitivity", "float", "real", "1.3"},
                  {"sfxVolume", "float", "real", "0.5"}}));
}

// One row inserted by hand. The type and value go into the SQL text as they stand, so a text value
// carries its own quotes; expected is ignored when the row is not readable.
struct HandEdit {
  const char* name;
  const char* type;
  const char* value;  // SQL literal
  bool readable;
  float expected;  // read with the type's reader
};

void PrintTo(const HandEdit& c, std::ostream* out) { *out << c.name; }

class HandEditedRows : public FileStoreTest, public testing::WithParamInterface<HandEdit> {};

// A sound row is read in place. A row that holds no readable value would be
// read as the default and overwritten at the next write (a balance beyond 32
// bits would come back as a fresh one), so its file is moved aside intact
// and reported like a damaged one.
TEST_P(HandEditedRows, AreReadWhenSoundAndMoveTheFileAsideOtherwise) {
  const HandEdit& c = GetParam();
  // Opened and closed at once so that the store makes its own table; the row under test is then
  // the only thing it did not write.
  KeyValueStore::Open(path).reset();
  rawExec(path, std::string("INSERT INTO kv VALUES ('k', '") + c.type + "', " + c.value + ")");
  // Taken before the store sees the row, as the reference for the moved file.
  const std::string original = readBytes(path);
  Log::Clear();
  auto store = KeyValueStore::Open(path);
  const bool isInt = std::string(c.type) == "int";
  // -1 marks an unreadable value. It cannot be mistaken for a good one, as the readable cases
  // expect 0.8, 2 and -7.
  const float read = isInt ? float(store->GetInt("k", -1)) : store->GetFloat("k", -1);
  EXPECT_EQ(read, c.readable ? c.expected : -1.0f);
  EXPECT_EQ(store->Entries().size(), c.readable ? 1u : 0u);
  auto moved = movedAside(dir.path());
  ASSERT_EQ(moved.size(), c.readable ? 0u : 1u);
  if (!c.readable) {
    EXPECT_TRUE(readBytes(moved[0]) == original) << "the moved file must keep the original bytes";
    EXPECT_TRUE(logged(LogLevel::Error, "key 'k' holds")) << "says which row is unreadable";
    EXPECT_TRUE(logged(LogLevel::Error, moved[0])) << "names where it went";
    // The moved file must still open as a database and contain the row, so that its owner can
    // recover the value.
    EXPECT_EQ(rawRows(moved[0], "SELECT value FROM kv WHERE key = 'k'").size(), 1u);
  }
  // The store has to accept writes in both outcomes, and for a float row the int also replaces the
  // type.
  store->SetInt("k", 5);
  EXPECT_EQ(store->GetInt("k", 0), 5);
}

// 3000000000 is above INT_MAX (2147483647), and -2147483649 is one below INT_MIN. 1e300 fits a
// double but not a float. A float row that holds the integer 2 is sound, because a whole number
// typed by hand ends up stored that way.
INSTANTIATE_TEST_SUITE_P(
    Rows, HandEditedRows,
    testing::Values(HandEdit{"floatTyped", "float", "0.8", true, 0.8f},
                    HandEdit{"floatWrittenAsInteger", "float", "2", true, 2.0f},
                    HandEdit{"intTyped", "int", "-7", true, -7.0f},
                    HandEdit{"intBeyond32Bits", "int", "10000000000", false, 0},
                    HandEdit{"intJustBeyond32Bits", "int", "3000000000", false, 0},
                    HandEdit{"intBelow32Bits", "int", "-2147483649", false, 0},
                    HandEdit{"intHoldingReal", "int", "2.5", false, 0},
                    HandEdit{"intHoldingText", "int", "'abc'", false, 0},
                    HandEdit{"floatBeyond32Bits", "float", "1e300", false, 0},
                    HandEdit{"floatHoldingText", "float", "'x'", false, 0}),
    [](const testing::TestParamInfo<HandEdit>& info) { return std::string(info.param.name); });

// --- unusable files ---------------------------------------------------------

struct BadFile {
  const char* name;
  // Called with a path where no file exists yet, and has to leave one there.
  std::function<void(const std::string& path)> make;
};

void PrintTo(const BadFile& c, std::ostream* out) { *out << c.name; }

// The seed is fixed and the sequence of mt19937 is set by the C++ standard, so each run tests the
// same bytes.
std::string randomBytes(size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(n, '\0');
  for (char& b : bytes) b = static_cast<char>(random() & 0xff);
  return bytes;
}

// Three kinds of file: some are not databases at all, some are sound databases whose tables are
// not laid out as the store needs, and the last is the store's own file with a page destroyed.
const BadFile kBadFiles[] = {
    {"randomBytes", [](const std::string& p) { writeBytes(p, randomBytes(8192, 7)); }},
    {"textFile", [](const std::string& p) { writeBytes(p, "Cash=5000\nsfxVolume=0.5\n"); }},
    {"kvWithOtherColumns",
     [](const std::string& p) { rawExec(p, "CREATE TABLE kv (name TEXT, amount INTEGER); INSERT INTO kv VALUES ('Cash', 9)"); }},
    {"otherDatabase",
     [](const std::string& p) { rawExec(p, "CREATE TABLE notes (text); INSERT INTO notes VALUES ('hi')"); }},
    {"kvBesideOtherTables",
     [](const std::string& p) {
       // The temporary store is closed at the end of this statement, before the second table is
       // added from outside.
       KeyValueStore::Open(p)->SetInt("Cash", 5);
       rawExec(p, "CREATE TABLE notes (text); INSERT INTO notes VALUES ('hi')");
     }},
    {"kvWithoutUniqueKey",
     [](const std::string& p) { rawExec(p, "CREATE TABLE kv (key, type, value); INSERT INTO kv VALUES ('Cash', 'int', 9)"); }},
    {"damagedPage",
     [](const std::string& p) {
       {
         // The scope closes the store before its bytes are read and overwritten.
         auto store = KeyValueStore::Open(p);
         for (int i = 0; i < 50; ++i) store->SetInt("key" + std::to_string(i), i);
       }
       std::string bytes = readBytes(p);
       // The file must have at least three pages of 4096 bytes, 12288 in all, so that a whole page
       // can be replaced inside it without changing its length.
       ASSERT_GE(bytes.size(), 3 * 4096u);
       // Overwrites bytes 4096 to 8191, the second page. The first page, with the file header,
       // stays whole, so the file still looks like a database and the damage shows only further
       // in.
       bytes.replace(4096, 4096, randomBytes(4096, 3));
       writeBytes(p, bytes);
     }},
};

class UnusableFiles : public FileStoreTest, public testing::WithParamInterface<BadFile> {};

TEST_P(UnusableFiles, AreMovedAsideIntactAndReplacedByAFreshStore) {
  GetParam().make(path);
  const std::string original = readBytes(path);
  // readBytes also returns nothing for a missing file, so this catches a case that failed to make
  // one.
  ASSERT_FALSE(original.empty());
  Log::Clear();

  auto store = KeyValueStore::Open(path);

  auto moved = movedAside(dir.path());
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_TRUE(readBytes(moved[0]) == original) << "the moved file must keep the original bytes";
  // The moved file's name begins with the store's path, so the path alone would match that name
  // too. With the closing quote the match needs the store's own name.
  EXPECT_TRUE(logged(LogLevel::Error, path + "'")) << "names the store file";
  EXPECT_TRUE(logged(LogLevel::Error, moved[0])) << "names where it went";
  EXPECT_FALSE(store->InMemory());
  EXPECT_EQ(store->Path(), path);
  EXPECT_TRUE(store->Entries().empty());
  store->SetInt("Cash", 77);
  // Closed and opened again to show that the fresh store writes to the file at the old path.
  store.reset();
  EXPECT_EQ(KeyValueStore::Open(path)->GetInt("Cash", 0), 77);
}

INSTANTIATE_TEST_SUITE_P(Files, UnusableFiles, testing::ValuesIn(kBadFiles),
                         [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

// Both moves can fall within one second, when a name built from the time alone would be the same
// twice. The contents are sorted before comparing, since it matters that both survive and not
// which name each got.
TEST_F(FileStoreTest, ASecondBadFileNeverReplacesTheFirstMovedOne) {
  writeBytes(path, "first");
  KeyValueStore::Open(path).reset();
  writeBytes(path, "second");
  KeyValueStore::Open(path).reset();
  auto moved = movedAside(dir.path());
  ASSERT_EQ(moved.size(), 2u);
  std::vector<std::string> contents = {readBytes(moved[0]), readBytes(moved[1])};
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

struct UsableFile {
  const char* name;
  const char* sql;  // run on the file before opening; nullptr: an empty file
  const char* check = nullptr;  // a query whose one row must read "1" afterwards
};

void PrintTo(const UsableFile& c, std::ostream* out) { *out << c.name; }

class UsableInPlace : public FileStoreTest, public testing::WithParamInterface<UsableFile> {};

TEST_P(UsableInPlace, IsOpenedWithoutMovingAnything) {
  // SQLite takes a file of zero length as a new, empty database, so it has nothing to preserve and
  // can be used where it is.
  if (GetParam().sql)
    rawExec(path, GetParam().sql);
  else
    writeBytes(path, "");
  auto store = KeyValueStore::Open(path);
  store->SetInt("Cash", 3);
  EXPECT_FALSE(store->InMemory());
  EXPECT_TRUE(movedAside(dir.path()).empty());
  EXPECT_FALSE(logged(LogLevel::Error, ""));
  // Closed before the query, which then sees what is left in the file after the store has written
  // its own key and gone.
  store.reset();
  if (GetParam().check) {
    EXPECT_EQ(rawRows(path, GetParam().check), (Rows{{"1"}}));
  }
}

// The second case is a table that already fits and holds a row; its value must still be 1 after
// the store has opened the file and added Cash.
INSTANTIATE_TEST_SUITE_P(Files, UsableInPlace,
                         testing::Values(UsableFile{"emptyFile", nullptr},
                                         UsableFile{"ourOwnTable",
                                                    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL "
                                                    "CHECK (type IN ('int', 'float')), value NOT NULL); "
                                                    "INSERT INTO kv VALUES ('Rated', 'int', 1)",
                                                    "SELECT value FROM kv WHERE key = 'Rated'"}),
                         [](const testing::TestParamInfo<UsableFile>& info) { return std::string(info.param.name); });

TEST_F(FileStoreTest, UncreatableFolderFallsBackToMemory) {
  // A regular file stands where a parent folder is needed, so creating the folder fails whatever
  // rights the user has, even for root.
  writeBytes(dir.file("blocker"), "a file where a folder should be");
  const std::string blocked = dir.file("blocker/sub/progress.db");
  auto store = KeyValueStore::Open(blocked);
  EXPECT_TRUE(store->InMemory());
  EXPECT_TRUE(logged(LogLevel::Error, blocked));
  store->SetFloat("sfxVolume", 0.9f);
  EXPECT_EQ(store->GetFloat("sfxVolume", 0), 0.9f);
  // The store must not remove or replace the file that is in its way.
  EXPECT_EQ(readBytes(dir.file("blocker")), "a file where a folder should be");
}

TEST_F(FileStoreTest, AFileLockedByAnotherProgramIsLeftAlone) {
  {
    auto store = KeyValueStore::Open(path);
    store->SetInt("Cash", 500);
  }
  // In WAL mode other connections can still read during an exclusive transaction. With a rollback
  // journal they cannot, so the store below is really locked out.
  rawExec(path, "PRAGMA journal_mode = DELETE");
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // The transaction is left open on purpose and holds the lock while the store tries to open the
  // file.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; UPDATE kv SET value = 600", nullptr, nullptr, nullptr), SQLITE_OK);

  auto store = KeyValueStore::Open(path);
  // A locked file is not a damaged one: the store works in memory and logs an error, and the file
  // keeps its name.
  EXPECT_TRUE(store->InMemory());
  EXPECT_TRUE(logged(LogLevel::Error, path));
  EXPECT_TRUE(movedAside(dir.path()).empty());

  // Undoes the uncommitted 600, so the 500 saved at the start must be found again once the lock is
  // gone.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(KeyValueStore::Open(path)->GetInt("Cash", 0), 500);
}

// --- the current store --------------------------------------------------------

TEST_F(StoreTest, CurrentIsTheInstalledStoreUntilItGoes) {
  auto mine = KeyValueStore::Open(":memory:");
  // Passes a bare pointer: mine still owns the store, and SetCurrent only says which one Current
  // returns.
  KeyValueStore::SetCurrent(mine.get());
  EXPECT_EQ(&KeyValueStore::Current(), mine.get());
  KeyValueStore::Current().SetInt("Cash", 9);
  EXPECT_EQ(mine->GetInt("Cash", 0), 9);

  TempDir dir;
  auto file = KeyValueStore::Open(dir.file("progress.db"));
  KeyValueStore::SetCurrent(file.get());
  EXPECT_EQ(&KeyValueStore::Current(), file.get());
  file.reset();  // a destroyed store must not stay current
  EXPECT_TRUE(KeyValueStore::Current().InMemory());
  // Leaves no store installed for the tests that follow.
  KeyValueStore::SetCurrent(nullptr);
}

TEST_F(StoreTest, WithoutAnInstalledStoreOneInMemoryIsUsedAndWarnedOnce) {
  // A fresh process, so the fallback has not been made yet.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Failed checks in the child would not reach this process, so the result is its exit code: 0
  // only if the fallback is in memory, later calls return the same store with the value 4 in it,
  // and the warning was logged once over all calls.
  EXPECT_EXIT(
      {
        Log::Clear();
        KeyValueStore& fallback = KeyValueStore::Current();
        fallback.SetInt("Cash", 4);
        bool same = &KeyValueStore::Current() == &fallback && KeyValueStore::Current().GetInt("Cash", 0) == 4;
        std::exit(fallback.InMemory() && same && countLines("no store installed") == 1 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace lf::platform
