/*
 * Loads a scene fixture into a Runtime and checks which level the GameManager builds from the
 * stored, or test, mode and progression. Load() makes everything anew, and the manager sets up its
 * level in the first frame, so whatever should steer it must be in the DB or set by the before
 * hook by then. The results are read from the scene's objects, the UIManager, the log and the
 * store. Further tests cover the shuffling of placements, the unlocking rule, pausing and the
 * rewards paid after an ad.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "audio/SFX.h"
#include "items/CashItem.h"
#include "levels/DB.h"
#include "levels/GameManager.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Physics.h"
#include "platform/render/Light.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "ui/UIManager.h"

namespace lf {
namespace {

using namespace platform;

// A file that can't be opened isn't reported here: the result is then an empty string, which goes
// on to LoadSceneText.
std::string ReadFixture() {
  std::ifstream in(LF_TEST_DIR "/levels/Modes.json");
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The Modes fixture: three environments EnvA..EnvC, each with groups Small
// (three placements), Big (one), Ground (none), Luxury (two), three cameras,
// three guards and three progressions (targets 100, 200, 300).
class LevelSetUp : public ::testing::Test {
 protected:
  // The store is current before a Runtime exists, so tests can fill the DB before they call
  // Load(). It also outlives each Runtime, so stored values carry over when one test loads several
  // times.
  void SetUp() override {
    store = KeyValueStore::Open(":memory:");
    KeyValueStore::SetCurrent(store.get());
  }
  // The Runtime goes first, while the store is still current, so anything torn down with it still
  // has a store to reach.
  void TearDown() override {
    rt.reset();
    KeyValueStore::SetCurrent(nullptr);
  }
  // Loads the fixture; `before` runs after loading and before the first frame.
  void Load(uint64_t seed = 1, const std::function<void(GameManager&)>& before = {}) {
    // Destroying the old Runtime first means that two never exist at once. From here until they
    // are set again below, audio and gm must not be used, as they point into the old one.
    rt.reset();
    rt = std::make_unique<Runtime>();
    // Seeded before the scene loads, so a shuffle depends on the seed alone and can be repeated.
    rt->random().Seed(seed);
    rt->Install(std::make_unique<Physics>(*rt));
    audio = &RecordingAudioDevice::InstallIn(*rt);
    std::string error;
    // ASSERT macros work only in functions that return void, and a failure leaves Load(), not the
    // test that called it.
    ASSERT_TRUE(rt->LoadSceneText("Modes", ReadFixture(), &error)) << error;
    gm = GameManager::ins.get();
    ASSERT_NE(gm, nullptr);
    if (before) before(*gm);
    rt->Frame(1.0f / 60);
  }
  GameObject* Find(const std::string& path) { return rt->Find(path); }
  // False both for a missing object and for one that is switched off. Tests that need to know that
  // an environment was destroyed compare Find() with nullptr instead.
  bool Active(const std::string& path) {
    GameObject* o = Find(path);
    return o && o->activeInHierarchy();
  }
  int Clicks() {
    int n = 0;
    for (const auto& p : audio->plays()) n += p.clip == "click";
    return n;
  }

  std::unique_ptr<KeyValueStore> store;
  std::unique_ptr<Runtime> rt;
  RecordingAudioDevice* audio = nullptr;
  GameManager* gm = nullptr;
};

// Nothing stored reads as mode 0 and progression 0. The environments of the other modes are gone
// from the scene, not just inactive.
TEST_F(LevelSetUp, FreshStorePlaysFirstModeFirstProgression) {
  Load();
  EXPECT_TRUE(Active("EnvA"));
  EXPECT_EQ(Find("EnvB"), nullptr);
  EXPECT_EQ(Find("EnvC"), nullptr);
  EXPECT_EQ(UIManager::ins->targetCash, 100);
  EXPECT_FLOAT_EQ(rt->time().timeScale, 1);
  EXPECT_FALSE(Active("EnvA/Cams/Cam1"));
  EXPECT_NEAR(Find("Player")->transform().position().x, 10, 1e-4);
}

// Stored numbers count from 0: mode 1 is EnvB, and progress 2 is the third progression, whose
// target is 300.
TEST_F(LevelSetUp, StoredModeAndProgressionBuildThatLevel) {
  DB::ModeID(1);
  DB::ModeProgress(1, true, 2);
  Load();
  EXPECT_EQ(Find("EnvA"), nullptr);
  EXPECT_TRUE(Active("EnvB"));
  EXPECT_EQ(Find("EnvC"), nullptr);
  EXPECT_EQ(Find("Light")->GetComponent<Light>()->color, Color(0, 1, 0, 1));
  EXPECT_TRUE(Active("EnvB/Cams/Cam1"));
  EXPECT_TRUE(Active("EnvB/Cams/Cam2"));
  EXPECT_FALSE(Active("EnvB/Cams/Cam3"));
  EXPECT_TRUE(Active("EnvB/Guards/Guard1"));
  EXPECT_FALSE(Active("EnvB/Guards/Guard2"));
  EXPECT_TRUE(Active("EnvB/Guards/Guard3"));
  Transform& player = Find("Player")->transform();
  EXPECT_NEAR(player.position().x, 30, 1e-4);
  EXPECT_NEAR(player.eulerAngles().y, 90, 1e-3);
  EXPECT_EQ(UIManager::ins->targetCash, 300);
}

// Test numbers count from 1: testModeNum 1 is EnvA and testProgressionNum 2 has target 200. The
// stored mode 2 would have kept EnvC.
TEST_F(LevelSetUp, TestModeIgnoresTheStore) {
  DB::ModeID(2);
  Load(1, [](GameManager& g) {
    g.testMode = true;
    g.testModeNum = 1;
    g.testProgressionNum = 2;
  });
  EXPECT_TRUE(Active("EnvA"));
  EXPECT_EQ(Find("EnvC"), nullptr);
  EXPECT_EQ(UIManager::ins->targetCash, 200);
}

// The warning counts progressions from 1, as a designer and --progression
// do: stored progress 7 is the eighth progression.
TEST_F(LevelSetUp, ProgressionOutsideTheModePlaysItsLastWithAWarning) {
  struct Case {
    bool testMode;
    int progression;  // stored progress, or test number counted from 1
    const char* warning;
  };
  // Valid stored progress is 0 to 2, so 3 is already one too many and is reported as 4. Test
  // number 0 lies below the range and plays the last progression too, not the first.
  const Case cases[] = {
      {false, 7, "progression 8 (counted from 1) is outside mode 0, which has 3; playing progression 3"},
      {false, 3, "progression 4 (counted from 1) is outside mode 0, which has 3; playing progression 3"},
      {true, 5, "progression 5 (counted from 1) is outside mode 0, which has 3; playing progression 3"},
      {true, 0, "progression 0 (counted from 1) is outside mode 0"},
  };
  for (const auto& c : cases) {
    // Messages left from the previous case could otherwise satisfy the check for a warning.
    Log::Clear();
    DB::ModeID(0);
    // In test mode the stored progress is a valid 0, so the warning can only come from the test
    // number.
    DB::ModeProgress(0, true, c.testMode ? 0 : c.progression);
    Load(1, [&](GameManager& g) {
      g.testMode = c.testMode;
      g.testModeNum = 1;
      g.testProgressionNum = c.progression;
    });
    EXPECT_EQ(UIManager::ins->targetCash, 300) << c.warning;
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, c.warning)) << c.warning;
    EXPECT_TRUE(Active("EnvA/Guards/Guard3")) << c.warning;
  }
}

// A stored or test mode beyond the scene's modes plays the nearest one that
// exists, with a warning, instead of destroying every environment.
TEST_F(LevelSetUp, ModeOutsideTheListPlaysTheNearestModeWithAWarning) {
  struct Case {
    bool testMode;
    int mode;  // stored index, or test number counted from 1
    const char* played;
    const char* warning;
  };
  // Unlike progressions, modes stop at the nearer end: -1 plays mode 0, while 5 and 99 play mode
  // 2. The message counts modes from 0 even in test mode, so test number 4 is reported as mode 3
  // and test number 0 as mode -1.
  const Case cases[] = {
      {false, 5, "EnvC", "mode 5 is outside the scene's modes (it has 3); playing mode 2"},
      {false, 99, "EnvC", "mode 99 is outside"},
      {false, -1, "EnvA", "mode -1 is outside the scene's modes (it has 3); playing mode 0"},
      {true, 4, "EnvC", "mode 3 is outside"},
      {true, 0, "EnvA", "mode -1 is outside"},
  };
  for (const auto& c : cases) {
    Log::Clear();
    DB::ModeID(c.testMode ? 0 : c.mode);
    Load(1, [&](GameManager& g) {
      g.testMode = c.testMode;
      g.testModeNum = c.mode;
      g.testProgressionNum = 1;
    });
    for (const char* env : {"EnvA", "EnvB", "EnvC"})
      EXPECT_EQ(Active(env), std::string(env) == c.played) << env << " for mode " << c.mode;
    // Each case plays the first progression, through an absent stored value or test number 1, so
    // the target is 100 whichever mode is played.
    EXPECT_EQ(UIManager::ins->targetCash, 100) << c.mode;
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, c.warning)) << c.mode;
  }
}

// Every placement ends on a distinct former place of its group, with that
// place's rotation; empty and one-element groups stay as they are.
TEST_F(LevelSetUp, ShuffleMovesEachPlacementToADistinctFormerPlace) {
  // The index into this list becomes a digit of order: A at x 3, B at x 1 and C at x 2 give "201".
  const std::vector<std::pair<Vec3, float>> places = {{{1, 0, 0}, 0}, {{2, 0, 0}, 90}, {{3, 0, 0}, 180}};
  std::set<std::string> permutations;
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    Load(seed);
    std::string order;
    std::set<int> taken;
    for (const char* name : {"A", "B", "C"}) {
      Transform& t = Find(std::string("EnvA/Small/") + name)->transform();
      int at = -1;
      for (int k = 0; k < 3; ++k)
        if (glm::distance(t.position(), places[size_t(k)].first) < 1e-4) at = k;
      // Must stop the test, because at is used as an index on the next line and -1 would become a
      // huge size_t.
      ASSERT_GE(at, 0) << "not on a former place";
      EXPECT_NEAR(t.eulerAngles().y, places[size_t(at)].second, 1e-3);
      taken.insert(at);
      order += char('0' + at);
    }
    EXPECT_EQ(taken.size(), 3u) << "two placements share a place";
    permutations.insert(order);
    // A group of one has nowhere to move to, so Solo keeps both its position and its turn of 45
    // degrees.
    Transform& solo = Find("EnvA/Big/Solo")->transform();
    EXPECT_NEAR(glm::distance(solo.position(), Vec3(5, 1, 5)), 0, 1e-4);
    EXPECT_NEAR(solo.eulerAngles().y, 45, 1e-3);
  }
  // Three placements have 3 * 2 * 1 = 6 orders, and across the 60 seeds each must turn up, so no
  // order is out of the shuffle's reach.
  EXPECT_EQ(permutations.size(), 6u);
}

// An empty entry in a group gives no place: the live placements still trade
// only their own places (none lands on the origin), and the hole is named.
TEST_F(LevelSetUp, EmptyPlacementTakesNoPartInTheShuffle) {
  const std::vector<Vec3> places = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    Log::Clear();
    Load(seed, [](GameManager& g) {
      auto& small = g.modes[0].smallItems;
      // The hole goes between live entries, which then sit at indices 0, 2 and 3 of a list of
      // four.
      small.insert(small.begin() + 1, Ref<GameObject>());
    });
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "modes[0].smallItems[1] is empty"));
    std::set<int> taken;
    for (const char* name : {"A", "B", "C"}) {
      const Vec3 p = Find(std::string("EnvA/Small/") + name)->transform().position();
      for (int k = 0; k < 3; ++k)
        if (glm::distance(p, places[size_t(k)]) < 1e-4) taken.insert(k);
    }
    // A placement on the origin matches none of the three places, and two on the same place count
    // once, so both would leave fewer than three.
    EXPECT_EQ(taken.size(), 3u) << "seed " << seed << ": a placement left the group's places";
  }
}

TEST_F(LevelSetUp, LevelUpgradeFollowsTheProgressRule) {
  struct Case {
    int mode, progress, unlocked, total;
    int wantProgress, wantUnlocked;
  };
  // From progress 2 on, a step needs the current mode to be the newest unlocked one and a further
  // mode to exist. Mode 0 with progress 2, 0 unlocked and a total of 3 goes to progress 3 and 1
  // unlocked; mode 1 with 2 unlocked stays as it is.
  const Case cases[] = {
      {0, 0, 0, 0, 1, 0}, {0, 1, 0, 0, 2, 0},   // the first two steps always advance
      {0, 2, 0, 0, 2, 0}, {0, 5, 0, 0, 5, 0},   // no further mode to unlock
      {0, 2, 0, 3, 3, 1},                       // unlocks the next mode
      {1, 2, 2, 3, 2, 2},                       // not the newest unlocked mode
      {2, 3, 2, 2, 3, 2},                       // all modes unlocked already
  };
  // One load serves all cases, because LevelUpgrade works from the DB values at the time of the
  // call.
  Load();
  for (const auto& c : cases) {
    DB::ModeID(c.mode);
    DB::ModeProgress(c.mode, true, c.progress);
    DB::UnlockedModes(c.unlocked);
    DB::TotalModes(c.total);
    gm->LevelUpgrade();
    EXPECT_EQ(DB::ModeProgress(c.mode, false, 0), c.wantProgress) << c.mode << "/" << c.progress;
    EXPECT_EQ(DB::UnlockedModes(), c.wantUnlocked) << c.mode << "/" << c.progress;
  }
}

TEST_F(LevelSetUp, PauseThenResume) {
  Load();
  // Drops sounds recorded during loading, so the count at the end covers just the two PauseGame
  // calls, one click each.
  audio->Clear();
  auto* player = Find("Player")->GetComponent<PlayerController>();
  // No frame runs between the call and the checks: time scale, panel and player control all change
  // within the call itself.
  gm->PauseGame(true);
  EXPECT_FLOAT_EQ(rt->time().timeScale, 0);
  EXPECT_TRUE(Active("UI/Pause"));
  EXPECT_FALSE(player->isControllable);
  gm->PauseGame(false);
  EXPECT_FLOAT_EQ(rt->time().timeScale, 1);
  EXPECT_FALSE(Active("UI/Pause"));
  EXPECT_TRUE(player->isControllable);
  EXPECT_EQ(Clicks(), 2);
}

// The level's 700 is already in Cash, and the reward adds tarAchieved again: 700 + 700 = 1400. The
// total on screen must show the new sum at once.
TEST_F(LevelSetUp, DoubleRewardPaysTheLevelCashOnceMore) {
  Load();
  UIManager::ins->tarAchieved = 700;
  DB::Cash(700);  // the level's own credit
  gm->DoubleRewardOnAd();
  EXPECT_EQ(DB::Cash(), 1400);
  EXPECT_EQ(Find("UI/Total")->GetComponent<Text>()->GetText(), "1400");
  EXPECT_FALSE(Active("UI/Bar"));
}

TEST_F(LevelSetUp, RewardForAVanishedItemStillClosesItsPanel) {
  Load();
  GameObject* item = rt->CreateObject("Loot");
  gm->currentCashItem = item->AddComponent<CashItem>();
  // Sets by hand the state of an open gold panel: panel on, controls off, player held. The reward
  // call must undo all three although the item is gone.
  Find("UI/Gold")->SetActive(true);
  Find("UI/Controls")->SetActive(false);
  Find("Player")->GetComponent<PlayerController>()->isControllable = false;
  rt->Destroy(item);
  // The frame lets the destruction finish before the reward arrives.
  rt->Frame(1.0f / 60);
  gm->GoldCashItemOnAd();
  EXPECT_FALSE(Active("UI/Gold"));
  EXPECT_TRUE(Active("UI/Controls"));
  EXPECT_TRUE(Find("Player")->GetComponent<PlayerController>()->isControllable);
  EXPECT_TRUE(Log::Contains(LogLevel::Debug, "Reward Given after Watching Ad."));
}

}  // namespace
}  // namespace lf
