/*
 * Drives keyboard-style focus over a pause-like panel and checks where it lands and which button
 * gets pressed. The fixture builds four buttons, names one as the panel's default and sets the
 * screen size before each test. The tests then send moves, submits and cancels to the UI system.
 * They read the result back in two ways: the name of the focused button, and a hit count kept by a
 * probe for each button. Moves are given with y down while the buttons are placed with y up, so
 * kDown leads from y 150 to y -50.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusPanel.h"
#include "platform/ui/Image.h"

namespace lf::test {
namespace {

// A pause-like panel at 1920x1080 (canvas y up, centre origin):
//
//            [Resume]             (0, 150)
//   [Menu]  [Settings]  [Help]    (-300, -50) (0, -50) (300, -50)
//
// Resume is the default. A second panel can open over it.
class Focus : public UiTest {
 protected:
  void SetUp() override {
    canvas = MakeCanvas("Panels");
    // Anchors from (0, 0) to (1, 1) with no size of its own stretch the panel over the whole
    // canvas.
    panel = MakeRect(canvas, "Pause", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    panel->AddComponent<Image>();  // a full-screen shield, as panels have
    resume = MakeButton(panel, "Resume", {0, 150});
    menu = MakeButton(panel, "Menu", {-300, -50});
    settings = MakeButton(panel, "Settings", {0, -50});
    help = MakeButton(panel, "Help", {300, -50});
    focusPanel = panel->AddComponent<FocusPanel>();
    focusPanel->defaultButton = Ref<Button>(resume);
    Screen(1920, 1080);
  }
  // Anchors and pivot all sit at the middle, so `at` is the offset of the button's centre from the
  // parent's centre. Menu at (-300, -50) covers x -400 to -200 and y -90 to -10.
  Button* MakeButton(GameObject* parent, const std::string& name, Vec2 at) {
    GameObject* o = MakeRect(parent, name, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, {200, 80}});
    o->AddComponent<Image>();
    auto* b = o->AddComponent<Button>();
    // The probe sits on a root object of its own, outside the panel, so switching the panel or a
    // button off leaves the probe's object active.
    auto* own = rt.CreateObject(name + "Probe")->AddComponent<EventProbe>();
    b->onClick = CallTo(&own->gameObject(), "Hit");
    probes[b] = own;
    return b;
  }
  // The button must come from MakeButton, which files its probe; for any other, the map's
  // operator[] would add a null entry.
  int Hits(Button* b) { return probes[b]->hits; }
  std::string Focused() {
    Button* b = ui.FocusedButton(rt);
    return b ? b->gameObject().name() : "none";
  }

  GameObject* canvas = nullptr;
  GameObject* panel = nullptr;
  FocusPanel* focusPanel = nullptr;
  Button *resume = nullptr, *menu = nullptr, *settings = nullptr, *help = nullptr;
  std::map<Button*, EventProbe*> probes;
};

// Screen directions, y down.
constexpr Vec2 kUp{0, -1}, kDown{0, 1}, kLeft{-1, 0}, kRight{1, 0};

TEST_F(Focus, AnOpenPanelFocusesItsDefaultAndArrowsMoveByPosition) {
  struct Step {
    Vec2 move;
    const char* focused;
  };
  // The steps run in sequence, each starting where the one before left the focus.
  const Step steps[] = {
      {kDown, "Settings"},  // straight below Resume
      {kRight, "Help"},   {kRight, "Help"},  // nothing further right: stays
      {kLeft, "Settings"}, {kLeft, "Menu"},   {kUp, "Resume"},
      {kUp, "Resume"},     {kDown, "Settings"},
  };
  EXPECT_EQ(Focused(), "Resume");
  for (const Step& s : steps) {
    // True is expected even where the focus stays put: the open panel still takes the key.
    EXPECT_TRUE(ui.NavigateFocus(rt, s.move));
    EXPECT_EQ(Focused(), s.focused);
  }
}

TEST_F(Focus, SubmitPressesTheFocusedButtonOnce) {
  EXPECT_TRUE(ui.SubmitFocus(rt));
  EXPECT_EQ(Hits(resume), 1) << "the default";
  // Down then left goes Resume, Settings, Menu, so the second submit must reach Menu and leave
  // Resume's count at 1.
  ui.NavigateFocus(rt, kDown);
  ui.NavigateFocus(rt, kLeft);
  EXPECT_TRUE(ui.SubmitFocus(rt));
  EXPECT_EQ(Hits(menu), 1);
  EXPECT_EQ(Hits(resume), 1);
  EXPECT_EQ(Hits(settings) + Hits(help), 0);
}

TEST_F(Focus, ButtonsThatCannotBeTappedAreSkipped) {
  // Two different ways to be out of reach: Settings is still active but not interactable, while
  // Help's whole object is inactive.
  settings->interactable = false;
  help->gameObject().SetActive(false);
  ui.NavigateFocus(rt, kDown);
  EXPECT_EQ(Focused(), "Menu") << "the only button left below, off to the side";
  ui.NavigateFocus(rt, kRight);
  EXPECT_EQ(Focused(), "Resume") << "Settings and Help cannot be pressed; Resume lies up and to the right";
  EXPECT_TRUE(ui.SubmitFocus(rt));
  EXPECT_EQ(Hits(settings), 0);
  // The new default is read only when the panel starts over, so the panel is closed and opened
  // again to bring it into play.
  focusPanel->defaultButton = Ref<Button>(settings);  // a default that cannot be pressed
  panel->SetActive(false);
  EXPECT_EQ(Focused(), "none");
  panel->SetActive(true);
  EXPECT_EQ(Focused(), "Resume") << "the panel's first reachable button stands in";
}

TEST_F(Focus, WithNoPanelOpenTheKeysGoElsewhere) {
  panel->SetActive(false);
  // False tells the caller that the key was not used here.
  EXPECT_FALSE(ui.NavigateFocus(rt, kDown));
  EXPECT_FALSE(ui.SubmitFocus(rt));
  EXPECT_EQ(Hits(resume), 0);
}

TEST_F(Focus, ThePanelOnTopHasTheFocusAndAReopenedPanelStartsAtItsDefault) {
  // Leave the default first: the final check can then tell a fresh start at Resume from a
  // remembered place at Settings.
  ui.NavigateFocus(rt, kDown);
  ASSERT_EQ(Focused(), "Settings");
  // A confirmation over the pause panel, on a canvas drawn later.
  GameObject* top = MakeCanvas("Dialogs", 5);
  GameObject* dialog = MakeRect(top, "Confirm", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  dialog->AddComponent<Image>();
  Button* yes = MakeButton(dialog, "Yes", {-150, 0});
  MakeButton(dialog, "No", {150, 0});
  dialog->AddComponent<FocusPanel>()->defaultButton = Ref<Button>(yes);
  Screen(1920, 1080);
  EXPECT_EQ(Focused(), "Yes");
  ui.NavigateFocus(rt, kRight);
  EXPECT_EQ(Focused(), "No");
  // Resume at (0, 150) lies above No at (150, 0), so it would be a candidate if the search looked
  // beyond the top panel.
  ui.NavigateFocus(rt, kUp);
  EXPECT_EQ(Focused(), "No") << "the pause panel's buttons lie under the dialog";
  dialog->SetActive(false);
  EXPECT_EQ(Focused(), "Resume") << "back on the pause panel, which starts over at its default";
}

// Esc / B press the panel's way out, when it has one that can be tapped;
// otherwise the key is left for its usual control.
TEST_F(Focus, CancelPressesThePanelsWayOutOnlyWhenItHasOne) {
  const struct {
    const char* label;
    bool set, interactable, open;
    bool taken;
  } cases[] = {
      {"a way out", true, true, true, true},
      {"none: a panel that must be answered", false, true, true, false},
      {"a way out that cannot be pressed now", true, false, true, false},
      {"no panel open", true, true, false, false},
  };
  // The rows share one fixture, so each sets all three conditions again, and Menu's hits are
  // compared with the count before the call rather than with a fixed number.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    focusPanel->cancelButton = c.set ? Ref<Button>(menu) : Ref<Button>();
    menu->interactable = c.interactable;
    panel->SetActive(c.open);
    const int before = Hits(menu);
    EXPECT_EQ(ui.CancelFocus(rt), c.taken);
    EXPECT_EQ(Hits(menu) - before, c.taken ? 1 : 0);
    // Resume is the default and holds the focus while Menu is the way out, so a cancel that acted
    // like a submit would show here.
    EXPECT_EQ(Hits(resume), 0) << "not the focused button";
  }
}

TEST_F(Focus, APointerPressHidesTheRingAndNavigationShowsIt) {
  EXPECT_TRUE(ui.focusVisible());
  // The flag is cleared directly, with no pointer event sent; what the test proves is that the
  // next move sets it again.
  ui.SetFocusVisible(false);
  EXPECT_FALSE(ui.focusVisible());
  ui.NavigateFocus(rt, kDown);
  EXPECT_TRUE(ui.focusVisible());
}

}  // namespace
}  // namespace lf::test
