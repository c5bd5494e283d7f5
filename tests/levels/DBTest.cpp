/*
 * Tests the DB accessors against an in-memory KeyValueStore that the fixture makes current, so a
 * value can go in through one side and be read back through the other. Two hand-written tables
 * pair each property's getter and setter with its store key and its value when absent, and the
 * table-driven tests loop over them. ModeProgress also takes a mode index and a write flag, so it
 * has tests of its own. The last test holds the DB::Keys() listing against the same tables.
 */
#include "levels/DB.h"

#include "platform/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace lf {
namespace {

using platform::KeyValueStore;

// A row names the same overloaded DB function twice; the types of get and set pick the overload,
// so the order of the members must match the rows below.
struct IntProperty {
  const char* name;
  const char* key;
  int absent;
  int (*get)();
  void (*set)(int);
};

struct FloatProperty {
  const char* name;
  const char* key;
  float absent;
  float (*get)();
  void (*set)(float);
};

// The name is what DB::Keys() calls the member and the key is what the store holds, and they may
// differ: AmountOnStart lives under GGemsOnStart. A row's position gives its test value, 100 plus
// the index. appMultisample is the one row whose absent value is -1 instead of 0.
const std::vector<IntProperty> kInts = {
    {"TutorialStep", "GTutorialStep", 0, &DB::TutorialStep, &DB::TutorialStep},
    {"AmountOnStart", "GGemsOnStart", 0, &DB::AmountOnStart, &DB::AmountOnStart},
    {"Cash", "Cash", 0, &DB::Cash, &DB::Cash},
    {"ModeID", "GModeID", 0, &DB::ModeID, &DB::ModeID},
    {"UnlockedModes", "UnlockedModes", 0, &DB::UnlockedModes, &DB::UnlockedModes},
    {"TotalModes", "GTotalModes", 0, &DB::TotalModes, &DB::TotalModes},
    {"qualityLevel", "qualityLevel", 0, &DB::qualityLevel, &DB::qualityLevel},
    {"Rated", "Rated", 0, &DB::Rated, &DB::Rated},
    {"FirstLanguageSelection", "LanguageSelection", 0, &DB::FirstLanguageSelection, &DB::FirstLanguageSelection},
    {"LanguageID", "Language", 0, &DB::LanguageID, &DB::LanguageID},
    {"UserConsent", "UserConsent", 0, &DB::UserConsent, &DB::UserConsent},
    {"MenuEnter", "MenuEnter", 0, &DB::MenuEnter, &DB::MenuEnter},
    {"MenuMode_Clicks", "MenuMode_Clicks", 0, &DB::MenuMode_Clicks, &DB::MenuMode_Clicks},
    {"appFullscreen", "appFullscreen", 0, &DB::appFullscreen, &DB::appFullscreen},
    {"appMultisample", "appMultisample", -1, &DB::appMultisample, &DB::appMultisample},
};

// A row added here also needs a value in the float test's array, which is indexed in step with
// this table.
const std::vector<FloatProperty> kFloats = {
    {"sfxVolume", "sfxVolume", 0.5f, &DB::sfxVolume, &DB::sfxVolume},
    {"musicVolume", "musicVolume", 0.5f, &DB::musicVolume, &DB::musicVolume},
    {"sensitivity", "sensitivity", 1.3f, &DB::sensitivity, &DB::sensitivity},
};

class DBTest : public testing::Test {
 protected:
  void SetUp() override { KeyValueStore::SetCurrent(store.get()); }
  // Runs before the fixture's unique_ptr frees the store, so no pointer to a freed store stays
  // current.
  void TearDown() override { KeyValueStore::SetCurrent(nullptr); }

