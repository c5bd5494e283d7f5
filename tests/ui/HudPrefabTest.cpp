// The HUD prefab the level scene includes: every reference the HUD needs is
// wired, panels start as they should, the buttons call what exists, and the
// layout fits 16:9 and a wide phone without overlaps or clipped text.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "LayoutChecks.h"
#include "levels/DB.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/input/Joystick.h"
#include "platform/input/TouchControls.h"
#include "platform/input/OnScreenControl.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "ui/UIManager.h"

namespace lf::test {
namespace {

using platform::Animator;
using platform::Button;
using platform::Canvas;
using platform::GameObject;
using platform::KeyValueStore;
using platform::Rect;
using platform::RectTransform;
using platform::Runtime;
using platform::Text;
using platform::Vec2;

// Every reference field of a component, lists included, by name.
class RefCollector : public platform::Fields {
 public:
  struct Entry {
    std::string name;
    GameObject* target;
  };
  // Filled in the order in which the component reports its fields. A null target is kept, so the
  // test can name the field that is not wired.
  std::vector<Entry> refs;

  // Plain values hold no reference. These empty overrides let a component's Reflect run through
  // all its fields while the collector picks out the references.
  void field(std::string_view, bool&) override {}
  void field(std::string_view, int&) override {}
  void field(std::string_view, float&) override {}
  void field(std::string_view, std::string&) override {}
  void field(std::string_view, platform::Vec2&) override {}
  void field(std::string_view, platform::Vec3&) override {}
  void field(std::string_view, platform::Vec4&) override {}
  void field(std::string_view, platform::MethodArg&) override {}
  // A list element arrives without a name of its own, so it takes the one the list visit has just
  // put in `list_`.
  void field(std::string_view name, platform::RefSlot& s) override {
    refs.push_back({name.empty() ? list_ : std::string(name), s.Target()});
  }
  // Visits the elements one by one and labels each before the visit, so a failure reads
  // "TutorialObjs[1]" and not just the list's name. The label has to be set before VisitElement,
  // which calls back into this collector.
  void field(std::string_view name, platform::ListSlot& s) override {
    for (size_t i = 0; i < s.Size(); ++i) {
      list_ = std::string(name) + "[" + std::to_string(i) + "]";
      s.VisitElement(i, *this);
    }
  }
  // A record is opened with this same collector, so references nested in it are checked too. They
  // appear under their own field names, without the record's.
  void field(std::string_view, platform::RecordSlot& s) override { s.Visit(*this); }
  void field(std::string_view, platform::AssetSlot&) override {}

 private:
  // Label of the list element visited last, such as "TutorialObjs[1]".
  std::string list_;
};

// Loads the real HUD prefab beside a GameManager object and runs one frame, so each test begins on
// a started HUD. Paths given to Obj() are relative to the HUD's root.
class HudPrefab : public ::testing::Test {
 protected:
  void SetUp() override {
    KeyValueStore::SetCurrent(store.get());
    // Has to be stored before the HUD starts: at its start the HUD chooses between the first-run
    // hints and the start panel by this value.
    DB::TutorialStep(tutorialStep);
    rt.Install(std::make_unique<platform::AnimationSystem>());
    // The level scene holds the level manager at the root path the buttons name.
    const char* scene = R"({"objects": [{"name": "GameManager", "components": [{"type": "GameManager"}]},
                                          {"name": "HUD", "prefab": "HUD"}]})";
    std::vector<std::unique_ptr<GameObject>> roots;
    std::string error;
    ASSERT_TRUE(platform::SceneLoader(rt).LoadText(scene, "scenes/HudTest.json", roots, error)) << error;
    // The loader hands over ownership of the roots. The raw pointer is taken before the move
    // because `r` is null afterwards, while the object lives on in the runtime.
    for (auto& r : roots) {
      GameObject* o = r.get();
      rt.AdoptRoot(std::move(r));
      rt.RefreshTree(*o);
    }
    hud = rt.Find("HUD");
    ASSERT_NE(hud, nullptr);
    ui = hud->GetComponent<UIManager>();
    ASSERT_NE(ui, nullptr);
    // The first frame runs the components' start-up, which fills the references that are found by
    // search and sets the panels to their opening state.
    rt.Frame(1.0f / 60);
  }
  void TearDown() override { KeyValueStore::SetCurrent(nullptr); }

  // A wrong path adds a failure with its name, but the null still goes back to the caller and the
  // test runs on.
  GameObject* Obj(const std::string& path) const {
    GameObject* o = hud->Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  std::vector<GameObject*> All() const {
    std::vector<GameObject*> out;
    Collect(*hud, out);
    return out;
  }
  // Sets the size on each canvas directly, so a layout can be tried at any resolution without a
  // window.
  void SetScreen(Vec2 pixels) {
    for (GameObject* o : All())
      if (auto* c = o->GetComponent<Canvas>()) c->SetScreenSize(pixels);
  }

  // SetUp reads this, so a derived fixture has to change it in its constructor; a change in the
  // test body comes too late.
  int tutorialStep = 1;  // a later run unless a test says otherwise
  // Declared before `rt` and so destroyed after it: the HUD's objects are gone before the store
  // they were started with.
  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(":memory:");
  Runtime rt;
  GameObject* hud = nullptr;
  UIManager* ui = nullptr;
};

