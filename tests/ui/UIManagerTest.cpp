// The HUD's rules on a small fixture HUD (content/scenes/HudFixture.json):
// tally and pop-up, win and interstitial thresholds, the single end of a
// level, stamina bar, player-state label, lives, tutorial and start.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "levels/DB.h"
#include "levels/GameManager.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/Joystick.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "ui/UIManager.h"

namespace lf::test {
namespace {

using platform::Animator;
using platform::Color;
using platform::GameObject;
using platform::Image;
using platform::KeyValueStore;
using platform::Log;
using platform::LogLevel;
using platform::RectTransform;
using platform::Runtime;
using platform::Text;
namespace Colors = platform::Colors;

// Tests give time as frame counts: 60 frames are one second, and the win delay of 1.5 s is 90
// frames. Checks after the delay run 91 frames, one more than the exact count.
constexpr float kFrame = 1.0f / 60;
// Part of the HUD's debug line for a request. InterstitialRequests searches the log for it, so the
// two texts must stay in step.
const char* const kInterstitialDue = "interstitial due";

class Hud : public ::testing::Test {
 protected:
  void SetUp() override {
    KeyValueStore::SetCurrent(store.get());
    // The content root is static state of the Runtime. It points at the tests' own content here so
    // that HudFixture is found, and TearDown puts the game's root back for the tests that follow.
    Runtime::SetContentRoot(LF_TEST_DIR "/ui/content");
    // Animation runs as a system of the runtime. The tests below read states and state times from
    // the animators after running frames, so it is installed before the scene loads.
    rt.Install(std::make_unique<platform::AnimationSystem>());
    Log::Clear();
  }
  void TearDown() override {
    Runtime::SetContentRoot(LF_CONTENT_DIR);
    KeyValueStore::SetCurrent(nullptr);
  }

