#pragma once
// A small level for the player: a floor, the player object as the prefab
// builds it (capsule, controller, interaction ray, camera as first child),
// the touch controls fed by script, a bare HUD and an audio manager whose
// plays are recorded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/SFX.h"
#include "levels/DB.h"
#include "levels/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/core/Runtime.h"
#include "platform/input/TouchControls.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/store/KeyValueStore.h"
#include "player/CollectController.h"
#include "player/PlayerController.h"
#include "ui/UIManager.h"

namespace lf::test {

using namespace lf::platform;

inline SoundClip Clip(const std::string& name) {
  return MakeSoundClip(AudioClip::FromSamples(name, std::vector<float>(64, 0.0f), 1, AudioClip::kSampleRate));
}

class PlayerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    KeyValueStore::SetCurrent(store.get());
    DB::TutorialStep(1);  // tutorial passed unless a test says otherwise
    DB::sfxVolume(1);

    GameObject* floor = rt.CreateObject("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = {200, 1, 200};

    GameObject* audioRoot = rt.CreateObject("SFX");
    rt.CreateObject("Music", audioRoot)->AddComponent<AudioSource>();
    rt.CreateObject("Effects", audioRoot)->AddComponent<AudioSource>();
    sfx = audioRoot->AddComponent<SFX>();
    sfx->grab_clip = Clip("grab");

    GameObject* hud = rt.CreateObject("HUD");
    interactButton = rt.CreateObject("InteractButton", hud);
    ui = hud->AddComponent<UIManager>();
    ui->interactButton = interactButton;

    player = rt.CreateObject("Player");
    player->tag = "Player";
    player->transform().SetPosition({0, 1.08f, 0});
    camera = rt.CreateObject("Camera", player);
    camera->transform().SetLocalPosition({0, 0.8f, 0});
    cc = player->AddComponent<CharacterController>();
    cc->height = 2;
    cc->radius = 0.4f;
    cc->stepOffset = 0.35f;
    cc->slopeLimit = 45;
    cc->skinWidth = 0.08f;
    pc = player->AddComponent<PlayerController>();
    pc->cameraTransform = camera;
    pc->rightFoodClip = Clip("footstep_right");
    pc->leftFoodClip = Clip("footstep_left");
    pc->crouchSound = Clip("crouch");
    collector = player->AddComponent<CollectController>();
    collector->fpsCamera = camera;
    collector->rayRange = 3;
  }
  void TearDown() override { KeyValueStore::SetCurrent(nullptr); }

  // The level's manager, on an object of its own, steering this player.
  GameManager* AddGameManager() {
    auto* manager = rt.CreateObject("GameManager")->AddComponent<GameManager>();
    manager->playerController = pc;
    return manager;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(0.02f);
  }
  // Presses a button for one frame.
  void Tap(const char* button) {
    input.SetButton(button, true);
    Frames(1);
    input.SetButton(button, false);
  }
  // Stands the player on the floor and lets everything start.
  void Settle() { Frames(20); }
  int PlaysOf(const std::string& clip) const {
    int n = 0;
    for (const auto& p : audio.plays())
      if (p.clip == clip) ++n;
    return n;
  }
  std::vector<double> TimesOf(const std::string& clip) const {
    std::vector<double> out;
    for (const auto& p : audio.plays())
      if (p.clip == clip) out.push_back(p.time);
    return out;
  }
  Vec3 Flat(Vec3 v) const { return Vec3(v.x, 0, v.z); }

  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(":memory:");
  Runtime rt;
  Physics& physics = rt.Install(std::make_unique<Physics>(rt));
  TouchControls& input = rt.Install(std::make_unique<TouchControls>());
  RecordingAudioDevice& audio = RecordingAudioDevice::InstallIn(rt);
  SFX* sfx = nullptr;
  UIManager* ui = nullptr;
  GameObject* interactButton = nullptr;
  GameObject* player = nullptr;
  GameObject* camera = nullptr;
  CharacterController* cc = nullptr;
  PlayerController* pc = nullptr;
  CollectController* collector = nullptr;
};

}  // namespace lf::test