TEST_F(HudPrefab, EveryReferenceIsWired) {
  // The hub and each of its parts on the HUD's object.
  size_t seen = 0;
  for (const auto& component : hud->components()) {
    RefCollector refs;
    component->Reflect(refs);
    seen += refs.refs.size();
    for (const auto& r : refs.refs)  // found-at-start ones too: Start ran
      EXPECT_NE(r.target, nullptr) << component->typeName() << "." << r.name;
  }
  // Without a lower bound the loop above would also pass if the components reported no fields at
  // all.
  ASSERT_GT(seen, 40u);
  EXPECT_EQ(ui->TutorialObjs.size(), 2u);
  // The order of this list matters: entry 0 holds the joystick and entry 1 is the start panel, as
  // the first-run test checks.
  ASSERT_EQ(ui->Tut_OrigianlObjs.size(), 4u);
  EXPECT_NE(ui->Tut_OrigianlObjs[0]->GetComponentInChildren<platform::Joystick>(true), nullptr);
  EXPECT_EQ(ui->playerHasStamina, true);
}

TEST_F(HudPrefab, PanelsStartAsTheLevelNeedsThem) {
  struct Expect {
    platform::Ref<GameObject> object;
    bool active;
  };
  const std::vector<Expect> expected = {
      {ui->ControlsCanvas, true},         {ui->StartCanvas, true},          {ui->GoldCashItemCanvas, false},
      {ui->RequireItemCanvas, false},     {ui->AlertCanvas, false},         {ui->PauseCanvas, false},
      {ui->WinCanvas, false},             {ui->DeathCanvas, false},         {ui->LoadingCanvas, false},
      {ui->interactButton, false},        {ui->crosshairFillContainer, false},
  };
  // The expected state is compared with the object's own flag, not with its visibility in the
  // hierarchy, so a hidden parent cannot make a wrongly active panel pass.
  for (const auto& e : expected) EXPECT_EQ(e.object->activeSelf(), e.active) << e.object->path();
  EXPECT_FALSE(Obj("PanelsCanvas/EndResults")->activeSelf());
  EXPECT_FALSE(Obj("HUDCanvas/HiddenEffect")->activeSelf());
  // Lives are switched off by child index, 0 to 2, so the row needs exactly three children.
  EXPECT_EQ(Obj("HUDCanvas/PlayerStats/Lives")->childCount(), 3u);
  // The second child has to be the text; moving the children of DamageEffect around would break
  // this.
  ASSERT_NE(Obj("HUDCanvas/DamageEffect")->child(1), nullptr);
  EXPECT_NE(Obj("HUDCanvas/DamageEffect")->child(1)->GetComponent<Text>(), nullptr);
}

// On a first run the start panel waits until the player has looked and
// walked: it is the tutorial's second reveal.
class HudPrefabFirstRun : public HudPrefab {
 protected:
  // The base SetUp runs after all constructors, so the 0 is stored before the HUD loads.
  HudPrefabFirstRun() { tutorialStep = 0; }
};

TEST_F(HudPrefabFirstRun, HintsUpControlsAndStartPanelHidden) {
  EXPECT_TRUE(Obj("ControlsCanvas/LookHint")->activeSelf());
  EXPECT_TRUE(Obj("ControlsCanvas/MoveHint")->activeSelf());
  EXPECT_FALSE(ui->StartCanvas->activeSelf());
  EXPECT_EQ(ui->Tut_OrigianlObjs[1].get(), ui->StartCanvas.get());
  // Everything the tutorial reveals starts hidden, the joystick's object and the start panel
  // included.
  for (const auto& o : ui->Tut_OrigianlObjs) EXPECT_FALSE(o->activeSelf()) << o->path();
}

