#pragma once
// The level scene loaded with a store of its own, for tests that look over
// the shipped buildings.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "levels/GameManager.h"
#include "platform/core/Runtime.h"
#include "platform/store/KeyValueStore.h"

namespace lf::test {

class LoadedLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    store = platform::KeyValueStore::Open(":memory:");
    platform::KeyValueStore::SetCurrent(store.get());
    std::string error;
    ASSERT_TRUE(rt.LoadSceneNow("Level", &error)) << error;
    gm = GameManager::ins.get();
    ASSERT_NE(gm, nullptr);
  }
  void TearDown() override { platform::KeyValueStore::SetCurrent(nullptr); }

  std::unique_ptr<platform::KeyValueStore> store;
  platform::Runtime rt;
  GameManager* gm = nullptr;
};

}  // namespace lf::test
