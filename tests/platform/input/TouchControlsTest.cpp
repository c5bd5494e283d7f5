/*
 * Feeds presses, drags and SDL events into the TouchControls service, steps the runtime by one
 * frame, then reads back named buttons and axes. Input reaches the service as SDL events, as
 * direct pointer calls or as values set from script, and most assertions come after a Frame(),
 * since that is when pending input becomes the state the getters report. The Controls fixture
 * holds the runtime with its UI and input services; OnScreen and PanelKeys add a touch HUD and a
 * focusable panel on top of it. Several tests also check who gets an input when a slider, a panel
 * and the player could all use it.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneEvent.h"
#include "platform/input/ActionButton.h"
#include "platform/input/DeviceText.h"
#include "platform/input/Joystick.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchControls.h"
#include "platform/input/Touchpad.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusPanel.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "PlacedRect.h"

namespace lf::test {
namespace {

using namespace lf::platform;

// Counts the calls that button clicks deliver by method name, so a test can tell which button was
// pressed and how often.
class PauseProbe : public Behaviour {
  LF_COMPONENT(PauseProbe)
 public:
  int pauses = 0, resumes = 0;
  void PauseGame() { ++pauses; }
  void Resume() { ++resumes; }
  // A SceneCall carries its method as a string, so the names here must match the ones the tests
  // put in call.method.
  static void Methods(MethodTable<PauseProbe>& m) {
    m.add("PauseGame", &PauseProbe::PauseGame);
    m.add("Resume", &PauseProbe::Resume);
  }
};
LF_REGISTER_COMPONENT(PauseProbe)

class Controls : public testing::Test {
 protected:
  // Both references bind to services the runtime has just installed, so rt must already be
  // constructed when this list runs.
  Controls()
      : ui(rt.Install(std::make_unique<UISystem>())), tc(rt.Install(std::make_unique<TouchControls>())) {}
  // One step of a sixtieth of a second. Input fed before the call is what the getters report after
  // it.
  void Frame() { rt.Frame(1.0f / 60); }

  // Must stay declared before ui and tc: members are initialised in declaration order, and both
  // are initialised by calling rt.
  Runtime rt;
  UISystem& ui;
  TouchControls& tc;
};

// ---- named buttons and axes ----------------------------------------------------

TEST_F(Controls, AButtonGoesDownInOneFrameAndIsHeldUntilReleased) {
  // One row per frame: the level fed in, then the three answers expected once that frame has run.
  struct Step {
    bool held;  // set before the frame
    bool down, isHeld, up;
  };
  // The second row presses: down and held. The next two only stay held, the fifth reports up
  // alone, and the last row shows that a press after a full release counts as down again.
  const Step steps[] = {
      {false, false, false, false}, {true, true, true, false}, {true, false, true, false},
      {true, false, true, false},   {false, false, false, true}, {false, false, false, false},
      {true, true, true, false},
  };
  int i = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(i++);
    // Set on every frame, even when unchanged, so repeating a held state must not count as a new
    // press.
    tc.SetButton("JumpBtn", s.held);
    Frame();
    EXPECT_EQ(tc.GetButtonDown("JumpBtn"), s.down);
    EXPECT_EQ(tc.GetButton("JumpBtn"), s.isHeld);
    EXPECT_EQ(tc.GetButtonUp("JumpBtn"), s.up);
  }
}

// By the time the frame runs the button is already released, so sampling its level then would miss
// the tap. The press and the release have to be remembered until the frame, which then reports
// down, held and up together.
TEST_F(Controls, ATapBetweenFramesStillCountsAsAPress) {
  tc.SetButton("CrouchBtn", true);
  tc.SetButton("CrouchBtn", false);
  Frame();
  EXPECT_TRUE(tc.GetButtonDown("CrouchBtn"));
  EXPECT_TRUE(tc.GetButton("CrouchBtn")) << "a tap is held for the frame it began in";
  EXPECT_TRUE(tc.GetButtonUp("CrouchBtn"));
  Frame();
  EXPECT_FALSE(tc.GetButtonDown("CrouchBtn"));
  EXPECT_FALSE(tc.GetButton("CrouchBtn")) << "and no longer";
}

// Each source keeps its own hold on the name. Leaving out the third argument uses the script's
// source, separate from Keyboard.
TEST_F(Controls, AButtonIsHeldWhileAnySourceHoldsIt) {
  tc.SetButton("SprintBtn", true, TouchControls::Keyboard);
  tc.SetButton("SprintBtn", true);  // a script too
  Frame();
  // Drops one of two holders, so the button must stay held without a new down; only the script's
  // release further on ends it.
  tc.SetButton("SprintBtn", false, TouchControls::Keyboard);
  Frame();
  EXPECT_TRUE(tc.GetButton("SprintBtn"));
  EXPECT_FALSE(tc.GetButtonDown("SprintBtn")) << "a second holder starts no new press";
  tc.SetButton("SprintBtn", false);
  Frame();
  EXPECT_FALSE(tc.GetButton("SprintBtn"));
}

// Names nobody has set read as zero or not pressed, so callers need not register a control before
// asking for it.
TEST_F(Controls, AxesHoldScriptValuesAndDragsLastOneFrame) {
  EXPECT_EQ(tc.GetAxis("Nothing"), Vec2(0, 0));
  EXPECT_FALSE(tc.GetButton("Nothing"));
  tc.SetAxis("Joystick", {0.5f, 1});
  // Two drags before one frame add up: 0.2 + 0.1 gives x = 0.3, and 0 - 0.3 gives y = -0.3.
  tc.AddAxisDelta("Touchpad", {0.2f, 0});
  tc.AddAxisDelta("Touchpad", {0.1f, -0.3f});
  Frame();
  EXPECT_EQ(tc.GetAxis("Joystick"), Vec2(0.5f, 1));
  EXPECT_NEAR(tc.GetAxis("Touchpad").x, 0.3f, 1e-6f);
  EXPECT_NEAR(tc.GetAxis("Touchpad").y, -0.3f, 1e-6f);
  Frame();
  EXPECT_EQ(tc.GetAxis("Joystick"), Vec2(0.5f, 1)) << "held until changed";
  EXPECT_EQ(tc.GetAxis("Touchpad"), Vec2(0, 0)) << "a drag counts for one frame";
  // A second source on the same axis: 0.5 from the script plus 0.25 from the keyboard gives 0.75,
  // and y stays 1 + 0.
  tc.SetAxis("Joystick", {0.25f, 0}, TouchControls::Keyboard);
  Frame();
  EXPECT_EQ(tc.GetAxis("Joystick"), Vec2(0.75f, 1)) << "sources add up";
}

// ---- keyboard through SDL events ----------------------------------------------

SDL_Event Key(SDL_Scancode code, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  // Only the scancode names the key here, not keysym.sym, so the bindings go by the key's physical
  // position rather than its letter.
  e.key.keysym.scancode = code;
  return e;
}

TEST_F(Controls, KeysDriveTheNamedControls) {
  struct C {
    SDL_Scancode code;
    const char* button;
  };
  // Each key is released and given a frame of its own before the next one, so no press carries
  // over into the following case.
  for (const C& c : {C{SDL_SCANCODE_LSHIFT, "SprintBtn"}, C{SDL_SCANCODE_C, "CrouchBtn"}, C{SDL_SCANCODE_SPACE, "JumpBtn"},
                     C{SDL_SCANCODE_E, "Interact"}, C{SDL_SCANCODE_ESCAPE, "Pause"}}) {
    SDL_Event down = Key(c.code, true), up = Key(c.code, false);
    tc.HandleEvent(&down);
    Frame();
    EXPECT_TRUE(tc.GetButtonDown(c.button)) << c.button;
    tc.HandleEvent(&up);
    Frame();
    EXPECT_FALSE(tc.GetButton(c.button)) << c.button;
  }
  // W alone gives (0, 1). W and D together would be (1, 1) with length 1.41, so the axis is scaled
  // back to length 1, about 0.707 each way. Letting go of W leaves D alone at full length again.
  SDL_Event w = Key(SDL_SCANCODE_W, true), d = Key(SDL_SCANCODE_D, true), wUp = Key(SDL_SCANCODE_W, false);
  tc.HandleEvent(&w);
  Frame();
  EXPECT_EQ(tc.GetAxis("Joystick"), Vec2(0, 1));
  tc.HandleEvent(&d);
  Frame();
  EXPECT_NEAR(glm::length(tc.GetAxis("Joystick")), 1.0f, 1e-5f) << "diagonals are no faster";
  EXPECT_GT(tc.GetAxis("Joystick").x, 0.7f);
  tc.HandleEvent(&wUp);
  Frame();
  EXPECT_EQ(tc.GetAxis("Joystick"), Vec2(1, 0));
}

// Esc acts by clicking a button, so whether that button is shown and uncovered decides what
// happens. The two counters tell which button took the key.
TEST_F(Controls, EscapeClicksTheUncoveredButtonBoundToPause) {
  GameObject* canvas = rt.CreateObject("HUD");
  canvas->AddComponent<Canvas>();
  GameObject* managers = rt.CreateObject("Managers");
  auto* receiver = managers->AddComponent<PauseProbe>();
  // Makes a button whose click calls the given PauseProbe method on the managers object. The
  // ActionButton keeps its default settings, and these are what tie it to Esc.
  auto bound = [&](GameObject* parent, const char* name, const char* method) {
    GameObject* o = rt.CreateObject(name, parent);
    o->AddComponent<RectTransform>();
    SceneCall call;
    call.target = Ref<GameObject>(managers);
    call.method = method;
    o->AddComponent<Button>()->onClick.calls.push_back(call);
    o->AddComponent<ActionButton>();
    return o;
  };
  GameObject* pause = bound(canvas, "PauseBtn", "PauseGame");
  // The pause panel: a full-screen shield with a resume button, both bound to Esc.
  GameObject* panel = rt.CreateObject("PauseCanvas", canvas);
  // Anchors from 0 to 1 with no extra size stretch the shield over the whole canvas, and so over
  // the pause button.
  auto* shield = panel->AddComponent<RectTransform>();
  shield->anchorMin = {0, 0};
  shield->anchorMax = {1, 1};
  shield->sizeDelta = {0, 0};
  panel->AddComponent<Image>();
  GameObject* resume = bound(panel, "ResumeBtn", "Resume");
  // Without this offset both buttons would sit on the same spot, since they are built alike and
  // the panel fills the canvas.
  resume->GetComponent<RectTransform>()->anchoredPosition = {0, -300};
  // Starts closed, so the first tap finds only the pause button.
  panel->SetActive(false);
  SDL_Event esc = Key(SDL_SCANCODE_ESCAPE, true), escUp = Key(SDL_SCANCODE_ESCAPE, false);
  // Press and release each get a frame, so the next tap starts from a released key.
  auto tap = [&] {
    tc.HandleEvent(&esc);
    Frame();
    tc.HandleEvent(&escUp);
    Frame();
  };
  tap();
  EXPECT_EQ(receiver->pauses, 1);
  EXPECT_EQ(receiver->resumes, 0);
  panel->SetActive(true);  // what PauseGame(true) shows
  tap();
  EXPECT_EQ(receiver->pauses, 1) << "the pause button lies under the panel";
  EXPECT_EQ(receiver->resumes, 1);
  panel->SetActive(false);
  pause->SetActive(false);  // hidden: Esc does nothing
  tap();
  EXPECT_EQ(receiver->pauses, 1);
}

// A settings panel's two sliders, one above the other: up and down pick
// one (keys or d-pad), left and right step it by a twentieth of its range,
// and a press with the pointer picks it too.
TEST_F(Controls, ArrowsAndTheDpadWorkTheShownSliders) {
  GameObject* canvas = rt.CreateObject("Settings");
  canvas->AddComponent<Canvas>();
  // Both sliders start at 0.5, the middle, so there is room to step either way and a change in the
  // wrong one shows up.
  auto make = [&](const char* name, float y) {
    GameObject* o = rt.CreateObject(name, canvas);
    auto* r = o->AddComponent<RectTransform>();
    r->anchoredPosition = {0, y};
    r->sizeDelta = {400, 60};
    o->AddComponent<Image>();
    auto* s = o->AddComponent<Slider>();
    s->SetValueWithoutNotify(0.5f);
    return s;
  };
  // Anchored y grows upwards, so +100 puts Music above Effects.
  Slider* music = make("Music", 100);
  Slider* effects = make("Effects", -100);
  ui.SetScreenSize({1920, 1080});
  Frame();
  // Both events go in before a single frame, so one call is one tap and moves the focus or the
  // value by one step.
  auto key = [&](SDL_Scancode code) {
    SDL_Event down = Key(code, true), up = Key(code, false);
    tc.HandleEvent(&down);
    tc.HandleEvent(&up);
    Frame();
  };
  // The same tap from the gamepad; the one event is reused with its type changed, so the button
  // stays the same for both halves.
  auto pad = [&](Uint8 button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = button;
    tc.HandleEvent(&e);
    e.type = SDL_CONTROLLERBUTTONUP;
    tc.HandleEvent(&e);
    Frame();
  };

  key(SDL_SCANCODE_DOWN);  // nothing picked: the top one
  EXPECT_EQ(Slider::Focused(), music);
  key(SDL_SCANCODE_RIGHT);
  // One twentieth of a range of 1 is 0.05, so 0.5 becomes 0.55.
  EXPECT_FLOAT_EQ(music->GetValue(), 0.55f);
  key(SDL_SCANCODE_DOWN);
  EXPECT_EQ(Slider::Focused(), effects);
  key(SDL_SCANCODE_DOWN);  // stays on the last
  EXPECT_EQ(Slider::Focused(), effects);
  pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  // Two steps to the left: 0.5 - 2 x 0.05 = 0.4. The d-pad works on the slider that the arrow keys
  // picked.
  EXPECT_FLOAT_EQ(effects->GetValue(), 0.4f);
  pad(SDL_CONTROLLER_BUTTON_DPAD_UP);
  EXPECT_EQ(Slider::Focused(), music);
  // Moving the focus away leaves the value as it was.
  EXPECT_FLOAT_EQ(effects->GetValue(), 0.4f);

  // A press on the lower slider picks it, wherever the keys had gone.
  const Rect r = effects->GetComponent<RectTransform>()->ScreenRect();
  // Goes straight to the UI system, whose true result says that a widget took the press. Three
  // quarters along the slider's width should also set its value to about 0.75.
  ASSERT_TRUE(ui.PointerDown(rt, 7, {r.x + r.width * 0.75f, r.y + r.height / 2}));
  ui.PointerUp(rt, 7, {r.x + r.width * 0.75f, r.y + r.height / 2});
  EXPECT_EQ(Slider::Focused(), effects);
  EXPECT_NEAR(effects->GetValue(), 0.75f, 0.01f);

  // Once the panel is closed, the arrows are the player's again.
  canvas->SetActive(false);
  // With the canvas inactive nothing is focused, so the key must change neither slider.
  key(SDL_SCANCODE_LEFT);
  EXPECT_EQ(Slider::Focused(), nullptr);
  EXPECT_NEAR(effects->GetValue(), 0.75f, 0.01f);
  EXPECT_FLOAT_EQ(music->GetValue(), 0.55f);
}

// A form opened over the settings panel (the consent form from its Privacy
// button): the arrows and Enter belong to the form, and the slider under it,
// though still shown and picked before, does not move.
TEST_F(Controls, ASliderUnderAPanelOnTopTakesNoKeys) {
  GameObject* settings = rt.CreateObject("Settings");
  settings->AddComponent<Canvas>();
  GameObject* o = rt.CreateObject("Music", settings);
  o->AddComponent<RectTransform>()->sizeDelta = {400, 60};
  o->AddComponent<Image>();
  auto* music = o->AddComponent<Slider>();
  music->SetValueWithoutNotify(0.5f);
  ui.SetScreenSize({1920, 1080});
  Frame();
  auto key = [&](SDL_Scancode code) {
    SDL_Event down = Key(code, true), up = Key(code, false);
    tc.HandleEvent(&down);
    tc.HandleEvent(&up);
    Frame();
  };
  // Picks the slider before the form opens, so that the form has a focus to take over.
  key(SDL_SCANCODE_DOWN);
  ASSERT_EQ(Slider::Focused(), music);

  GameObject* form = rt.CreateObject("Form");
  // The higher sorting order lays the form's canvas over the settings canvas.
  form->AddComponent<Canvas>()->sortingOrder = 100;
  // Stretched over the full screen, so the slider is covered completely and not only where the two
  // buttons are.
  PlacedRect(rt, form, "Dim", {0, 0}, {1, 1}, {0, 0}, {0, 0})->AddComponent<Image>();
  // Both answers sit on one row, 300 to either side of the centre, so only left and right can move
  // between them.
  auto answer = [&](const char* name, float x) {
    GameObject* b = PlacedRect(rt, form, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, -200}, {300, 100});
    b->AddComponent<Image>();
    return b->AddComponent<Button>();
  };
  answer("Accept", -300);
  Button* decline = answer("Decline", 300);
  // The default is the right-hand button, which is where the walk through the cases below begins.
  form->AddComponent<FocusPanel>()->defaultButton = Ref<Button>(decline);
  Frame();

  struct Case {
    SDL_Scancode code;
    const char* focused;
  };
  // Focus starts on Decline, so the first RIGHT has nowhere to go and stays. LEFT moves to Accept,
  // UP and DOWN find nothing above or below, and RIGHT returns. A RIGHT or LEFT that leaked
  // through would move the slider by 0.05.
  const Case cases[] = {{SDL_SCANCODE_RIGHT, "Decline"}, {SDL_SCANCODE_LEFT, "Accept"},
                        {SDL_SCANCODE_UP, "Accept"},     {SDL_SCANCODE_DOWN, "Accept"},
                        {SDL_SCANCODE_RIGHT, "Decline"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetScancodeName(c.code));
    key(c.code);
    // Checked after every key, because a leaked LEFT and a leaked RIGHT would cancel out by the
    // end.
    EXPECT_FLOAT_EQ(music->GetValue(), 0.5f);
    // Stops the test here if nothing is focused, as the next line dereferences the result.
    ASSERT_NE(ui.FocusedButton(rt), nullptr);
    EXPECT_EQ(ui.FocusedButton(rt)->gameObject().name(), c.focused);
  }

  // With the form gone the slider is the keys' again.
  form->SetActive(false);
  // Music is the only slider, so UP can only land on it, and the RIGHT after it steps 0.5 to 0.55.
  key(SDL_SCANCODE_UP);
  key(SDL_SCANCODE_RIGHT);
  EXPECT_FLOAT_EQ(music->GetValue(), 0.55f);
}

// ---- on-screen controls ------------------------------------------------------

// A landscape HUD at 1920x1080: joystick bottom-left, touchpad over the
// right half, a sprint button bottom-right.
class OnScreen : public Controls {
 protected:
  // The screen size and one frame come last, so the widgets have their places before a test sends
  // the first pointer.
  void SetUp() override {
    GameObject* canvas = rt.CreateObject("Controls");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
    // Anchored from (0.5, 0) to (1, 1) with no extra size, it covers x from 960 to 1920 at full
    // height. The sprint button made below lies inside this area, and a press there goes to the
    // button.
    GameObject* pad = Place(canvas, "Touchpad", {0.5f, 0}, {1, 1}, {0, 0}, {0, 0});
    touchpad = pad->AddComponent<Touchpad>();
    touchpad->sensitivity = 1.5f;
    GameObject* stick = Place(canvas, "Joystick", {0, 0}, {0, 0}, {300, 300}, {300, 300});
    stick->AddComponent<Image>();
    GameObject* knob = Place(stick, "Knob", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    joystick = stick->AddComponent<Joystick>();
    joystick->knob = Ref<RectTransform>(knob->GetComponent<RectTransform>());
    // Offset from the bottom-right corner, its centre is at (1720, 880) in pointer coordinates.
    GameObject* sprint = Place(canvas, "Sprint", {1, 0}, {1, 0}, {-200, 200}, {160, 160});
    sprintBtn = sprint->AddComponent<TouchButton>();
    sprintBtn->controlName = "SprintBtn";
    ui.SetScreenSize({1920, 1080});
    Frame();
  }
  // Anchors are fractions of the parent and pos is an offset with y upwards, while pointer
  // positions have y downwards. That is why a widget 300 above the bottom edge is touched at 1080
  // - 300 = 780.
  GameObject* Place(GameObject* parent, const std::string& name, Vec2 aMin, Vec2 aMax, Vec2 pos, Vec2 size) {
    return PlacedRect(rt, parent, name, aMin, aMax, pos, size);
  }
  // The joystick's centre on screen: (300, 1080 - 300).
  static constexpr Vec2 kStick{300, 780};
  // Filled in by SetUp and only borrowed: the fixture never deletes these components.
  Touchpad* touchpad = nullptr;
  Joystick* joystick = nullptr;
  TouchButton* sprintBtn = nullptr;
};

TEST_F(OnScreen, TheJoystickReportsTheOffsetOverItsRadius) {
  // 75 to the right over a radius of 150 gives 0.5.
  tc.PointerDown(1, kStick + Vec2(75, 0));
  Frame();
  EXPECT_NEAR(tc.GetAxis("Joystick").x, 0.5f, 1e-4f);  // radius: half of 300
  tc.PointerMove(1, kStick + Vec2(0, -600));            // far up the screen: forward, held at 1
  Frame();
  EXPECT_NEAR(tc.GetAxis("Joystick").x, 0, 1e-4f);
  EXPECT_NEAR(tc.GetAxis("Joystick").y, 1, 1e-4f);
  // The knob stops at the radius, 150, although the finger is 600 away.
  EXPECT_NEAR(joystick->knob->anchoredPosition.y, 150, 1e-3f);
  // Letting go must reset both the axis and the knob, or the player would walk on or the stick
  // would look pushed.
  tc.PointerUp(1, kStick);
  Frame();
  EXPECT_EQ(tc.GetAxis("Joystick"), Vec2(0, 0));
  EXPECT_EQ(joystick->knob->anchoredPosition, Vec2(0, 0));
}

// Each pointer id belongs to the widget it went down on, so the two fingers are followed
// separately, wherever they move afterwards.
TEST_F(OnScreen, MoveAndLookWithTwoFingersAtOnce) {
  tc.PointerDown(1, kStick);
  tc.PointerDown(2, {1500, 500});
  Frame();
  // A full radius to the left, so the axis reads -1.
  tc.PointerMove(1, kStick + Vec2(-150, 0));
  tc.PointerMove(2, {1600, 450});  // 100 right, 50 up
  Frame();
  EXPECT_NEAR(tc.GetAxis("Joystick").x, -1, 1e-4f);
  const Vec2 look = tc.GetAxis("Touchpad");
  EXPECT_NEAR(look.x, 1.0f * 1.5f, 1e-4f);  // 100 units / 100 x sensitivity
  EXPECT_NEAR(look.y, 0.5f * 1.5f, 1e-4f);  // up is positive
  // The look finger passing over the joystick does not steal it.
  tc.PointerMove(2, kStick);
  Frame();
  EXPECT_NEAR(tc.GetAxis("Joystick").x, -1, 1e-4f);
  // The drag across to the joystick was used up by the frame before; with no new movement the look
  // axis falls back to zero.
  Frame();
  EXPECT_EQ(tc.GetAxis("Touchpad"), Vec2(0, 0)) << "no drag this frame";
}

// Switching the joystick off silences the whole axis, whichever source feeds it. The values of
// other sources are masked, not erased, and return when it is switched on.
TEST_F(OnScreen, ASwitchedOffJoystickTakesNoTouchesAndReportsZero) {
  tc.PointerDown(1, kStick);
  tc.PointerMove(1, kStick + Vec2(150, 0));
  Frame();
  EXPECT_NEAR(tc.GetAxis("Joystick").x, 1, 1e-4f);
  joystick->SetEnabled(false);  // as the tutorial does mid-press
  // Read without a frame in between: the axis must drop to zero at once, although finger 1 is
  // still down.
  EXPECT_EQ(tc.GetAxis("Joystick"), Vec2(0, 0));
  Frame();
  tc.PointerUp(1, kStick);
  // A new finger on the disabled joystick must not be captured, or it would be steering as soon as
  // the joystick came back.
  tc.PointerDown(3, kStick + Vec2(100, 0));
  Frame();
  EXPECT_EQ(tc.GetAxis("Joystick"), Vec2(0, 0));
  EXPECT_FALSE(ui.captured(3));
  // The keyboard stops with it.
  tc.SetAxis("Joystick", {0, 1}, TouchControls::Keyboard);
  Frame();
  EXPECT_EQ(tc.GetAxis("Joystick"), Vec2(0, 0));
  joystick->SetEnabled(true);
  // The keyboard's value was set while the joystick was off and counts again straight away,
  // without a frame.
  EXPECT_EQ(tc.GetAxis("Joystick"), Vec2(0, 1));
  tc.PointerUp(3, kStick);
  tc.PointerDown(4, kStick + Vec2(-75, 0));
  Frame();
  // Only x is checked: -75 / 150 = -0.5. The keyboard still holds y.
  EXPECT_NEAR(tc.GetAxis("Joystick").x, -0.5f, 1e-4f);
}

TEST_F(OnScreen, ATouchButtonIsHeldWhileItsFingerIsDown) {
  // The centre of the sprint button in pointer coordinates, (1720, 880).
  const Vec2 at{1920 - 200, 1080 - 200};
  tc.PointerDown(5, at);
  Frame();
  EXPECT_TRUE(tc.GetButtonDown("SprintBtn"));
  EXPECT_TRUE(tc.GetButton("SprintBtn"));
  tc.PointerMove(5, at + Vec2(400, 0));  // slides off: still its finger
  Frame();
  EXPECT_TRUE(tc.GetButton("SprintBtn"));
  EXPECT_FALSE(tc.GetButtonDown("SprintBtn"));
  tc.PointerUp(5, at);
  Frame();
  EXPECT_FALSE(tc.GetButton("SprintBtn"));
  // Hidden with its panel, it lets go.
  tc.PointerDown(6, at);
  Frame();
  // Finger 6 is never lifted, so the release has to come from the button being hidden; otherwise
  // the player would sprint on.
  sprintBtn->gameObject().SetActive(false);
  Frame();
  EXPECT_FALSE(tc.GetButton("SprintBtn"));
}

TEST_F(OnScreen, FingersAndTheMouseArriveAsSdlEvents) {
  // A finger on the joystick (normalised coordinates of the screen).
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 77;
  // SDL gives finger positions as fractions of the window, here 300 / 1920 = 0.156, while mouse
  // positions come in pixels.
  finger.tfinger.x = kStick.x / 1920;
  finger.tfinger.y = kStick.y / 1080;
  tc.HandleEvent(&finger);
  finger.type = SDL_FINGERMOTION;
  // Only x changes. The finger id and y stay in the event, so the motion belongs to the same
  // finger: 75 / 150 = 0.5.
  finger.tfinger.x = (kStick.x + 75) / 1920;
  tc.HandleEvent(&finger);
  // The mouse drags over the touchpad at the same time.
  SDL_Event mouse{};
  mouse.type = SDL_MOUSEBUTTONDOWN;
  mouse.button.button = SDL_BUTTON_LEFT;
  mouse.button.x = 1500;
  mouse.button.y = 500;
  tc.HandleEvent(&mouse);
  // SDL_Event is a union, so the motion fields share storage with the button fields set above;
  // starting afresh keeps old button data out of them.
  mouse = SDL_Event{};
  mouse.type = SDL_MOUSEMOTION;
  mouse.motion.x = 1520;
  mouse.motion.y = 500;
  tc.HandleEvent(&mouse);
  Frame();
  EXPECT_NEAR(tc.GetAxis("Joystick").x, 0.5f, 1e-3f);
  // 20 pixels over 100 is 0.2, times the sensitivity of 1.5 gives 0.3.
  EXPECT_NEAR(tc.GetAxis("Touchpad").x, 0.2f * 1.5f, 1e-4f);
  finger.type = SDL_FINGERUP;
  tc.HandleEvent(&finger);
  Frame();
  EXPECT_EQ(tc.GetAxis("Joystick"), Vec2(0, 0));
}

// While captured, the mouse feeds the look axis from its relative motion and its left button acts
// as Interact; its position no longer matters.
TEST_F(OnScreen, ACapturedMouseLooksInsteadOfPointing) {
  tc.SetPointerCaptured(true);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.xrel = 50;
  motion.motion.yrel = -20;  // up the screen: look up
  tc.HandleEvent(&motion);
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  // Placed on the joystick, which would take this click if the mouse were free.
  click.button.x = int(kStick.x);
  click.button.y = int(kStick.y);
  tc.HandleEvent(&click);
  Frame();
  const Vec2 look = tc.GetAxis("Touchpad");
  EXPECT_NEAR(look.x, 50 * tc.mouseLookScale * 1.5f, 1e-5f);
  // Screen y runs downwards, so a yrel of -20 has to come out as +20 for looking up.
  EXPECT_NEAR(look.y, 20 * tc.mouseLookScale * 1.5f, 1e-5f);
  EXPECT_FALSE(ui.captured(TouchControls::kMousePointer)) << "the click went to no widget";
  EXPECT_TRUE(tc.GetButton("Interact")) << "a captured click interacts";
  // No button-up event was sent, so ending the capture has to release Interact itself.
  tc.SetPointerCaptured(false);
  Frame();
  EXPECT_FALSE(tc.GetButton("Interact"));
}

// A press and its release between two frames, from each kind of input: the
// frame after sees the press (down and held) once, the next frame nothing.
TEST_F(OnScreen, AQuickTapFromAnyDeviceCountsOnce) {
  // A sibling of the sprint button at mid-height on the right edge, so a touch and a key can feed
  // the same name.
  GameObject* interact = Place(sprintBtn->gameObject().parent(), "Interact", {1, 0.5f}, {1, 0.5f},
                               {-200, 0}, {160, 160});
  interact->AddComponent<TouchButton>()->controlName = "Interact";
  Frame();
  const Vec2 onButton{1920 - 200, 540};
  // Takes the event by value, so HandleEvent gets the address of a local copy.
  auto sdl = [&](SDL_Event e) { tc.HandleEvent(&e); };
  auto key = [&](bool down) { sdl(Key(SDL_SCANCODE_E, down)); };
  auto pad = [&](bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_X;
    sdl(e);
  };
  // Needs no position: this case runs with the mouse captured, where a click goes to no widget.
  auto mouse = [&](bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    sdl(e);
  };
  auto finger = [&](bool down) {
    SDL_Event e{};
    e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
    e.tfinger.fingerId = 12;
    e.tfinger.x = onButton.x / 1920;
    e.tfinger.y = onButton.y / 1080;
    sdl(e);
  };
  auto pointer = [&](bool down) { down ? tc.PointerDown(9, onButton) : tc.PointerUp(9, onButton); };
  auto script = [&](bool down) { tc.SetButton("Interact", down); };
  // captured is the mouse mode the case needs; feed sends the press for true and the release for
  // false.
  struct Case {
    const char* name;
    std::function<void(bool)> feed;
    bool captured;
  };
  const Case cases[] = {{"key E", key, false},          {"gamepad X", pad, false},
                        {"captured click", mouse, true}, {"finger on the button", finger, false},
                        {"pointer on the button", pointer, false}, {"script", script, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tc.SetPointerCaptured(c.captured);
    // Lets the change of mouse mode settle, so that what is seen below comes from this case's tap
    // alone.
    Frame();
    c.feed(true);
    c.feed(false);
    Frame();
    EXPECT_TRUE(tc.GetButtonDown("Interact"));
    EXPECT_TRUE(tc.GetButton("Interact"));
    Frame();
    EXPECT_FALSE(tc.GetButtonDown("Interact"));
    EXPECT_FALSE(tc.GetButton("Interact"));
  }
  tc.SetPointerCaptured(false);
}

// A freed mouse is taken back by a click on the view; the look area is part
// of the view, the controls over it are not.
TEST_F(OnScreen, OnlyTheControlsCountAsControlsNotTheLookArea) {
  // The bare view point lies left of the touchpad, which starts at x = 960, and above the
  // joystick, whose top edge is at y = 630.
  struct Case {
    const char* where;
    Vec2 at;
    bool control;
  };
  for (const Case& c : {Case{"joystick", kStick, true}, Case{"sprint button", {1920 - 200, 1080 - 200}, true},
                        Case{"look area", {1500, 500}, false}, Case{"bare view", {400, 200}, false}}) {
    EXPECT_EQ(ui.PointerOverControl(rt, c.at), c.control) << c.where;
  }
  // The two queries differ here on purpose: the look area is part of the UI but does not count as
  // a control.
  EXPECT_TRUE(ui.PointerOverUI(rt, {1500, 500})) << "the look area still takes pointers";
}

TEST_F(OnScreen, SensitivityScalesTheLookAndIsReadByTheService) {
  EXPECT_FLOAT_EQ(tc.SensitivityOf("Touchpad"), 1.5f);
  // Changed after SetUp and picked up by the next drag, so the value is read when needed: 10 / 100
  // x 3 = 0.3.
  touchpad->sensitivity = 3;
  tc.PointerDown(2, {1500, 500});
  tc.PointerMove(2, {1510, 500});
  Frame();
  EXPECT_NEAR(tc.GetAxis("Touchpad").x, 0.3f, 1e-4f);
}

// ---- keyboard and gamepad on panels ---------------------------------------------

SDL_Event Pad(SDL_GameControllerButton button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  // SDL stores the button in a Uint8, narrower than the enum, hence the cast.
  e.cbutton.button = Uint8(button);
  return e;
}

// A start panel with two buttons side by side, START (the default) on the
// left: the keys that press and move on a panel do not also jump or walk.
class PanelKeys : public Controls {
 protected:
  // The order matters: MakeButton uses both panel and managers, and the FocusPanel needs START to
  // exist as its default.
  void SetUp() override {
    GameObject* canvas = rt.CreateObject("Panels");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
    panel = rt.CreateObject("StartCanvas", canvas);
    auto* full = panel->AddComponent<RectTransform>();
    full->anchorMin = {0, 0};
    full->anchorMax = {1, 1};
    full->sizeDelta = {0, 0};
    panel->AddComponent<Image>();
    managers = rt.CreateObject("Managers");
    probe = managers->AddComponent<PauseProbe>();
    start = MakeButton("StartButton", -200, "PauseGame");
    other = MakeButton("OtherButton", 200, "Resume");
    panel->AddComponent<FocusPanel>()->defaultButton = Ref<Button>(start);
    ui.SetScreenSize({1920, 1080});
    Frame();
  }
  // START calls PauseGame and the other button calls Resume, so the probe's two counters tell
  // which one was pressed.
  Button* MakeButton(const char* name, float x, const char* method) {
    GameObject* o = rt.CreateObject(name, panel);
    o->AddComponent<RectTransform>()->anchoredPosition = {x, 0};
    o->AddComponent<Image>();
    SceneCall call;
    call.target = Ref<GameObject>(managers);
    call.method = method;
    auto* b = o->AddComponent<Button>();
    b->onClick.calls.push_back(call);
    return b;
  }
  // By value, so events from the const case tables can be passed to HandleEvent, which takes a
  // pointer to a non-const event.
  void Send(SDL_Event e) {
    tc.HandleEvent(&e);
  }
  GameObject* panel = nullptr;
  GameObject* managers = nullptr;
  PauseProbe* probe = nullptr;
  Button *start = nullptr, *other = nullptr;
};

TEST_F(PanelKeys, EnterSpaceAndTheGamepadsAPressTheFocusedButton) {
  struct Case {
    const char* name;
    SDL_Event down, up;
    const char* button;  // the control the key feeds when no panel is open
  };
  // Enter has no control of its own, hence the nullptr; Space and the gamepad's A would both jump.
  const Case cases[] = {{"Enter", Key(SDL_SCANCODE_RETURN, true), Key(SDL_SCANCODE_RETURN, false), nullptr},
                        {"Space", Key(SDL_SCANCODE_SPACE, true), Key(SDL_SCANCODE_SPACE, false), "JumpBtn"},
                        {"pad A", Pad(SDL_CONTROLLER_BUTTON_A, true), Pad(SDL_CONTROLLER_BUTTON_A, false), "JumpBtn"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    panel->SetActive(true);
    // The counter keeps growing from case to case, so each case compares with its own starting
    // value.
    const int before = probe->pauses;
    Send(c.down);
    Frame();
    EXPECT_EQ(probe->pauses, before + 1) << "START, the default, was pressed";
    EXPECT_FALSE(tc.GetButtonDown("JumpBtn")) << "the press went to the panel only";
    Send(c.up);
    Frame();
    // The release is swallowed as well, or the game would see the end of a jump that never began.
    EXPECT_FALSE(tc.GetButtonUp("JumpBtn"));
    // With the panel closed the key is itself again.
    panel->SetActive(false);
    Send(c.down);
    Frame();
    EXPECT_EQ(probe->pauses, before + 1);
    if (c.button) {
      EXPECT_TRUE(tc.GetButtonDown(c.button));
    }
    // Released before the next case, so a key still held cannot spoil that case's check for a new
    // press.
    Send(c.up);
    Frame();
  }
}

TEST_F(PanelKeys, ArrowsAndTheDpadMoveTheFocusInsteadOfThePlayer) {
  struct Case {
    const char* name;
    SDL_Event right, left;
  };
  const Case cases[] = {
      {"arrows", Key(SDL_SCANCODE_RIGHT, true), Key(SDL_SCANCODE_LEFT, true)},
      {"d-pad", Pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true), Pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case must begin on START; the LEFT at the end of the previous one brings the focus
    // back.
    ASSERT_EQ(ui.FocusedButton(rt), start);
    Send(c.right);
    Frame();
    EXPECT_EQ(ui.FocusedButton(rt), other);
    EXPECT_EQ(tc.GetAxis("Joystick"), Vec2(0, 0)) << "the player does not walk";
    Send(Key(SDL_SCANCODE_RETURN, true));
    Send(Key(SDL_SCANCODE_RETURN, false));
    // No frame is run first, so the click happens while the key event is handled. The counter is
    // shared by both cases: 1 after the arrows, 2 after the d-pad, whose name starts with 'd'.
    EXPECT_EQ(probe->resumes, 1 + (c.name[0] == 'd'));
    Send(c.left);
    Frame();
    EXPECT_EQ(ui.FocusedButton(rt), start);
    // Let go of everything that went down.
    Send(Key(SDL_SCANCODE_RIGHT, false));
    Send(Key(SDL_SCANCODE_LEFT, false));
  }
  panel->SetActive(false);
  Send(Key(SDL_SCANCODE_RIGHT, true));
  Frame();
  EXPECT_EQ(tc.GetAxis("Joystick"), Vec2(1, 0)) << "no panel: the arrow walks";
}

TEST_F(PanelKeys, TheLastDeviceNamesTheHintsAndAPointerHidesTheRing) {
  GameObject* hint = rt.CreateObject("Hint");
  auto* label = hint->AddComponent<Text>();
  auto* texts = hint->AddComponent<DeviceText>();
  texts->keyboardText = "WASD";
  texts->gamepadText = "left stick";
  texts->touchText = "drag";
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 3;
  finger.tfinger.x = 0.9f;
  finger.tfinger.y = 0.1f;
  SDL_Event stick{};
  stick.type = SDL_CONTROLLERAXISMOTION;
  stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  // About 0.92 of the axis maximum of 32767, a clear push of the stick.
  stick.caxis.value = 30000;
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  click.button.x = 10;
  click.button.y = 10;
  struct Case {
    const char* name;
    SDL_Event event;
    TouchControls::Device device;
    const char* text;
    bool ring;
  };
  // The order matters, as the ring keeps its state between cases. The finger hides it, and the
  // stick changes the device but does not bring it back. The d-pad shows it, the click hides it
  // and the key shows it again.
  const Case cases[] = {
      {"finger", finger, TouchControls::Device::Touch, "drag", false},
      {"stick", stick, TouchControls::Device::Gamepad, "left stick", false},
      {"d-pad", Pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true), TouchControls::Device::Gamepad, "left stick", true},
      {"click", click, TouchControls::Device::KeyboardMouse, "WASD", false},
      {"key", Key(SDL_SCANCODE_DOWN, true), TouchControls::Device::KeyboardMouse, "WASD", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Send(c.event);
    // The label follows the device only once a frame has run.
    Frame();
    EXPECT_EQ(tc.lastDevice(), c.device);
    EXPECT_EQ(label->text, c.text);
    EXPECT_EQ(ui.focusVisible(), c.ring);
  }
}

}  // namespace
}  // namespace lf::test