// States and parameters are matched by exact, case-sensitive name, so renaming one in the prefab
// fails here. For a parameter the type must be Bool as well.
TEST_F(HudPrefab, AnimatorsHaveTheNamesTheGameUses) {
  auto has = [](const Animator* a, const std::string& state) {
    for (const auto& s : a->states)
      if (s.name == state) return true;
    return false;
  };
  auto hasBool = [](const Animator* a, const std::string& name) {
    for (const auto& p : a->parameters)
      if (p.name == name && p.type == platform::AnimatorParameterType::Bool) return true;
    return false;
  };
  auto anim = [&](const std::string& path) {
    auto* a = Obj(path)->GetComponent<Animator>();
    EXPECT_NE(a, nullptr) << path;
    return a;
  };
  EXPECT_TRUE(has(anim("HUDCanvas/Crosshair"), "Aim"));
  EXPECT_TRUE(has(anim("HUDCanvas/Crosshair"), "NoAim"));
  EXPECT_TRUE(has(anim("HUDCanvas/AddCash"), "Add"));
  EXPECT_TRUE(hasBool(anim("HUDCanvas/PlayerState"), "Show"));
  EXPECT_TRUE(has(anim("HUDCanvas/DamageEffect"), "Damage"));
  EXPECT_TRUE(hasBool(anim("HUDCanvas/DamageEffect"), "isPlayerDead"));
  EXPECT_TRUE(hasBool(anim("HUDCanvas/AlertCanvas"), "AlarmOn"));
  EXPECT_TRUE(has(anim("PanelsCanvas/AdNotLoaded"), "Appear"));
}

TEST_F(HudPrefab, TheTouchControlsCarryTheirNames) {
  // A multiset keeps duplicates: two controls both called "JumpBtn" give a count of 2 and fail,
  // where a plain set would hide the second.
  std::multiset<std::string> names;
  for (GameObject* o : All())
    for (const auto& c : o->components())
      if (auto* control = dynamic_cast<platform::OnScreenControl*>(c.get())) names.insert(control->name());
  for (const char* n : {"Joystick", "Touchpad", "SprintBtn", "CrouchBtn", "JumpBtn", "Interact"})
    EXPECT_EQ(names.count(n), 1u) << n;
}

// Each button's calls, as "Object.Method(arg)".
std::vector<std::string> CallsOf(GameObject* o) {
  std::vector<std::string> out;
  auto* b = o ? o->GetComponent<Button>() : nullptr;
  // A marker in place of an empty list makes the comparison fail with a readable text when the
  // object has no button.
  if (!b) return {"<no button>"};
  for (const auto& c : b->onClick.calls) {
    // Stays empty for a call without an argument and for argument types other than string and
    // bool, which then print as "Method()".
    std::string arg;
    if (auto* s = std::get_if<std::string>(&c.arg)) arg = *s;
    else if (auto* v = std::get_if<bool>(&c.arg)) arg = *v ? "true" : "false";
    out.push_back((c.target ? c.target->name() : "<none>") + "." + c.method + "(" + arg + ")");
  }
  return out;
}

TEST_F(HudPrefab, ButtonsCallTheLevelAndTheHud) {
  using V = std::vector<std::string>;
  const std::string P = "PanelsCanvas/";
  EXPECT_EQ(CallsOf(Obj("ControlsCanvas/PauseButton")), V{"GameManager.PauseGame(true)"});
  EXPECT_EQ(CallsOf(Obj(P + "PauseCanvas/Card/ResumeButton")), V{"GameManager.PauseGame(false)"});
  EXPECT_EQ(CallsOf(Obj(P + "PauseCanvas/Card/MenuButton")), V{"GameManager.ChangeScene(Menu)"});
  EXPECT_EQ(CallsOf(Obj(P + "PauseCanvas/Card/SettingsButton")), V{"SettingsCanvas.Show()"});
  // The order counts: the relay's click, which upgrades the progress, comes before the scene
  // change that leaves this level.
  EXPECT_EQ(CallsOf(Obj(P + "EndResults/MenuButton")),
            (V{"LevelUpgradeRelay.Click()", "GameManager.ChangeScene(Menu)"}));
  // Calls are compared in order as well, so StartGame has to stand before LevelStarted.
  EXPECT_EQ(CallsOf(Obj(P + "StartCanvas/Card/StartButton")), (V{"HUD.StartGame()", "HUD.LevelStarted()"}));
  EXPECT_EQ(CallsOf(Obj(P + "EndResults/NextButton")),
            (V{"LevelUpgradeRelay.Click()", "GameManager.ChangeScene(Level)"}));
  EXPECT_EQ(CallsOf(Obj(P + "WinCanvas/Card/LevelUpgradeRelay")), V{"GameManager.LevelUpgrade()"});
  EXPECT_EQ(CallsOf(Obj(P + "EndResults/DoubleRewardBar")),
            (V{"HUD.DoubleCoinsClicked()", "GameManager.DoubleRewardAdBtn()"}));
  EXPECT_EQ(CallsOf(Obj(P + "GoldCashItemCanvas/Card/WatchButton")), V{"GameManager.GoldCashItemAdBtn()"});
  EXPECT_EQ(CallsOf(Obj(P + "RequireItemCanvas/Card/WatchButton")), V{"GameManager.UnlockItemAdBtn()"});
  // Declining makes two calls: the HUD puts its own panels and controls right, then the level
  // manager lets time run again.
  for (const char* panel : {"GoldCashItemCanvas", "RequireItemCanvas"})
    EXPECT_EQ(CallsOf(Obj(P + panel + "/Card/DeclineButton")), (V{"HUD.DeclineOffer()", "GameManager.PauseGame(false)"}));
}