  // gtest builds a new fixture for each test, so each one starts with an empty store.
  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(":memory:");
};

TEST_F(DBTest, FreshStoreYieldsTheAbsentValuesAndReadingWritesNothing) {
  for (const auto& p : kInts) EXPECT_EQ(p.get(), p.absent) << p.name;
  for (const auto& p : kFloats) EXPECT_EQ(p.get(), p.absent) << p.name;
  // With false as the second argument the call is a read, and the check below shows that it leaves
  // no key behind.
  for (int mode : {0, 1, 2, 3, 10, 12}) EXPECT_EQ(DB::ModeProgress(mode, false, 0), 0) << mode;
  EXPECT_TRUE(store->Entries().empty());
}

TEST_F(DBTest, EachIntPropertyLivesUnderItsOwnKeyAsAnInt) {
  // All values are set before the first is read back, so two properties sharing a key would show:
  // the later write would replace the earlier value.
  for (size_t i = 0; i < kInts.size(); ++i) kInts[i].set(100 + static_cast<int>(i));
  for (size_t i = 0; i < kInts.size(); ++i) {
    const auto& p = kInts[i];
    EXPECT_EQ(p.get(), 100 + static_cast<int>(i)) << p.name;
    // The fallback -1 differs from every expected value, as those start at 100, so a missing key
    // can't pass for a stored one.
    EXPECT_EQ(store->GetInt(p.key, -1), 100 + static_cast<int>(i)) << p.name << " under " << p.key;
  }
  auto entries = store->Entries();
  ASSERT_EQ(entries.size(), kInts.size()) << "one key per property, nothing else";
  for (const auto& e : entries) EXPECT_EQ(e.type, KeyValueStore::ValueType::Int) << e.key;
}

TEST_F(DBTest, EachFloatPropertyLivesUnderItsOwnKeyAsAFloat) {
  // musicVolume gets 0, which must come back as a stored zero and not as its absent value 0.5.
  const float values[] = {0.8f, 0.0f, 2.25f};
  for (size_t i = 0; i < kFloats.size(); ++i) kFloats[i].set(values[i]);
  for (size_t i = 0; i < kFloats.size(); ++i) {
    const auto& p = kFloats[i];
    EXPECT_EQ(p.get(), values[i]) << p.name;
    EXPECT_EQ(store->GetFloat(p.key, -1), values[i]) << p.name << " under " << p.key;
  }
  auto entries = store->Entries();
  ASSERT_EQ(entries.size(), kFloats.size());
  for (const auto& e : entries) EXPECT_EQ(e.type, KeyValueStore::ValueType::Float) << e.key;
}

// Nothing is clamped on the way in or out: -250 comes back as it is, and adding 5 to it gives
// -245.
TEST_F(DBTest, ValuesAreStoredUnchecked) {
  DB::Cash(-250);
  EXPECT_EQ(DB::Cash(), -250);
  EXPECT_EQ(store->GetInt("Cash", 0), -250);
  DB::Cash(DB::Cash() + 5);
  EXPECT_EQ(DB::Cash(), -245);
  DB::sfxVolume(3.5f);
  DB::sensitivity(-1.0f);
  EXPECT_EQ(DB::sfxVolume(), 3.5f);
  EXPECT_EQ(DB::sensitivity(), -1.0f);
}

// Changes the data behind DB's back, first in the same store and then by swapping the current
// store. A cached Cash would give 10 where 11 is expected, and 11 where the second store has no
// entry and gives 0.
TEST_F(DBTest, ReadsGoToTheStoreEveryTime) {
  DB::Cash(10);
  store->SetInt("Cash", 11);
  EXPECT_EQ(DB::Cash(), 11);

  auto other = KeyValueStore::Open(":memory:");
  other->SetFloat("sensitivity", 2.0f);
  KeyValueStore::SetCurrent(other.get());
  EXPECT_EQ(DB::sensitivity(), 2.0f);
  EXPECT_EQ(DB::Cash(), 0);
}

TEST_F(DBTest, ModeProgressWritesOnlyWhenAsked) {
  EXPECT_EQ(DB::ModeProgress(2, true, 5), 5);
  EXPECT_EQ(store->GetInt("GModeProgress2", -1), 5);
  EXPECT_EQ(DB::ModeProgress(2, false, 0), 5);

  // Mode 3 has no entry yet, so the read gives 0 and not the 9 passed in. Once 4 is stored, the
  // same call returns 4 and doesn't replace it.
  EXPECT_EQ(DB::ModeProgress(3, false, 9), 0);
  EXPECT_FALSE(store->Has("GModeProgress3"));
  store->SetInt("GModeProgress3", 4);
  EXPECT_EQ(DB::ModeProgress(3, false, 9), 4);
  EXPECT_EQ(store->GetInt("GModeProgress3", -1), 4);
}

TEST_F(DBTest, ModeProgressKeysAreThePlainDecimalIndex) {
  struct Case {
    int mode;
    const char* key;
    int value;
  };
  // Modes 1, 10 and 12 begin with the same digit, so their different values show that the keys
  // stay apart.
  const Case cases[] = {{0, "GModeProgress0", 3}, {1, "GModeProgress1", 7}, {10, "GModeProgress10", 70},
                        {12, "GModeProgress12", 2}};
  for (const auto& c : cases) DB::ModeProgress(c.mode, true, c.value);
  for (const auto& c : cases) {
    EXPECT_EQ(DB::ModeProgress(c.mode, false, 0), c.value) << c.key;
    EXPECT_EQ(store->GetInt(c.key, -1), c.value) << c.key;
  }
  EXPECT_EQ(store->Entries().size(), std::size(cases));
}

// The published table of keys agrees, row by row, with what each property
// really reads and writes (the tables above are written independently).
TEST_F(DBTest, TheKeyTableListsEveryKeyAsThePropertiesUseIt) {
  // Names are unique and each plain row must be found in one of the two tables, so a count equal
  // to their combined size means no property is left out.
  size_t plainRows = 0;
  std::set<std::string> members, keys;
  for (const auto& row : DB::Keys()) {
    SCOPED_TRACE(row.member);
    EXPECT_TRUE(members.insert(row.member).second) << "member listed twice";
    EXPECT_TRUE(keys.insert(row.key).second) << "key listed twice";
    // A per-mode row holds only the key's prefix; mode 4, for example, is stored under
    // GModeProgress4.
    if (row.perMode) {
      EXPECT_STREQ(row.member, "ModeProgress");
      EXPECT_STREQ(row.key, "GModeProgress");
      EXPECT_EQ(row.type, DB::Key::Type::Int);
      EXPECT_EQ(row.absent, float(DB::ModeProgress(4, false, 0)));
      continue;
    }
    ++plainRows;
    // Wrapped in std::string because comparing two char pointers would compare addresses, not
    // text.
    auto i = std::find_if(kInts.begin(), kInts.end(), [&](const IntProperty& p) { return p.name == std::string(row.member); });
    auto f = std::find_if(kFloats.begin(), kFloats.end(),
                          [&](const FloatProperty& p) { return p.name == std::string(row.member); });
    if (i != kInts.end()) {
      EXPECT_STREQ(row.key, i->key);
      EXPECT_EQ(row.type, DB::Key::Type::Int);
      // The store is still empty here, so get() returns the absent value.
      EXPECT_EQ(row.absent, float(i->get()));
    } else if (f != kFloats.end()) {
      EXPECT_STREQ(row.key, f->key);
      EXPECT_EQ(row.type, DB::Key::Type::Float);
      EXPECT_EQ(row.absent, f->get());
    } else {
      ADD_FAILURE() << "no property of this name";
    }
  }
  EXPECT_EQ(plainRows, kInts.size() + kFloats.size()) << "a property is missing from the table";
  EXPECT_TRUE(store->Entries().empty()) << "reading the absent values wrote to the store";
}

}  // namespace
}  // namespace lf
