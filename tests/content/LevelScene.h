#pragma once
// The level scene loaded with physics and a store of its own, for the
// content checks that look at the buildings one at a time.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "levels/GameManager.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Physics.h"
#include "platform/store/KeyValueStore.h"

namespace lf {

class LevelScene : public ::testing::Test {
 protected:
  void SetUp() override {
    store = platform::KeyValueStore::Open(":memory:");
    platform::KeyValueStore::SetCurrent(store.get());
    physics = &rt.Install(std::make_unique<platform::Physics>(rt));
    std::string error;
    ASSERT_TRUE(rt.LoadSceneNow("Level", &error)) << error;
    gm = GameManager::ins.get();
    ASSERT_NE(gm, nullptr);
  }
  void TearDown() override { platform::KeyValueStore::SetCurrent(nullptr); }

  // Makes `mode` the only building in the world.
  void Only(ModeData& mode) {
    for (ModeData& other : gm->modes) other.environment->SetActive(&other == &mode);
    physics->SyncTransforms();
  }

  std::unique_ptr<platform::KeyValueStore> store;
  platform::Runtime rt;
  platform::Physics* physics = nullptr;
  GameManager* gm = nullptr;
};

}  // namespace lf