TEST_F(HudPrefab, EveryCallNamesAnOperationOfItsReceiver) {
  // The level manager is looked up by its registered type, while the other receivers are searched
  // through the components on their object.
  const platform::ComponentType* level = platform::ComponentRegistry::Find("GameManager");
  for (GameObject* o : All()) {
    auto* b = o->GetComponent<Button>();
    if (!b) continue;
    for (const auto& c : b->onClick.calls) {
      // Ends the test at once, since the lines below read the target's name.
      ASSERT_TRUE(c.target) << o->path() << " calls " << c.method << " on nothing";
      bool found = false;
      if (c.target->name() == "GameManager") {
        found = level && level->methods.count(c.method);
      } else {
        for (const auto& comp : c.target->components()) {
          const auto* type = platform::ComponentRegistry::Find(comp->typeName());
          // A call that names no component may be answered by any component of the target; one
          // that names a component must find the method on that very type.
          if ((c.component.empty() || c.component == comp->typeName()) && type && type->methods.count(c.method))
            found = true;
        }
      }
      EXPECT_TRUE(found) << o->path() << " calls " << c.target->path() << "." << c.method;
    }
  }
}

// An ASSERT in a helper leaves just the helper, so after a failed click the calling test still
// runs its remaining checks.
void Click(GameObject* o) {
  ASSERT_NE(o, nullptr);
  auto* b = o->GetComponent<Button>();
  ASSERT_NE(b, nullptr) << o->path();
  // Presses through the button itself, so the whole chain of wired calls runs, and a button that
  // refuses the press is reported.
  EXPECT_TRUE(b->Click()) << o->path() << " is not clickable";
}

// One way for a level to end. `progressAfter` is the progress expected once the next button is
// pressed, starting from 0.
struct EndCase {
  const char* name;
  bool won;
  int progressAfter;
};

class HudEnd : public HudPrefab, public ::testing::WithParamInterface<EndCase> {};

TEST_P(HudEnd, TheNextButtonUpgradesTheProgressOnlyAfterAWin) {
  const EndCase& c = GetParam();
  ASSERT_EQ(DB::ModeProgress(0, false, 0), 0);
  ui->targetCash = 100;
  // With a target of 100, a gain of 100 wins the level and a gain of 40 falls short of it.
  ui->UpdateTargetCash(c.won ? 100 : 40);
  if (c.won) {
    // The win card comes with a delay: 91 frames of 1/60 s are about 1.52 s. A loss needs no such
    // wait here.
    for (int i = 0; i < 91; ++i) rt.Frame(1.0f / 60);
  } else {
    ui->PlayerDeathStatus(true);
  }
  // Both endings must show the shared results before the click, or the unchanged progress after a
  // loss would prove nothing.
  ASSERT_TRUE(Obj("PanelsCanvas/EndResults")->activeInHierarchy());
  Click(Obj("PanelsCanvas/EndResults/NextButton"));
  EXPECT_EQ(DB::ModeProgress(0, false, 0), c.progressAfter);
  EXPECT_TRUE(ui->LoadingCanvas->activeSelf());
}

