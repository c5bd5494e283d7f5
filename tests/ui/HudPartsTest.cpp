// The HUD's parts on the fixture HUD (content/scenes/HudFixture.json), each
// driven on its own: the tally and its pop-up, the end screens, the stamina
// bar off the end screens, the player-state label, the lives; and the hub
// giving a bare HUD every part once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "levels/DB.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Runtime.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/CashTally.h"
#include "ui/CrouchOverlay.h"
#include "ui/EndScreens.h"
#include "ui/LivesDisplay.h"
#include "ui/PlayerStateLabel.h"
#include "ui/StaminaBar.h"
#include "ui/StartPanel.h"
#include "ui/UIManager.h"

namespace lf::test {
namespace {

using platform::Animator;
using platform::Color;
using platform::GameObject;
using platform::KeyValueStore;
using platform::RectTransform;
using platform::Runtime;
using platform::Text;
namespace Colors = platform::Colors;

constexpr float kFrame = 1.0f / 60;

class HudParts : public ::testing::Test {
 protected:
  void SetUp() override {
    KeyValueStore::SetCurrent(store.get());
    Runtime::SetContentRoot(LF_TEST_DIR "/ui/content");
    rt.Install(std::make_unique<platform::AnimationSystem>());
    Reload();
  }
  // A fresh level: the fixture loaded and its first frame run.
  void Reload() {
    rt.time().timeScale = 1;  // as the level manager sets it at a level's start
    std::string error;
    ASSERT_TRUE(rt.LoadSceneNow("HudFixture", &error)) << error;
    hud = rt.Find("HUD");
    ASSERT_NE(hud, nullptr);
    ui = hud->GetComponent<UIManager>();
    rt.Frame(kFrame);
  }
  void TearDown() override {
    Runtime::SetContentRoot(LF_CONTENT_DIR);
    KeyValueStore::SetCurrent(nullptr);
  }
  template <class T>
  T* Part() const {
    T* p = hud->GetComponent<T>();
    EXPECT_NE(p, nullptr);
    return p;
  }
  GameObject* Obj(const std::string& path) const {
    GameObject* o = hud->Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  bool Active(const std::string& path) const { return Obj(path)->activeSelf(); }
  std::string TextOf(const std::string& path) const { return Obj(path)->GetComponent<Text>()->GetText(); }

  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(":memory:");
  Runtime rt;
  GameObject* hud = nullptr;
  UIManager* ui = nullptr;
};

// ---- the tally ----------------------------------------------------------------

TEST_F(HudParts, TheTallyDrawsAndPopsOnlyGains) {
  struct Case {
    int collected, target, gain;
    const char* tally;
    const char* pop;  // the pop-up's text after the call
    bool popped;      // the pop-up restarted
  };
  const Case cases[] = {
      {0, 2500, 0, "0 / <color=#FFDD23>2500</color>", "", false},
      {120, 2500, 120, "120 / <color=#FFDD23>2500</color>", "+120", true},
      {120, 100, -20, "120 / <color=#FFDD23>100</color>", "+120", false},  // a loss draws, pops nothing
      {3000, 3000, 5, "3000 / <color=#FFDD23>3000</color>", "+5", true},
  };
  auto* tally = Part<CashTally>();
  auto* pop = Obj("AddCash")->GetComponent<Animator>();
  for (const Case& c : cases) {
    rt.Frame(0.3f);  // the pop-up of the case before has run on
    const float before = pop->stateTime();
    tally->Show(Obj("Tally")->GetComponent<Text>(), c.collected, c.target, c.gain);
    EXPECT_EQ(TextOf("Tally"), c.tally);
    EXPECT_EQ(TextOf("AddCash"), c.pop) << c.tally;
    if (c.popped) {
      EXPECT_TRUE(pop->IsInState("Add")) << c.tally;
      EXPECT_FLOAT_EQ(pop->stateTime(), 0.0f) << c.tally;
    } else {
      EXPECT_FLOAT_EQ(pop->stateTime(), before) << c.tally;
    }
  }
}

TEST_F(HudParts, ATallyWithoutALabelStillPops) {
  Part<CashTally>()->Show(nullptr, 50, 100, 50);
  EXPECT_EQ(TextOf("AddCash"), "+50");
  EXPECT_EQ(TextOf("Tally"), "");
}

// ---- the end screens ------------------------------------------------------------

TEST_F(HudParts, TheEndScreensShowTheLevelAndOfferTheDoubleOnlyForCash) {
  struct Case {
    bool won;
    int collected;
    bool doubleOffered;
  };
  const Case cases[] = {{true, 600, true}, {false, 900, true}, {false, 0, false}, {true, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.won ? "won" : "lost") + " with " + std::to_string(c.collected));
    Reload();
    ui->targetCash = 2500;
    ui->UpdateStartUI("Hard");
    ui->tarAchieved = c.collected;
    Part<EndScreens>()->Show(*ui, c.won);
    EXPECT_EQ(Active("Win"), c.won);
    EXPECT_EQ(Active("Death"), !c.won);
    EXPECT_EQ(Active("Double"), c.doubleOffered);
    EXPECT_EQ(TextOf("Total"), std::to_string(c.collected));
    for (const char* card : {"Win", "Death"}) {
      EXPECT_EQ(TextOf(std::string(card) + "/Prog"), "Hard");
      EXPECT_EQ(TextOf(std::string(card) + "/Loot"), "2500");
    }
  }
}

TEST_F(HudParts, ALevelLeftWithNothingOffersNoDoubleThroughTheHub) {
  ui->targetCash = 500;
  ui->PlayerDeathStatus(true);
  EXPECT_TRUE(Active("Death"));
  EXPECT_FALSE(Active("Double"));
  EXPECT_EQ(TextOf("Total"), "0");
}

TEST_F(HudParts, TheNextButtonStopsAndRestartsTime) {
  auto* ends = Part<EndScreens>();
  for (bool shown : {true, false, true}) {
    ends->EndNextBtnAppear(shown);
    EXPECT_EQ(Active("Next"), shown);
    EXPECT_EQ(rt.time().timeScale, shown ? 0.0f : 1.0f);
  }
}

// ---- the stamina bar ------------------------------------------------------------

TEST_F(HudParts, TheStaminaBarLeavesWhenTheLevelEnds) {
  struct Case {
    const char* name;
    bool death;  // a loss, else a win
  };
  for (const Case c : {Case{"death", true}, Case{"win", false}}) {
    SCOPED_TRACE(c.name);
    Reload();
    ui->targetCash = 100;
    ui->PlayerSprinting(-2.5f);  // sprinting: the bar is up
    ASSERT_TRUE(Active("Stamina"));
    if (c.death) {
      ui->PlayerDeathStatus(true);
    } else {
      ui->UpdateTargetCash(100);
      for (int i = 0; i < 91; ++i) rt.Frame(kFrame);
      ASSERT_TRUE(Active("Win"));
    }
    EXPECT_FALSE(Active("Stamina"));
    // The player may still move behind the card until the next button
    // freezes the level: the bar keeps counting but stays off the screen.
    const float width = Obj("Stamina/Bar")->GetComponent<RectTransform>()->width();
    ui->PlayerSprinting(-2.5f);
    EXPECT_FALSE(Active("Stamina"));
    EXPECT_NEAR(Obj("Stamina/Bar")->GetComponent<RectTransform>()->width(), width - 5, 1e-3);
  }
}

TEST_F(HudParts, AStaminaBarWithoutABarKeepsTheFlag) {
  auto* bare = rt.CreateObject("Bare")->AddComponent<StaminaBar>();
  for (bool has : {true, false}) EXPECT_EQ(bare->PlayerSprinting(-2.5f, 0.02f, has), has);
}

TEST_F(HudParts, TheStaminaBarStepsByTheStepItIsGiven) {
  struct Case {
    float width, rate, step, expect;
  };
  const Case cases[] = {{200, -2.5f, 0.02f, 195}, {200, -2.5f, 0.04f, 190}, {200, 1.0f, 0.02f, 202}};
  auto* bar = Obj("Stamina/Bar")->GetComponent<RectTransform>();
  for (const Case& c : cases) {
    bar->SetWidth(c.width);
    EXPECT_TRUE(Part<StaminaBar>()->PlayerSprinting(c.rate, c.step, true));
    EXPECT_NEAR(bar->width(), c.expect, 1e-3) << c.rate << " for " << c.step;
  }
}

// ---- labels, overlay and lives --------------------------------------------------

TEST_F(HudParts, TheStateLabelShowsWhatItIsGiven) {
  struct Case {
    bool show;
    const char* text;
    Color color;
  };
  const Case cases[] = {
      {true, "Hidden", Colors::Green}, {true, "Danger!!", Colors::Red}, {false, "", Colors::White}};
  auto* label = Part<PlayerStateLabel>();
  for (const Case& c : cases) {
    label->Show(c.show, c.text, c.color);
    EXPECT_EQ(TextOf("State"), c.text);
    EXPECT_EQ(Obj("State")->GetComponent<Text>()->GetColor(), c.color) << c.text;
    EXPECT_EQ(Obj("State")->GetComponent<Animator>()->GetBool("Show"), c.show) << c.text;
  }
}

TEST_F(HudParts, TheCrouchOverlayFollowsEachCall) {
  for (bool crouching : {true, true, false, true, false}) {
    Part<CrouchOverlay>()->Show(crouching);
    EXPECT_EQ(Active("Hidden"), crouching);
  }
}

TEST_F(HudParts, TheLivesLoseTheIconOfTheLivesLeft) {
  struct Case {
    int livesLeft;
    std::vector<bool> icons;  // after this hit, from a full row
  };
  const Case cases[] = {{2, {true, true, false}}, {1, {true, false, true}}, {0, {false, true, true}},
                        {5, {true, true, true}}};  // no such icon: nothing goes
  for (const Case& c : cases) {
    for (int k = 0; k < 3; ++k) Obj("Lives")->child(size_t(k))->SetActive(true);
    Part<LivesDisplay>()->ShowHit(c.livesLeft);
    std::vector<bool> icons;
    for (int k = 0; k < 3; ++k) icons.push_back(Obj("Lives")->child(size_t(k))->activeSelf());
    EXPECT_EQ(icons, c.icons) << c.livesLeft;
  }
}

// ---- the hub and its parts --------------------------------------------------------

template <class T>
size_t CountOf(const GameObject& o) {
  size_t n = 0;
  for (const auto& c : o.components()) n += dynamic_cast<T*>(c.get()) != nullptr;
  return n;
}

template <class... T>
std::vector<size_t> Counts(const GameObject& o) {
  return {CountOf<T>(o)...};
}

TEST_F(HudParts, EveryHudHasEachPartOnce) {
  auto* bare = rt.CreateObject("Bare");
  bare->AddComponent<UIManager>();
  const std::vector<size_t> once(7, 1);
  for (const GameObject* o : {static_cast<const GameObject*>(hud), static_cast<const GameObject*>(bare)})
    EXPECT_EQ((Counts<StartPanel, CashTally, PlayerStateLabel, StaminaBar, CrouchOverlay, LivesDisplay, EndScreens>(*o)),
              once)
        << o->name();
}

TEST_F(HudParts, TheHubDrawsThroughThePartsTheSceneGaveIt) {
  // The fixture's own parts are wired; a part the hub made up would draw
  // nothing, so the texts show which ones the hub uses.
  ui->targetCash = 300;
  ui->UpdateTargetCash(40);
  ui->DeathTextUpdate("Caught!");
  EXPECT_EQ(TextOf("AddCash"), "+40");
  EXPECT_EQ(TextOf("Damage/DeathText"), "Caught!");
}

}  // namespace
}  // namespace lf::test
