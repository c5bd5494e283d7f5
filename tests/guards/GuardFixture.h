#pragma once
// A 20 x 20 room with a screen wall at x = 6, a guard (the game's prefab)
// with three waypoints, the player, the HUD and the audio manager. The
// player stands where a test puts it; nothing drives its controls.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "audio/SFX.h"
#include "guards/EnemyAI.h"
#include "guards/StateManager.h"
#include "levels/DB.h"
#include "levels/GameManager.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/core/Runtime.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"
#include "player/HealthSystem.h"
#include "player/PlayerController.h"
#include "ui/UIManager.h"
#include "FieldAccess.h"

namespace lf::test {

using namespace lf::platform;

class GuardFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 0.02f;

  void SetUp() override {
    KeyValueStore::SetCurrent(store.get());
    DB::TutorialStep(1);
    std::ifstream in(LF_TEST_DIR "/guards/GuardRoom.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    ASSERT_TRUE(rt.LoadSceneText("GuardRoom", text.str(), &error)) << error;
    Frames(1);
    guardObject = rt.Find("Room/Guard");
    ASSERT_NE(guardObject, nullptr);
    ai = guardObject->GetComponent<EnemyAI>();
    sm = guardObject->GetComponent<StateManager>();
    player = GameManager::ins->playerController.get();
    ui = UIManager::ins.get();
    ASSERT_TRUE(ai && sm && player && ui);
    ASSERT_EQ(sm->current(), &sm->idleState);
  }
  void TearDown() override { KeyValueStore::SetCurrent(nullptr); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(kDt);
  }
  // Puts the player's capsule centre at `centre` (standing height 1.08 above the floor).
  void PlacePlayer(Vec3 centre) {
    player->transform().SetPosition(centre);
    physics.SyncTransforms();
  }
  // The guard's place and facing (yaw: 0 looks along -z, 180 along +z).
  void PlaceGuard(Vec3 at, float yaw) {
    if (ai->agent && ai->agent->isOnNavMesh()) ai->agent->Warp(at);
    guardObject->transform().SetPositionAndRotation(at, QuatFromEuler({0, yaw, 0}));
    physics.SyncTransforms();
  }
  // The next vision test comes with the next call.
  void SightDue(EnemyAI* guard = nullptr) { SetField<float>(guard ? *guard : *ai, "fovTimer", 10); }
  // In a corner, beyond every guard's sight.
  void HidePlayerAway() { PlacePlayer({9.5f, 1.08f, 9.5f}); }
  std::string Music() const { return SFX::ins->Source_bg->clip.name(); }
  GameObject* LabelObject() const { return rt.Find("HUD/HUDCanvas/PlayerState"); }
  std::string Label() const { return LabelObject()->GetComponent<Text>()->GetText(); }
  bool LabelShown() const { return LabelObject()->GetComponent<Animator>()->GetBool("Show"); }
  int PlaysOf(const std::string& clip) const {
    int n = 0;
    for (const auto& p : audio.plays()) n += p.clip == clip;
    return n;
  }

  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(":memory:");
  Runtime rt;
  Physics& physics = rt.Install(std::make_unique<Physics>(rt));
  Navigation& nav = rt.Install(std::make_unique<Navigation>());
  RecordingAudioDevice& audio = RecordingAudioDevice::InstallIn(rt);
  AnimationSystem& animation = rt.Install(std::make_unique<AnimationSystem>());
  GameObject* guardObject = nullptr;
  EnemyAI* ai = nullptr;
  StateManager* sm = nullptr;
  PlayerController* player = nullptr;
  UIManager* ui = nullptr;
};

}  // namespace lf::test