// The last argument turns each case's `name` into the test's suffix, as in "/Won". gtest accepts
// just letters, digits and underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(HudPrefab, HudEnd,
                         ::testing::Values(EndCase{"Won", true, 1}, EndCase{"Lost", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudPrefab, PauseAndResumeThroughTheButtons) {
  Click(Obj("ControlsCanvas/PauseButton"));
  EXPECT_TRUE(ui->PauseCanvas->activeSelf());
  // Exact comparison is fine for these floats, as the scale is set to 0 or 1 and not computed.
  EXPECT_EQ(rt.time().timeScale, 0.0f);
  Click(Obj("PanelsCanvas/PauseCanvas/Card/ResumeButton"));
  EXPECT_FALSE(ui->PauseCanvas->activeSelf());
  EXPECT_EQ(rt.time().timeScale, 1.0f);
}

TEST_F(HudPrefab, DecliningAnOfferResumesPlay) {
  // The second round relies on the first having put things back: controls shown and time running.
  for (const char* panel : {"GoldCashItemCanvas", "RequireItemCanvas"}) {
    SCOPED_TRACE(panel);
    // What a golden item or a tool lock does when it opens its offer.
    ui->ControlsCanvas->SetActive(false);
    // The offer is opened by hand, in the state play leaves it: controls hidden, panel up, time
    // stopped. Each of the three must be undone by the one button.
    Obj(std::string("PanelsCanvas/") + panel)->SetActive(true);
    rt.time().timeScale = 0;
    Click(Obj(std::string("PanelsCanvas/") + panel + "/Card/DeclineButton"));
    EXPECT_FALSE(Obj(std::string("PanelsCanvas/") + panel)->activeSelf());
    EXPECT_TRUE(ui->ControlsCanvas->activeSelf());
    EXPECT_EQ(rt.time().timeScale, 1.0f);
  }
}

// Esc and the pad's B leave the panels a player may leave (as their
// Resume or No Thanks would), and no other: the briefing waits for START.
TEST_F(HudPrefab, EscAndBLeaveOnlyThePanelsThatMayBeLeft) {
  // Installed in this test alone, since the base fixture has no UI system and the other tests
  // click their buttons directly.
  auto& uiSystem = rt.Install(std::make_unique<platform::UISystem>());
  uiSystem.SetScreenSize({1280, 720});
  const struct {
    const char* panel;
    bool leaves;
  } cases[] = {
      {"PanelsCanvas/PauseCanvas", true},
      {"PanelsCanvas/GoldCashItemCanvas", true},
      {"PanelsCanvas/RequireItemCanvas", true},
      {"Settings/SettingsCanvas", true},
      {"PanelsCanvas/StartCanvas", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.panel);
    // All five are switched off first, so the panel under test is the one that can answer the
    // cancel, whatever the round before left open.
    for (const char* other : {"PanelsCanvas/PauseCanvas", "PanelsCanvas/GoldCashItemCanvas",
                              "PanelsCanvas/RequireItemCanvas", "Settings/SettingsCanvas", "PanelsCanvas/StartCanvas"})
      Obj(other)->SetActive(false);
    Obj(c.panel)->SetActive(true);
    rt.time().timeScale = 0;
    // Forty frames are two thirds of a second. They run with the time scale at 0, so the card has
    // to appear while the game stands still.
    for (int i = 0; i < 40; ++i) rt.Frame(1.0f / 60);  // the card has popped in
    // The result tells whether a panel took the cancel. For the briefing it must be false, and the
    // panel must still be up a frame later.
    EXPECT_EQ(uiSystem.CancelFocus(rt), c.leaves);
    rt.Frame(1.0f / 60);
    EXPECT_EQ(Obj(c.panel)->activeSelf(), !c.leaves);
  }
}

TEST_F(HudPrefab, TheStartButtonStartsTheLevel) {
  Click(Obj("PanelsCanvas/StartCanvas/Card/StartButton"));
  EXPECT_FALSE(ui->StartCanvas->activeSelf());
  // The fixture already stored 1, so this checks that starting a later run leaves the finished
  // tutorial finished.
  EXPECT_EQ(DB::TutorialStep(), 1);
}

// A screen shape in pixels; `name` becomes the suffix of the test.
struct Screen {
  const char* name;
  Vec2 pixels;
};

class HudLayout : public HudPrefab, public ::testing::WithParamInterface<Screen> {};

TEST_P(HudLayout, EverythingLiesOnScreen) {
  // The size has to be set before any rect is read, because the canvases scale and place their
  // children by it.
  SetScreen(GetParam().pixels);
  ExpectInsideTheirCanvases(All(), true);
}

TEST_P(HudLayout, PlayElementsDoNotOverlap) {
  SetScreen(GetParam().pixels);
  // The parts that can be on screen together during play. A new control or display belongs in this
  // list, or its overlaps go unnoticed.
  const std::vector<std::string> parts = {
      "HUDCanvas/PlayerStats/Lives",       "HUDCanvas/TopBar",
      "HUDCanvas/AddCash",                 "HUDCanvas/PlayerState",
      "HUDCanvas/Crosshair/CrosshairFill", "HUDCanvas/PlayerStats/StaminaBar",
      "ControlsCanvas/PauseButton",        "ControlsCanvas/JoystickArea",
      "ControlsCanvas/ActionButtons/JumpBtn", "ControlsCanvas/ActionButtons/CrouchBtn",
      "ControlsCanvas/ActionButtons/SprintBtn", "ControlsCanvas/InteractButton",
      "HUDCanvas/AlertCanvas/Banner",      "HUDCanvas/Inventory",
  };
  // Starting at i + 1 checks each pair once and never a part against itself; the 14 parts make 91
  // pairs.
  for (size_t i = 0; i < parts.size(); ++i)
    for (size_t j = i + 1; j < parts.size(); ++j) {
      // Parts of HUDCanvas and ControlsCanvas are compared directly, which relies on both canvases
      // having the same size and scale.
      const Rect a = Obj(parts[i])->GetComponent<RectTransform>()->rect();
      const Rect b = Obj(parts[j])->GetComponent<RectTransform>()->rect();
      EXPECT_FALSE(Overlap(a, b)) << parts[i] << " overlaps " << parts[j];
    }
}

// Loot is aimed at in the middle of the view: no control or bar covers it
// there, at any landscape shape. The crosshair alone belongs in the middle.
TEST_P(HudLayout, TheControlsLeaveTheMiddleOfTheViewClear) {
  SetScreen(GetParam().pixels);
  const std::vector<std::string> parts = {
      "HUDCanvas/PlayerStats/Lives",          "HUDCanvas/TopBar",
      "HUDCanvas/PlayerStats/StaminaBar",     "HUDCanvas/Inventory",
      "ControlsCanvas/PauseButton",           "ControlsCanvas/JoystickArea",
      "ControlsCanvas/ActionButtons/JumpBtn", "ControlsCanvas/ActionButtons/CrouchBtn",
      "ControlsCanvas/ActionButtons/SprintBtn", "ControlsCanvas/InteractButton",
  };
  for (const std::string& part : parts) {
    auto* r = Obj(part)->GetComponent<RectTransform>();
    // Taken from the part's own canvas, so the middle is in the same units as its rect. On a
    // canvas of 1920 x 1080 it spans x 640 to 1280 and y 324 to 756.
    const Vec2 canvas = r->canvas()->size();
    // The middle: a third of the width and two fifths of the height.
    const Rect middle{canvas.x / 3, canvas.y * 0.3f, canvas.x / 3, canvas.y * 0.4f};
    EXPECT_FALSE(Overlap(r->rect(), middle)) << part << " covers the middle of the view";
  }
}

TEST_P(HudLayout, TextsFitTheirBoxes) {
  SetScreen(GetParam().pixels);
  // The longest values the labels show.
  ui->targetCash = 25000;
  ui->UpdateStartUI("Expert");
  // The two gains add up to 25500, past the target of 25000, so the tally shows a five-digit sum
  // beside a five-digit target and the pop-up a four-digit gain.
  ui->UpdateTargetCash(24000);
  ui->UpdateTargetCash(1500);  // wins later; the texts are what matters here
  ui->PlayerStateUpdate(true, "Caution!", platform::Colors::Red);
  ui->DeathTextUpdate("Knocked out by a guard");
  for (const char* screen : {"WinCanvas", "DeathCanvas"}) {
    // The end cards get their values when a level ends, which does not happen here, so the longest
    // ones are written in by hand.
    Obj(std::string("PanelsCanvas/") + screen + "/Card/Difficulty/Value")->GetComponent<Text>()->SetText("Expert");
    Obj(std::string("PanelsCanvas/") + screen + "/Card/Target/Value")->GetComponent<Text>()->SetText("25000");
  }
  ui->totalText->SetText("50000");
  for (GameObject* o : All()) {
    auto* t = o->GetComponent<Text>();
    auto* r = o->GetComponent<RectTransform>();
    // Empty labels have nothing to lay out; objects without a text or a rect are no labels.
    if (!t || !r || t->GetText().empty()) continue;
    const Rect box = r->rect();
    // Lays the text out within its box, so wrapped lines count towards the height. The half unit
    // allowed below absorbs rounding.
    const auto laid = t->Arrange(1, Vec2(box.width, box.height));
    EXPECT_LE(laid.height, box.height + 0.5f) << o->path() << ": \"" << t->GetText() << "\"";
    EXPECT_LE(laid.width, box.width + 0.5f) << o->path() << ": \"" << t->GetText() << "\"";
  }
}

// During play the simple banner holds the top-right corner (320 x 50
// units of a 720-pixel-high screen, 1.5 canvas units each): no control and
// no display of the play lies under it.
TEST_P(HudLayout, PlayStandsClearOfTheBanner) {
  SetScreen(GetParam().pixels);
  const Vec2 canvas = Obj("HUDCanvas")->GetComponent<Canvas>()->size();
  // Y grows upwards, so the top edge lies at canvas.y. On a canvas of 1920 x 1080 the banner
  // starts at x 1440 and y 1005 and measures 480 x 75.
  const Rect banner{canvas.x - 320 * 1.5f, canvas.y - 50 * 1.5f, 320 * 1.5f, 50 * 1.5f};
  for (const char* part : {"ControlsCanvas/PauseButton", "HUDCanvas/TopBar", "HUDCanvas/AddCash",
                           "HUDCanvas/PlayerStats/Lives", "HUDCanvas/Inventory", "HUDCanvas/AlertCanvas/Banner",
                           "ControlsCanvas/ActionButtons", "ControlsCanvas/InteractButton"})
    EXPECT_FALSE(Overlap(Obj(part)->GetComponent<RectTransform>()->rect(), banner)) << part;
}

// The cards cover what lies under them: the death text ("Caught!") is up
// when the lose card comes, and must not show through it.
TEST_P(HudLayout, CardsHideWhatLiesBehindThem) {
  SetScreen(GetParam().pixels);
  size_t cards = 0;
  for (GameObject* o : All()) {
    // The cards are found by structure: an object "Fill" directly under an object "Card". A card
    // built with other names would escape the check below.
    if (o->name() != "Fill" || !o->parent() || o->parent()->name() != "Card") continue;
    ++cards;
    // Full opacity is needed, as any lower alpha would let the text behind shine through.
    EXPECT_FLOAT_EQ(o->GetComponent<platform::Image>()->GetColor().a, 1.0f) << o->path();
  }
  // Guards the search by name: if the objects were renamed, the loop would find nothing and pass.
  EXPECT_GE(cards, 7u);  // start, two offers, pause, win, death, settings

  ui->DeathTextUpdate("Caught!");  // the guards' death text
  GameObject* deathText = Obj("HUDCanvas/DamageEffect/DeathText");
  const Rect box = deathText->GetComponent<RectTransform>()->rect();
  // The box may be wider than the words, so the laid-out width is what counts sideways. A box at x
  // 100, 600 wide, with a text 200 wide gives a middle of 400 and words from 300 to 500.
  const auto laid = deathText->GetComponent<Text>()->Arrange(1, Vec2(box.width, box.height));
  const Rect card = Obj("PanelsCanvas/DeathCanvas/Card/Fill")->GetComponent<RectTransform>()->rect();
  const float middle = box.x + box.width / 2;
  EXPECT_GE(middle - laid.width / 2, card.x);
  EXPECT_LE(middle + laid.width / 2, card.x + card.width);
  // Up and down the whole box is compared, which is stricter than the height of the words.
  EXPECT_GE(box.y, card.y);
  EXPECT_LE(box.y + box.height, card.y + card.height);
}

// The shapes run from 4:3 (2048 x 1536) over 16:9 to 21:9 (2520 x 1080), so anchors are tried at
// both narrow and very wide ratios.
INSTANTIATE_TEST_SUITE_P(HudPrefab, HudLayout,
                         ::testing::Values(Screen{"Landscape1280x720", {1280, 720}},
                                           Screen{"WidePhone2340x1080", {2340, 1080}},
                                           Screen{"UltraWide2520x1080", {2520, 1080}},
                                           Screen{"Tablet2048x1536", {2048, 1536}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The HUD reads on any floor: the on-screen controls sit on dark discs
// under their white icons, and the crosshair's ring and dot have dark
// outlines under them that grow with the ring when it aims.
TEST_F(HudPrefab, ControlsAndCrosshairStandOutOnLightFloors) {
  // Weighted brightness below 0.2 and enough opacity to show. The weights add up to 1, so a grey
  // of 0.1 gives 0.1 and passes, while 0.5 fails; a black with alpha 0.2 fails as too faint.
  auto dark = [](const platform::Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b < 0.2f && c.a >= 0.3f; };
  for (const char* control : {"ControlsCanvas/ActionButtons/JumpBtn", "ControlsCanvas/ActionButtons/CrouchBtn",
                              "ControlsCanvas/ActionButtons/SprintBtn", "ControlsCanvas/PauseButton",
                              "ControlsCanvas/JoystickArea"}) {
    SCOPED_TRACE(control);
    // The backing must be the first child, because siblings are drawn in order and the icon has to
    // land on top of it.
    GameObject* backing = Obj(control)->child(0);
    ASSERT_NE(backing, nullptr);
    auto* image = backing->GetComponent<platform::Image>();
    ASSERT_NE(image, nullptr) << "the first thing drawn over the rim is its backing";
    EXPECT_TRUE(dark(image->color));
    // The backing is decoration and must not catch the touch meant for its control.
    EXPECT_FALSE(image->raycastTarget);
  }
  GameObject* crosshair = Obj("HUDCanvas/Crosshair");
  for (const auto& [shape, outline] : {std::pair{"Ring", "RingOutline"}, std::pair{"Dot", "DotOutline"}}) {
    SCOPED_TRACE(shape);
    GameObject* s = crosshair->Find(shape);
    GameObject* o = crosshair->Find(outline);
    ASSERT_TRUE(s && o);
    // An object that is not a direct child gets childCount(), which is past every real index, so
    // an outline sitting elsewhere fails the order check below.
    auto indexOf = [&](GameObject* child) {
      for (size_t i = 0; i < crosshair->childCount(); ++i)
        if (crosshair->child(i) == child) return i;
      return crosshair->childCount();
    };
    EXPECT_LT(indexOf(o), indexOf(s)) << "drawn under it";
    EXPECT_TRUE(dark(o->GetComponent<platform::Image>()->color));
    // An outline narrower than its shape would vanish beneath it.
    EXPECT_GE(o->GetComponent<RectTransform>()->sizeDelta.x, s->GetComponent<RectTransform>()->sizeDelta.x);
  }
  auto* anim = crosshair->GetComponent<Animator>();
  for (const char* state : {"Aim", "NoAim"}) {
    rt.Frame(1.0f / 60);
    anim->Play(state);
    // Thirty frames are half a second, by which time the state's scaling must have settled.
    for (int i = 0; i < 30; ++i) rt.Frame(1.0f / 60);
    // Compared exactly, because ring and outline have to move together; any difference would open
    // a gap or hide the outline.
    EXPECT_EQ(crosshair->Find("RingOutline")->transform().localScale(), crosshair->Find("Ring")->transform().localScale())
        << state;
    // The first letter tells the states apart: "Aim" enlarges the ring to 1.45, "NoAim" brings it
    // back to 1. Running Aim first makes the way back a real change.
    EXPECT_NEAR(crosshair->Find("RingOutline")->transform().localScale().x, state[0] == 'A' ? 1.45f : 1.0f, 1e-3f)
        << state;
  }
}

// Keyboard and gamepad players reach every panel: each opens with the
// button a player expects in focus, and Enter presses it.
class HudPrefabKeys : public HudPrefab {
 protected:
  // Both systems are installed before SetUp loads the HUD, so they are there from its first frame.
  // `rt` belongs to the base class and is already built here.
  HudPrefabKeys()
      : uiSystem(rt.Install(std::make_unique<platform::UISystem>())),
        controls(rt.Install(std::make_unique<platform::TouchControls>())) {}
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(1.0f / 60);
  }
  // The runtime owns both systems; these references are good for as long as `rt` lives.
  platform::UISystem& uiSystem;
  platform::TouchControls& controls;
};

TEST_F(HudPrefabKeys, EveryPanelOpensWithItsExpectedButtonInFocus) {
  struct Case {
    const char* panel;
    const char* focused;
  };
  // The two offers open on Decline and not on Watch, so a hasty Enter does not start an ad.
  const Case cases[] = {{"PanelsCanvas/StartCanvas", "PanelsCanvas/StartCanvas/Card/StartButton"},
                        {"PanelsCanvas/PauseCanvas", "PanelsCanvas/PauseCanvas/Card/ResumeButton"},
                        {"PanelsCanvas/GoldCashItemCanvas", "PanelsCanvas/GoldCashItemCanvas/Card/DeclineButton"},
                        {"PanelsCanvas/RequireItemCanvas", "PanelsCanvas/RequireItemCanvas/Card/DeclineButton"},
                        {"PanelsCanvas/EndResults", "PanelsCanvas/EndResults/NextButton"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    // Comparing addresses switches on the panel of this case and switches off the other four, so
    // the focus cannot settle on a leftover panel.
    for (const Case& other : cases) Obj(other.panel)->SetActive(&other == &c);
    Frames(20);  // past the panel's appear animation
    Button* focused = uiSystem.FocusedButton(rt);
    ASSERT_NE(focused, nullptr);
    // Compares the objects themselves, so a button of the same name on another panel does not
    // pass.
    EXPECT_EQ(&focused->gameObject(), Obj(c.focused));
  }
}

TEST_F(HudPrefabKeys, EnterOnTheStartPanelStartsTheLevel) {
  ASSERT_TRUE(ui->StartCanvas->activeSelf());
  // Lets the panel finish appearing and take the focus; Enter presses whichever button is focused.
  Frames(20);
  // Zeroed first, so the fields left unset, such as the key's repeat count, read as 0. The key is
  // given by scancode.
  SDL_Event enter{};
  enter.type = SDL_KEYDOWN;
  enter.key.keysym.scancode = SDL_SCANCODE_RETURN;
  // The event goes straight to the controls without SDL's queue, and the press takes effect within
  // this call: no frame runs before the checks.
  controls.HandleEvent(&enter);
  EXPECT_FALSE(ui->StartCanvas->activeSelf());
  EXPECT_TRUE(Obj("ControlsCanvas/ActionButtons")->activeSelf());
}

}  // namespace
}  // namespace lf::test
