// The store's keys live in one table (DB::Keys()): every read and write of
// a stored value in the game's code goes through DB, so a key's text, type
// and absent value are written once. The store itself (src/platform/store)
// and DB are the only code that calls the store's Get/Set by key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace lf::test {
namespace {

namespace fs = std::filesystem;

const fs::path kSourceRoot = fs::path(LF_TEST_DIR).parent_path() / "src";

// Where the store may be asked by key.
const std::vector<std::string> kStoreItself = {"platform/store/", "levels/DB.cpp"};

// Places that use the store by key for a reason the table cannot serve.
struct Allowed {
  const char* file;
  const char* text;  // a piece of the line
  const char* reason;
};
const Allowed kAllowed[] = {
    {"app/runtime/Game.cpp", "(v.key,",
     "a replay starts from the stored values it recorded, whatever keys they had"},
    {"platform/consent/LocalConsentService.cpp", "kChoiceKey",
     "the consent service keeps its own answer, as a consent SDK does; the engine layer knows no game table"},
};

// A call of the store's by-key getters and setters.
bool AsksTheStoreByKey(const std::string& line) {
  static const std::regex kCall(R"(\b(Get|Set)(Int|Float)\s*\()");
  return std::regex_search(line, kCall);
}

struct Use {
  std::string file;
  int line;
  std::string text;
};

std::vector<Use> StoreUses() {
  std::vector<Use> out;
  for (const auto& entry : fs::recursive_directory_iterator(kSourceRoot)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    const std::string file = entry.path().lexically_relative(kSourceRoot).generic_string();
    bool itself = false;
    for (const auto& s : kStoreItself) itself = itself || file.rfind(s, 0) == 0;
    if (itself) continue;
    std::ifstream in(entry.path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n)
      if (AsksTheStoreByKey(line)) out.push_back({file, n, line});
  }
  return out;
}

TEST(StoreAccessRules, TheRuleTellsStoreCallsFromLookalikes) {
  const struct {
    const char* line;
    bool flagged;
  } cases[] = {
      {"  store_->SetInt(kFullscreenKey, 1);", true},
      {"  const int n = store.GetInt(\"appMultisample\", -1);", true},
      {"  KeyValueStore::Current().GetFloat (\"sfxVolume\", 0.5f);", true},
      {"  glGetIntegerv(GL_VIEWPORT, viewport);", false},
      {"  button->SetInteractable(true);", false},
      {"  DB::Cash(DB::Cash() + 5);", false},
  };
  for (const auto& c : cases) EXPECT_EQ(AsksTheStoreByKey(c.line), c.flagged) << c.line;
}

TEST(StoreAccessRules, EveryStoredValueGoesThroughTheTable) {
  const std::vector<Use> uses = StoreUses();
  std::vector<bool> needed(std::size(kAllowed), false);
  for (const Use& u : uses) {
    bool allowed = false;
    for (size_t i = 0; i < std::size(kAllowed); ++i)
      if (u.file == kAllowed[i].file && u.text.find(kAllowed[i].text) != std::string::npos) {
        allowed = true;
        needed[i] = true;
      }
    if (!allowed)
      ADD_FAILURE() << "src/" << u.file << ":" << u.line << " reads or writes the store by key; add the key to "
                    << "DB::Keys() and use its DB accessor:\n  " << u.text;
  }
  for (size_t i = 0; i < std::size(kAllowed); ++i)
    EXPECT_TRUE(needed[i]) << "src/" << kAllowed[i].file << " no longer needs its exception (" << kAllowed[i].reason
                           << "); take it off the list";
}

TEST(StoreAccessRules, TheSourceTreeWasRead) {
  // The store's own code asks by key; if the scan missed it, it missed everything.
  std::ifstream db(kSourceRoot / "levels/DB.cpp");
  std::string text((std::istreambuf_iterator<char>(db)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(AsksTheStoreByKey(text)) << kSourceRoot / "levels/DB.cpp";
  EXPECT_FALSE(StoreUses().empty()) << "the listed exceptions were not found under " << kSourceRoot;
}

}  // namespace
}  // namespace lf::test
