#pragma once
// The player's small level with the alarm: the HUD's alert panel (its
// "AlarmOn" animation and the siren on its audio source), the alarm
// controller, music to switch between, and two cameras whose watched
// volumes lie apart on the floor: West around (-5, 0, -5), East around
// (5, 0, -5), each 2 x 2.
#include <memory>
#include <string>
#include <vector>

// Before the game's headers: they name MethodTable.
#include "platform/core/ComponentRegistry.h"

#include "guards/CameraLookout.h"
#include "guards/SecurityManager.h"
#include "levels/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneLoader.h"
#include "player/PlayerFixture.h"

namespace lf::test {

class SecurityFixture : public PlayerFixture {
 protected:
  static constexpr const char* kScene = R"({"objects": [
    {"name": "AlertCanvas", "active": false,
     "components": [
       {"type": "Animator", "parameters": [{"name": "AlarmOn", "type": 0}]},
       {"type": "AudioSource", "clip": "siren", "loop": true, "playOnAwake": false}]},
    {"name": "Security", "components": [{"type": "SecurityManager"}]},
    {"name": "West", "position": [-5, 0, -5],
     "components": [{"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [2, 2, 2]},
                    {"type": "CameraLookout"}]},
    {"name": "East", "position": [5, 0, -5],
     "components": [{"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [2, 2, 2]},
                    {"type": "CameraLookout"}]}]})";

  void SetUp() override {
    PlayerFixture::SetUp();
    SecurityManager::ins.reset();
    gm = AddGameManager();
    sfx->normal_music = Clip("music_normal");
    sfx->alert_music = Clip("music_alert");
    Adopt(kScene);
    ui->AlertCanvas = rt.Find("AlertCanvas");
    panel = rt.Find("AlertCanvas");
    panelAnim = panel->GetComponent<Animator>();
    siren = panel->GetComponent<AudioSource>();
    west = rt.Find("West")->GetComponent<CameraLookout>();
    east = rt.Find("East")->GetComponent<CameraLookout>();
    security = rt.Find("Security")->GetComponent<SecurityManager>();
    if (sfx->Source_bg) sfx->Source_bg->SetVolume(0.5f);  // the player's music setting
    sfx->ChangeMusic(sfx->normal_music, 0.5f);
    Settle();
  }

  void Adopt(const char* text) {
    std::vector<std::unique_ptr<GameObject>> roots;
    std::string error;
    ASSERT_TRUE(SceneLoader(rt).LoadText(text, "scenes/Security.json", roots, error)) << error;
    for (auto& r : roots) {
      GameObject* o = r.get();
      rt.AdoptRoot(std::move(r));
      rt.RefreshTree(*o);
    }
  }

  // Puts the player in a place and lets one physics step see it there.
  void StandAt(Vec3 floorPoint) {
    player->transform().SetPosition(floorPoint + Vec3(0, 1.08f, 0));
    Frames(2);
  }
  void StandInside(const CameraLookout* c) { StandAt(c->transform().position()); }
  void StandClear() { StandAt({0, 0, 5}); }

  std::string Music() const { return sfx->Source_bg ? sfx->Source_bg->clip.name() : ""; }
  bool AlarmOnBool() const { return panelAnim->GetBool("AlarmOn"); }
  // Frames until `seconds` of game time have passed since `since`.
  void RunUntil(double since, double seconds) {
    while (rt.time().time - since < seconds - 1e-6) Frames(1);
  }

  GameManager* gm = nullptr;
  GameObject* panel = nullptr;
  Animator* panelAnim = nullptr;
  AudioSource* siren = nullptr;
  CameraLookout* west = nullptr;
  CameraLookout* east = nullptr;
  SecurityManager* security = nullptr;
};

}  // namespace lf::test
