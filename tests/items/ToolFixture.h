#pragma once
// The player's small level (PlayerFixture) with what tools and locks need:
// a level manager, the inventory strip as the HUD lays it out (four slots,
// each with a frame, an icon and a count), the pop-up icon with its "Add"
// and "Rem" states, the requirement panel and the crosshair's gauge.
#include <string>

// Before the game's headers: they name MethodTable.
#include "platform/core/ComponentRegistry.h"

#include "items/Inventory.h"
#include "levels/GameManager.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "player/PlayerFixture.h"

namespace lf::test {

class ToolFixture : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    rt.Install(std::make_unique<AnimationSystem>());
    Runtime::SetContentRoot(LF_CONTENT_DIR);
    sfx->itemCollect_clip = Clip("itemCollect");
    sfx->wrongSound_clip = Clip("wrong");

    controls = rt.CreateObject("ControlsCanvas");
    requirePanel = rt.CreateObject("RequireItemCanvas");
    requirePanel->SetActive(false);
    GameObject* toolIcon = rt.CreateObject("ToolIcon", requirePanel);
    toolIcon->AddComponent<RectTransform>()->sizeDelta = {150, 150};
    ui->ControlsCanvas = controls;
    ui->RequireItemCanvas = requirePanel;
    ui->requireItemImg = toolIcon->AddComponent<Image>();
    gaugeBox = rt.CreateObject("CrosshairFill");
    gaugeBox->SetActive(false);
    gaugeBox->AddComponent<RectTransform>();
    gauge = gaugeBox->AddComponent<Image>();
    gauge->fillAmount = 0;
    ui->crosshairFillContainer = gaugeBox;
    ui->crosshairFillable = gauge;

    GameObject* strip = rt.CreateObject("Inventory");
    emptyText = rt.CreateObject("EmptyText", strip);
    slots = rt.CreateObject("Slots", strip);
    for (int k = 0; k < 4; ++k) {
      GameObject* slot = rt.CreateObject("Slot" + std::to_string(k), slots);
      slot->AddComponent<RectTransform>();
      slot->SetActive(false);
      rt.CreateObject("Frame", slot)->AddComponent<Image>();
      GameObject* icon = rt.CreateObject("Icon", slot);
      icon->AddComponent<RectTransform>();
      icon->AddComponent<Image>();
      rt.CreateObject("Count", slot)->AddComponent<Text>();
    }
    GameObject* pop = rt.CreateObject("ToolPop");
    pop->AddComponent<RectTransform>()->sizeDelta = {10, 10};
    popImage = pop->AddComponent<Image>();
    popAnim = pop->AddComponent<Animator>();
    for (const char* state : {"Idle", "Add", "Rem"}) popAnim->states.push_back(AnimatorState{state, ""});
    popAnim->defaultState = "Idle";
    inventory = strip->AddComponent<Inventory>();
    inventory->emptyText = emptyText;
    inventory->itemsContainer = slots;
    inventory->itemAddPopImg = popImage;
    inventory->itemAddPopAnim = popAnim;

    gm = AddGameManager();
    Frames(1);
  }
  void TearDown() override {
    rt.time().timeScale = 1;
    PlayerFixture::TearDown();
  }

  static Asset<Sprite> Icon(const char* name) { return Asset<Sprite>::Named(name); }
  GameObject* Slot(size_t k) const { return slots->child(k); }
  // What slot k shows: its icon's sprite name and its count, "" when hidden.
  std::string Shown(size_t k) const {
    GameObject* s = Slot(k);
    if (!s->activeSelf()) return "";
    return s->child(1)->GetComponent<Image>()->sprite.name() + " " + s->child(2)->GetComponent<Text>()->text;
  }
  // The records as "type:amount" in order.
  std::string Records() const {
    std::string out;
    for (const auto& r : inventory->items)
      out += (out.empty() ? "" : " ") + std::to_string(int(r.itemType)) + ":" + std::to_string(r.amount);
    return out;
  }

  GameManager* gm = nullptr;
  Inventory* inventory = nullptr;
  GameObject* controls = nullptr;
  GameObject* requirePanel = nullptr;
  GameObject* gaugeBox = nullptr;
  Image* gauge = nullptr;
  GameObject* emptyText = nullptr;
  GameObject* slots = nullptr;
  Image* popImage = nullptr;
  Animator* popAnim = nullptr;
};

}  // namespace lf::test