  // Loads the fixture and runs the first frame, so Start has run.
  void Begin() {
    std::string error;
    ASSERT_TRUE(rt.LoadSceneNow("HudFixture", &error)) << error;
    ui = rt.Find("HUD")->GetComponent<UIManager>();
    ASSERT_NE(ui, nullptr);
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(kFrame);
  }
  // Paths are relative to the HUD object. The expectation puts a missing path into the test
  // report, which a bare null pointer would not do.
  GameObject* Obj(const std::string& path) const {
    GameObject* o = rt.Find("HUD/" + path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  // Reads the object's own flag, not that of its parents: a child of a closed panel can still
  // count as active here.
  bool Active(const std::string& path) const { return Obj(path)->activeSelf(); }
  template <class T>
  T* Comp(const std::string& path) const {
    T* c = Obj(path)->GetComponent<T>();
    EXPECT_NE(c, nullptr) << path;
    return c;
  }
  std::string TextOf(const std::string& path) const { return Comp<Text>(path)->GetText(); }
  // Counts the matching lines since the log was last cleared, which makes it a running total over
  // the test and not the number of requests from the latest gain.
  int InterstitialRequests() const {
    int n = 0;
    for (const auto& line : Log::Lines()) n += line.text.find(kInterstitialDue) != std::string::npos;
    return n;
  }

  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(":memory:");
  Runtime rt;
  UIManager* ui = nullptr;
};

// ---- tally, pop-up and start text ---------------------------------------------

TEST_F(Hud, SetUpDrawsTheTallyWithoutPopUp) {
  Begin();
  ui->targetCash = 2500;
  // A gain of 0 is the set-up call: it draws the tally but starts no pop-up, so the AddCash text
  // stays empty and its animator stays in Idle.
  ui->UpdateTargetCash(0);
  EXPECT_EQ(TextOf("Tally"), "0 / <color=#FFDD23>2500</color>");
  EXPECT_EQ(TextOf("AddCash"), "");
  EXPECT_TRUE(Comp<Animator>("AddCash")->IsInState("Idle"));
  EXPECT_EQ(ui->tarAchieved, 0);
}

TEST_F(Hud, EveryGainShowsItsPopUpFromTheStart) {
  Begin();
  ui->targetCash = 2500;
  ui->UpdateTargetCash(0);
  ui->UpdateTargetCash(120);
  auto* pop = Comp<Animator>("AddCash");
  EXPECT_EQ(TextOf("AddCash"), "+120");
  EXPECT_EQ(TextOf("Tally"), "120 / <color=#FFDD23>2500</color>");
  EXPECT_TRUE(pop->IsInState("Add"));
  // Half a second passes, enough to move the animation clearly past its start. Without that, the
  // state time of 0 checked after the second gain would prove nothing.
  Frames(30);
  EXPECT_GT(pop->stateTime(), 0.4f);

  // The pop-up shows the latest gain alone, 75, while the tally adds up to 120 + 75 = 195. The
  // animator is already in Add and must still start it over, so its state time is back at 0 before
  // another frame runs.
  ui->UpdateTargetCash(75);
  EXPECT_EQ(TextOf("AddCash"), "+75");
  EXPECT_EQ(TextOf("Tally"), "195 / <color=#FFDD23>2500</color>");
  EXPECT_TRUE(pop->IsInState("Add"));
  EXPECT_FLOAT_EQ(pop->stateTime(), 0.0f);
}

TEST_F(Hud, StartTextNamesTheDifficultyAndTarget) {
  Begin();
  // Set before UpdateStartUI, which writes the target into the text.
  ui->targetCash = 2500;
  ui->UpdateStartUI("Easy");
  EXPECT_EQ(TextOf("Start/Instructions"),
            "<size=110>Difficulty <color=yellow>Easy</color></size>\n\n"
            "Interact With <color=orange>Highlighted</color> Objects.\n\n"
            "Collect <color=#00FF00>$2500</color> worth of Items.\n\n"
            "<size=110>Do not get <color=red>Caught</color></size>");
}

// ---- interstitial threshold ---------------------------------------------------
// There is no delayed-interstitial component yet; each request is visible as
// a debug line, which is what these cases count.

struct ThresholdCase {
  const char* name;
  int interstitialCount;
  std::vector<int> gains;
  std::vector<int> requestsAfterEach;  // running total of requests
};

// Hud is already a gtest Test, so the parameter comes in through WithParamInterface. TestWithParam
// would add a second Test base.
class InterstitialThreshold : public Hud, public ::testing::WithParamInterface<ThresholdCase> {};

// The threshold is interstitialCount x 1500. With a count of 2 it is 3000: gains of 1600 and 1300
// make 2900 and ask nothing, and the next 100 reaches exactly 3000 and asks.
TEST_P(InterstitialThreshold, AsksOnceTheTallyReachesCountTimes1500BelowTheTarget) {
  const ThresholdCase& c = GetParam();
  Begin();
  ui->targetCash = 5000;
  ui->interstitialCount = c.interstitialCount;
  ui->UpdateTargetCash(0);
  ASSERT_EQ(c.gains.size(), c.requestsAfterEach.size());
  for (size_t i = 0; i < c.gains.size(); ++i) {
    ui->UpdateTargetCash(c.gains[i]);
    EXPECT_EQ(InterstitialRequests(), c.requestsAfterEach[i]) << "after gain " << i << " (tally " << ui->tarAchieved << ")";
  }
}

// The limit is inclusive: 1499 does not ask and 1500 does. In the last case the threshold is 4500.
// The tally goes from 4400 to 5000, past the threshold and onto the target in one gain, and the
// win takes precedence over the request.
INSTANTIATE_TEST_SUITE_P(
    Hud, InterstitialThreshold,
    ::testing::Values(
        ThresholdCase{"BelowFirstThreshold", 1, {1000, 499}, {0, 0}},
        ThresholdCase{"ExactlyAt1500", 1, {1000, 500}, {0, 1}},
        // No interstitial was shown, so the threshold stays and every gain asks again.
        ThresholdCase{"EachFurtherGainAsksAgain", 1, {1600, 100, 100}, {1, 2, 3}},
        ThresholdCase{"AfterOneShownNextAt3000", 2, {1600, 1300, 100}, {0, 0, 1}},
        // Reaching the target wins instead of asking.
        ThresholdCase{"TargetReachedDoesNotAsk", 3, {4400, 600}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Hud, RaisingTheCountMovesTheThreshold) {
  Begin();
  ui->targetCash = 5000;
  ui->UpdateTargetCash(1500);
  EXPECT_EQ(InterstitialRequests(), 1);
  // The threshold moves from 1500 to 3000. The tally of 2500 after the next gain is above the old
  // limit but below the new one, so the total stays at 1 until 3000 is reached.
  ui->interstitialCount = 2;  // what an interstitial being shown does
  ui->UpdateTargetCash(1000);
  EXPECT_EQ(InterstitialRequests(), 1);
  ui->UpdateTargetCash(500);
  EXPECT_EQ(InterstitialRequests(), 2);
}

// ---- winning --------------------------------------------------------------------

TEST_F(Hud, ReachingTheTargetWins1point5SecondsLater) {
  Begin();
  DB::Cash(40);
  ui->targetCash = 500;
  ui->UpdateStartUI("Hard");
  ui->UpdateTargetCash(0);
  ui->UpdateTargetCash(500);
  Frames(84);  // 1.4 s
  EXPECT_FALSE(Active("Win"));
  EXPECT_FALSE(ui->gameEnded);
  // 84 + 7 = 91 frames, just past the 1.5 s.
  Frames(7);
  EXPECT_TRUE(Active("Win"));
  EXPECT_FALSE(Active("Death"));
  EXPECT_TRUE(ui->gameEnded);
  // The 40 already owned plus the 500 collected. The win pays out when it comes due, not when the
  // target is reached.
  EXPECT_EQ(DB::Cash(), 540);
  EXPECT_EQ(TextOf("Total"), "500");
  // UpdateStartUI fills the difficulty and the target on both end panels before the outcome is
  // known, which is why the Death panel's loot can be checked after a win.
  EXPECT_EQ(TextOf("Win/Prog"), "Hard");
  EXPECT_EQ(TextOf("Death/Loot"), "500");
  // Without an ad manager the next button comes at once and freezes the level.
  EXPECT_TRUE(Active("Next"));
  EXPECT_EQ(rt.time().timeScale, 0.0f);
}

TEST_F(Hud, TheWinWaitsWhileTheGameIsPaused) {
  Begin();
  ui->targetCash = 300;
  ui->UpdateTargetCash(300);
  // Uses up 0.5 s of the delay. The 600 paused frames that follow must add nothing, because the
  // delay runs on scaled time. Then 58 more make 88 frames, still too early, and 3 more make 91.
  Frames(30);
  rt.time().timeScale = 0;
  Frames(600);
  EXPECT_FALSE(Active("Win"));
  rt.time().timeScale = 1;
  Frames(58);
  EXPECT_FALSE(Active("Win"));
  Frames(3);
  EXPECT_TRUE(Active("Win"));
}

TEST_F(Hud, ATargetOfZeroWinsAfterTheDelay) {
  Begin();
  ui->targetCash = 0;
  // The set-up call itself meets the target here, as a tally of 0 already equals it, so it
  // schedules the win.
  ui->UpdateTargetCash(0);
  Frames(91);
  EXPECT_TRUE(Active("Win"));
}

// ---- a level ends once -----------------------------------------------------------

TEST_F(Hud, AGainDuringTheWinDelayIsPaidOnceWithTheWin) {
  Begin();
  DB::Cash(1000);
  ui->targetCash = 500;
  ui->UpdateTargetCash(500);
  Frames(60);
  // Comes 1 s into the delay, so its own win would be due at 2.5 s. The first win, due at 1.5 s,
  // already pays the full tally: 1000 + 500 + 100 = 1600.
  ui->UpdateTargetCash(100);  // schedules a second win
  Frames(31);
  ASSERT_TRUE(Active("Win"));
  EXPECT_EQ(DB::Cash(), 1600);
  EXPECT_EQ(TextOf("Total"), "600");

  // The first win brought up the next button, which froze time. Unless the scale is set back, the
  // second win never comes due and the checks below would pass without testing anything.
  rt.time().timeScale = 1;  // let the second delayed win come due
  Frames(120);
  EXPECT_EQ(DB::Cash(), 1600);
  EXPECT_TRUE(Active("Win"));
  EXPECT_FALSE(Active("Death"));
}

TEST_F(Hud, ADeathDuringTheWinDelayEndsTheLevelOnce) {
  Begin();
  ui->targetCash = 500;
  ui->UpdateTargetCash(500);
  Frames(30);
  // Death comes 0.5 s into the delay, with 1 s still to go. It ends the level at once and credits
  // the 500 collected, so the later win must not pay them a second time.
  ui->PlayerDeathStatus(true);
  EXPECT_TRUE(Active("Death"));
  EXPECT_EQ(DB::Cash(), 500);

  rt.time().timeScale = 1;
  Frames(120);  // the scheduled win comes due and must change nothing
  EXPECT_FALSE(Active("Win"));
  EXPECT_TRUE(Active("Death"));
  EXPECT_EQ(DB::Cash(), 500);
}

TEST_F(Hud, NothingChangesAfterTheEnd) {
  Begin();
  ui->targetCash = 200;
  ui->UpdateTargetCash(250);
  Frames(91);
  ASSERT_TRUE(ui->gameEnded);
  // Both calls come after gameEnded is set and must leave no trace: the gain changes neither tally
  // nor cash, and the death does not open its panel over the win.
  ui->UpdateTargetCash(80);
  ui->PlayerDeathStatus(true);
  EXPECT_EQ(ui->tarAchieved, 250);  // the double reward pays out what was credited
  EXPECT_EQ(TextOf("Tally"), "250 / <color=#FFDD23>200</color>");
  EXPECT_EQ(DB::Cash(), 250);
  EXPECT_TRUE(Active("Win"));
  EXPECT_FALSE(Active("Death"));
}

TEST_F(Hud, ALossCreditsTheCollectedCash) {
  Begin();
  DB::Cash(75);
  ui->targetCash = 2500;
  ui->UpdateStartUI("Medium");
  // 900 of 2500 is short of the target, so no win is scheduled. The loss still pays out what was
  // collected, 75 + 900 = 975, and the totals show 900 while the loot shows the target.
  ui->UpdateTargetCash(900);
  ui->PlayerDeathStatus(true);
  EXPECT_EQ(DB::Cash(), 975);
  EXPECT_TRUE(Active("Death"));
  EXPECT_FALSE(Active("Win"));
  EXPECT_FALSE(Active("Controls"));
  EXPECT_EQ(TextOf("Total"), "900");
  EXPECT_EQ(TextOf("Death/Prog"), "Medium");
  EXPECT_EQ(TextOf("Win/Loot"), "2500");
  EXPECT_TRUE(Active("Next"));
  EXPECT_EQ(rt.time().timeScale, 0.0f);
}

TEST_F(Hud, DeathStopsThePlayerAndEndsTheLevelWhateverTheFlag) {
  for (bool dead : {true, false}) {
    SCOPED_TRACE(dead ? "dead" : "not dead");
    // Ending a level is final for its HUD, so the second flag needs a new one. The runtime is
    // local to the loop body and is destroyed before the next pass, which leaves GameManager::ins
    // free for that pass's manager.
    Runtime level;  // a fresh level each time
    KeyValueStore::SetCurrent(store.get());
    std::string error;
    ASSERT_TRUE(level.LoadSceneNow("HudFixture", &error)) << error;
    auto* player = level.CreateObject("Player")->AddComponent<PlayerController>();
    auto* manager = level.CreateObject("GameManager")->AddComponent<GameManager>();
    // The HUD is not handed the player directly. It gets there through GameManager::ins, so the
    // assertion below makes sure that this manager holds the singleton.
    manager->playerController = player;
    ASSERT_EQ(GameManager::ins.get(), manager);
    auto* hud = level.Find("HUD")->GetComponent<UIManager>();
    level.Frame(kFrame);
    hud->PlayerDeathStatus(dead);
    // The flag decides whether the player and the controls are switched off. The end of the level
    // and the Death panel come with either value.
    EXPECT_EQ(player->isControllable, !dead);
    EXPECT_EQ(level.Find("HUD/Controls")->activeSelf(), !dead);
    EXPECT_TRUE(hud->gameEnded);
    EXPECT_TRUE(level.Find("HUD/Death")->activeSelf());
  }
}

TEST_F(Hud, TheNextButtonFreezesAndReleasesTime) {
  Begin();
  ui->EndNextBtnAppear(true);
  EXPECT_TRUE(Active("Next"));
  EXPECT_EQ(rt.time().timeScale, 0.0f);
  ui->EndNextBtnAppear(false);
  EXPECT_FALSE(Active("Next"));
  EXPECT_EQ(rt.time().timeScale, 1.0f);
}

// ---- stamina bar ------------------------------------------------------------------
// Full width 400, physics step 0.02 s: each call moves the bar by rate x 2.

struct StaminaCase {
  // One call to PlayerSprinting: the bar's width and playerHasStamina before it, the rate passed
  // in, and what must hold afterwards. The frame colour is that of the Stamina image, the bar
  // colour that of its child, and shown is whether the Stamina object is active.
  const char* name;
  float width;
  bool hasStamina;
  float rate;
  float expectWidth;
  Color frame, bar;
  bool expectStamina;
  bool shown;
};

class StaminaBar : public Hud, public ::testing::WithParamInterface<StaminaCase> {};

TEST_P(StaminaBar, WidthColoursAndStamina) {
  const StaminaCase& c = GetParam();
  Begin();
  auto* bar = Comp<RectTransform>("Stamina/Bar");
  bar->SetWidth(c.width);
  // Set by hand because the width alone does not settle it: below a width of 2 a draining player
  // still has stamina, while a refilling one who ran out does not.
  ui->playerHasStamina = c.hasStamina;
  ui->PlayerSprinting(c.rate);
  EXPECT_NEAR(bar->width(), c.expectWidth, 1e-3);
  EXPECT_EQ(Comp<Image>("Stamina")->GetColor(), c.frame);
  EXPECT_EQ(Comp<Image>("Stamina/Bar")->GetColor(), c.bar);
  EXPECT_EQ(ui->playerHasStamina, c.expectStamina);
  EXPECT_EQ(Active("Stamina"), c.shown);
}

const Color W = Colors::White, R = Colors::Red;
// Of a full 400, 30 percent is 120 and 3 percent is 12. So 125.5 - 5 = 120.5 keeps the bar white
// and 124 - 5 = 119 turns it red; 13 keeps the frame white and 11.5 turns it red. The width is
// clamped at both ends: 399 + 3 stops at 400 and hides the bar, 3 - 5 stops at 0 and loses
// stamina.
INSTANTIATE_TEST_SUITE_P(
    Hud, StaminaBar,
    ::testing::Values(
        StaminaCase{"RefillToFullHidesTheBar", 399, true, 1.5f, 400, W, W, true, false},
        StaminaCase{"DrainFromFull", 400, true, -2.5f, 395, W, W, true, true},
        StaminaCase{"AboveThirtyPercentStaysWhite", 125.5f, true, -2.5f, 120.5f, W, W, true, true},
        StaminaCase{"BelowThirtyPercentBarTurnsRed", 124, true, -2.5f, 119, W, R, true, true},
        StaminaCase{"AboveThreePercentFrameStaysWhite", 18, true, -2.5f, 13, W, R, true, true},
        StaminaCase{"AtThreePercentFrameTurnsRed", 16.5f, true, -2.5f, 11.5f, R, R, true, true},
        StaminaCase{"EmptyLosesStamina", 3, true, -2.5f, 0, R, R, false, true},
        StaminaCase{"EmptyStaysEmptyWhileSprintHeld", 0, false, -2.5f, 0, R, R, false, true},
        StaminaCase{"RefillBelowTwoKeepsItLost", 0, false, 0.6f, 1.2f, R, R, false, true},
        StaminaCase{"RefillToTwoGivesItBack", 1.2f, false, 0.6f, 2.4f, R, R, true, true},
        StaminaCase{"DrainingBelowTwoKeepsIt", 2.5f, true, -0.5f, 1.5f, R, R, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Hud, StaminaComesBackOnlyOnceTheBarIsTwoWide) {
  Begin();
  auto* bar = Comp<RectTransform>("Stamina/Bar");
  while (bar->width() > 0) ui->PlayerSprinting(-2.5f);
  EXPECT_FALSE(ui->playerHasStamina);
  std::vector<bool> seen;
  for (int i = 0; i < 4; ++i) {
    // The widths run 0.8, 1.6, 2.4, 3.2, so stamina is back from the third step on. The gap
    // between losing it at 0 and regaining it at 2 keeps it from flickering while the bar is
    // almost empty.
    ui->PlayerSprinting(0.4f);  // +0.8 a step
    seen.push_back(ui->playerHasStamina);
  }
  EXPECT_EQ(seen, (std::vector<bool>{false, false, true, true}));
}

TEST_F(Hud, CrouchOverlayFollowsTheFlag) {
  Begin();
  ui->PlayerCrouching(true);
  EXPECT_TRUE(Active("Hidden"));
  ui->PlayerCrouching(false);
  EXPECT_FALSE(Active("Hidden"));
}

// ---- player-state label and crosshair --------------------------------------------

TEST_F(Hud, TheLabelIgnoresUpdatesUnderOverride) {
  Begin();
  auto* label = Comp<Text>("State");
  auto* anim = Comp<Animator>("State");
  ui->PlayerStateUpdate(true, "Danger!!", Colors::Red);
  // Set after the "Danger!!" update, which would otherwise be ignored too. While it holds, neither
  // a new text nor a request to hide gets through.
  ui->stateOverride = true;
  ui->PlayerStateUpdate(true, "Hidden", Colors::Green);
  ui->PlayerStateUpdate(false, "", Colors::White);
  EXPECT_EQ(label->GetText(), "Danger!!");
  EXPECT_EQ(label->GetColor(), Colors::Red);
  EXPECT_TRUE(anim->GetBool("Show"));

  ui->stateOverride = false;
  ui->PlayerStateUpdate(false, "", Color(0, 0, 0, 0));
  EXPECT_EQ(label->GetText(), "");
  EXPECT_FALSE(anim->GetBool("Show"));
}

TEST_F(Hud, CrosshairAimsAndShowsTheInteractButton) {
  Begin();
  auto* anim = Comp<Animator>("Crosshair");
  ui->UpdateCrosshairUI(true);
  EXPECT_TRUE(Active("Controls/Interact"));
  EXPECT_TRUE(anim->IsInState("Aim"));
  ui->UpdateCrosshairUI(false);
  EXPECT_FALSE(Active("Controls/Interact"));
  EXPECT_TRUE(anim->IsInState("NoAim"));
}

TEST_F(Hud, AimingEveryFrameLetsTheCrosshairAnimationRun) {
  Begin();
  auto* anim = Comp<Animator>("Crosshair");
  for (int i = 0; i < 10; ++i) {
    // Called again on each frame while already aiming. The state time of 10 frames shows that a
    // repeated call does not restart the animation, unlike the cash pop-up, which starts over with
    // each gain.
    ui->UpdateCrosshairUI(true);
    Frames(1);
  }
  EXPECT_TRUE(anim->IsInState("Aim"));
  EXPECT_NEAR(anim->stateTime(), 10 * kFrame, 1e-4);
}

// ---- lives and damage -------------------------------------------------------------

TEST_F(Hud, EachHitHidesALifeAndDeepensTheOverlay) {
  Begin();
  auto* anim = Comp<Animator>("Damage");
  auto* overlay = Comp<Image>("Damage");
  struct Hit {
    int livesLeft;
    float opacity;
    std::vector<bool> icons;
    bool dead;
  };
  // The opacity is 1 / (lives left + 1): 2 lives give 1/3, 1 gives 1/2 and 0 gives 1. As many
  // icons stay lit as lives are left, counted from the first child, and the dead flag comes with
  // the last hit.
  const std::vector<Hit> hits = {{2, 1.0f / 3, {true, true, false}, false},
                                 {1, 0.5f, {true, false, false}, false},
                                 {0, 1.0f, {false, false, false}, true}};
  for (const Hit& h : hits) {
    // Lets the damage animation of the previous hit run on, so that a state time of 0 after the
    // next hit means it was started again.
    Frames(10);
    ui->PlayerHealthUpdate(h.livesLeft);
    EXPECT_FLOAT_EQ(overlay->GetColor().a, h.opacity) << h.livesLeft;
    EXPECT_EQ(Color(overlay->GetColor()), Color(1, 1, 1, h.opacity));
    std::vector<bool> icons;
    for (int k = 0; k < 3; ++k) icons.push_back(Obj("Lives")->child(size_t(k))->activeSelf());
    EXPECT_EQ(icons, h.icons) << h.livesLeft;
    EXPECT_EQ(anim->GetBool("isPlayerDead"), h.dead);
    EXPECT_TRUE(anim->IsInState("Damage"));
    EXPECT_FLOAT_EQ(anim->stateTime(), 0.0f);
  }
}

TEST_F(Hud, DeathTextGoesOnTheOverlaysSecondChild) {
  Begin();
  ui->DeathTextUpdate("Knocked out");
  EXPECT_EQ(TextOf("Damage/DeathText"), "Knocked out");
}

// At death the death text replaces the attacker's "Danger!!" (which the
// attack holds under override), and no later state update brings it back.
TEST_F(Hud, TheDeathTextTakesThePlayerStateLabelsPlace) {
  Begin();
  auto* label = Comp<Text>("State");
  auto* anim = Comp<Animator>("State");
  ui->PlayerStateUpdate(true, "Danger!!", Colors::Red);
  ui->stateOverride = true;
  // Clears the label although the override is held, which stops ordinary state updates. From here
  // on the label stays empty whether the override is on or off, as the loop below tries both.
  ui->DeathTextUpdate("Caught!");
  EXPECT_EQ(TextOf("Damage/DeathText"), "Caught!");
  EXPECT_EQ(label->GetText(), "");
  EXPECT_FALSE(anim->GetBool("Show"));
  const struct {
    bool override_;
    const char* name;
  } later[] = {{true, "Danger!!"}, {false, "Caution!"}, {false, "Hidden"}};
  for (const auto& l : later) {
    ui->stateOverride = l.override_;
    ui->PlayerStateUpdate(true, l.name, Colors::Red);
    EXPECT_EQ(label->GetText(), "") << l.name;
    EXPECT_FALSE(anim->GetBool("Show")) << l.name;
  }
}

TEST_F(Hud, ANegativeLifeCountIsReportedAndShownAsTheLastHit) {
  Begin();
  // Treated like 0 lives: full opacity and the dead flag. Put into 1 / (lives + 1), a count of -1
  // would divide by zero.
  ui->PlayerHealthUpdate(-1);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "PlayerHealthUpdate got -1"));
  EXPECT_FLOAT_EQ(Comp<Image>("Damage")->GetColor().a, 1.0f);
  EXPECT_TRUE(Comp<Animator>("Damage")->GetBool("isPlayerDead"));
}

// ---- tutorial and start ------------------------------------------------------------

std::vector<bool> ActiveFlags(const std::vector<platform::Ref<GameObject>>& objects) {
  std::vector<bool> out;
  // An empty reference counts as not active and still takes its place, so the result lines up with
  // the list by index.
  for (const auto& o : objects) out.push_back(o && o->activeSelf());
  return out;
}

TEST_F(Hud, AFirstRunShowsTheHintsAndHidesTheControls) {
  // Stored before Begin, because the HUD chooses between hints and controls when it starts. Step 0
  // means the tutorial has not been done.
  DB::TutorialStep(0);
  Begin();
  EXPECT_EQ(ActiveFlags(ui->TutorialObjs), (std::vector<bool>{true, true}));
  EXPECT_EQ(ActiveFlags(ui->Tut_OrigianlObjs), (std::vector<bool>{false, false, false, false}));
}

TEST_F(Hud, ALaterRunShowsTheControlsAndNoHints) {
  DB::TutorialStep(1);
  Begin();
  EXPECT_EQ(ActiveFlags(ui->TutorialObjs), (std::vector<bool>{false, false}));
  EXPECT_EQ(ActiveFlags(ui->Tut_OrigianlObjs), (std::vector<bool>{true, true, true, true}));
}

TEST_F(Hud, StartOnAFirstRunStoresStepOneAndRevealsTheRest) {
  DB::TutorialStep(0);
  Begin();
  // What the player controller does during the tutorial.
  auto* stick = Comp<platform::Joystick>("Controls/Stick");
  // Puts the scene in the state StartGame meets in play: the first control already shown, the
  // stick's object there but its component switched off. StartGame must therefore enable the
  // component as well.
  ui->Tut_OrigianlObjs[0]->SetActive(true);
  stick->SetEnabled(false);

  ui->StartGame();
  EXPECT_EQ(DB::TutorialStep(), 1);
  EXPECT_FALSE(Active("Start"));
  EXPECT_TRUE(stick->enabled());
  // The second object stays hidden after the start. The first was shown above, and the last two
  // are what StartGame reveals.
  EXPECT_EQ(ActiveFlags(ui->Tut_OrigianlObjs), (std::vector<bool>{true, false, true, true}));

  // The next level start shows no hints.
  std::string error;
  ASSERT_TRUE(rt.LoadSceneNow("HudFixture", &error)) << error;
  // The load replaced the HUD the old pointer referred to, so it is looked up again before use.
  // The frame after it lets the new HUD start and read the stored step 1.
  ui = rt.Find("HUD")->GetComponent<UIManager>();
  Frames(1);
  EXPECT_EQ(ActiveFlags(ui->TutorialObjs), (std::vector<bool>{false, false}));
  EXPECT_EQ(ActiveFlags(ui->Tut_OrigianlObjs), (std::vector<bool>{true, true, true, true}));
}

TEST_F(Hud, StartOnALaterRunOnlyClosesThePanel) {
  DB::TutorialStep(1);
  Begin();
  ui->StartGame();
  EXPECT_EQ(DB::TutorialStep(), 1);
  EXPECT_FALSE(Active("Start"));
  EXPECT_TRUE(Comp<platform::Joystick>("Controls/Stick")->enabled());
}

TEST_F(Hud, DeclineClosesTheOffersAndBringsTheControlsBack) {
  Begin();
  // The state an open offer leaves behind: controls hidden, Gold panel up. Declining has to undo
  // both, and Require must be closed as well.
  Obj("Controls")->SetActive(false);
  Obj("Gold")->SetActive(true);
  ui->DeclineOffer();
  EXPECT_FALSE(Active("Gold"));
  EXPECT_FALSE(Active("Require"));
  EXPECT_TRUE(Active("Controls"));
}

// ---- singleton and partial HUDs -----------------------------------------------------

TEST_F(Hud, TheFirstLiveHudKeepsTheSingleton) {
  Begin();
  EXPECT_EQ(UIManager::ins.get(), ui);
  // A second HUD while the first is alive: the singleton must not move to it. After the reload it
  // belongs to the new scene's HUD, not to this one, whose pointer is merely compared and not
  // followed.
  auto* second = rt.CreateObject("Second")->AddComponent<UIManager>();
  EXPECT_EQ(UIManager::ins.get(), ui);
  std::string error;
  ASSERT_TRUE(rt.LoadSceneNow("HudFixture", &error)) << error;  // the old HUD dies with its scene
  EXPECT_NE(UIManager::ins.get(), second);
  EXPECT_EQ(UIManager::ins.get(), rt.Find("HUD")->GetComponent<UIManager>());
}

TEST_F(Hud, AnEmptyHudSkipsWhatIsMissing) {
  // A HUD with none of its references set. The calls below go through its main entry points, and
  // each must skip the missing parts without stopping the rest of its work.
  auto* bare = rt.CreateObject("Bare")->AddComponent<UIManager>();
  Frames(1);
  DB::Cash(10);
  bare->targetCash = 100;
  bare->UpdateStartUI("Easy");
  bare->UpdateTargetCash(0);
  // 40 of 100 stays below the target, so no win is pending and the death at the end is what ends
  // the level.
  bare->UpdateTargetCash(40);
  bare->UpdateCrosshairUI(true);
  bare->PlayerStateUpdate(true, "Hidden", Colors::Green);
  bare->PlayerSprinting(-2.5f);
  bare->PlayerCrouching(true);
  bare->PlayerHealthUpdate(2);
  bare->DeathTextUpdate("x");
  bare->StartGame();
  bare->DeclineOffer();
  bare->PlayerDeathStatus(true);
  EXPECT_TRUE(bare->gameEnded);
  // The bookkeeping does not depend on the widgets: 10 + 40 = 50 is credited, and time freezes
  // although there is no next button to show.
  EXPECT_EQ(DB::Cash(), 50);
  EXPECT_EQ(rt.time().timeScale, 0.0f);
}

}  // namespace
}  // namespace lf::test
