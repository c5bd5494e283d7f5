#pragma once
// A runtime with the fake ad network installed, an in-memory store, and
// helpers to make an ad manager and a level (level manager and HUD).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeAdNetwork.h"
#include "ads/ADDelay.h"
#include "ads/Ads.h"
#include "ads/UserReward.h"
#include "levels/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/store/KeyValueStore.h"
#include "ui/UIManager.h"

namespace lf::test {

class AdsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    store = platform::KeyValueStore::Open(":memory:");
    platform::KeyValueStore::SetCurrent(store.get());
    rt.reset();  // one runtime at a time: the new one becomes the current one
    rt = std::make_unique<platform::Runtime>();
    net = static_cast<FakeAdNetwork*>(&rt->Install<AdService>(std::make_unique<FakeAdNetwork>(*rt)));
    Ads::ins.reset();
    UIManager::ins.reset();
    GameManager::ins.reset();
    ADDelay::ins.reset();
    UserReward::rewardType = RewardType::freeCoins;
    platform::Log::Clear();
  }
  void TearDown() override {
    rt.reset();
    platform::KeyValueStore::SetCurrent(nullptr);
  }

  // Scene text of an ad manager with our unit ids.
  static std::string AdsObject(const std::string& name = "Ads", bool testAds = false, bool printLogs = true) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "Ads", "testAds": )" + (testAds ? "true" : "false") +
           R"(, "appOpenID": "house:20481/1005", "bannerID_simple": "house:20481/1001",
           "bannerID_MedRec": "house:20481/1002", "interstitialID": "house:20481/1003",
           "rewardedID_Video": "house:20481/1004", "rewardedID_Inter": "house:20481/1006", "printLogs": )" +
           (printLogs ? "true" : "false") + "}]}";
  }
  // A level manager and a HUD with its notice panel and ADDelay.
  static std::string LevelObjects() {
    return R"({"name": "GameManager", "components": [{"type": "GameManager"}]},
      {"name": "HUD", "components": [{"type": "UIManager", "totalText": "./Total"},
                                     {"type": "ADDelay", "adDelayPanel": "./AdDelayPanel"}],
       "children": [{"name": "AdDelayPanel", "active": false}, {"name": "Total", "components": [{"type": "Text"}]}]})";
  }
  // Loads the objects (a comma-separated list) as a scene and runs its first frame.
  void Load(const std::string& objects) {
    std::string error;
    ASSERT_TRUE(rt->LoadSceneText("AdsTest", "{\"objects\": [" + objects + "]}", &error)) << error;
    Frames(1);
    ui = UIManager::ins.get();
    gm = GameManager::ins.get();
    delay = ADDelay::ins.get();
  }
  Ads* Find(const std::string& path) {
    platform::GameObject* o = rt->Find(path);
    return o ? o->GetComponent<Ads>() : nullptr;
  }

  void Frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) rt->Frame(dt);
  }
  // The debug lines logged since the last Clear, in order.
  static std::vector<std::string> DebugLines() {
    std::vector<std::string> out;
    for (const auto& l : platform::Log::Lines())
      if (l.level == platform::LogLevel::Debug) out.push_back(l.text);
    return out;
  }
  static int Count(const std::string& line) {
    int n = 0;
    for (const auto& l : DebugLines()) n += l == line;
    return n;
  }

  std::unique_ptr<platform::KeyValueStore> store;
  std::unique_ptr<platform::Runtime> rt;
  FakeAdNetwork* net = nullptr;
  UIManager* ui = nullptr;
  GameManager* gm = nullptr;
  ADDelay* delay = nullptr;
};

}  // namespace lf::test
