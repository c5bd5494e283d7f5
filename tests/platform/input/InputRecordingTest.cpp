/*
 * Checks that a recorded run can be played back so that the game reads the same input frame by
 * frame. A Rig builds a small HUD in code around either an InputRecorder or an InputReplayer. The
 * main test drives one rig with SDL events while recording, then plays the result into a second
 * rig and compares what both read after each frame. The others cover presses that miss their
 * target, inputs meant for the app itself, and recordings that reach their limits. Between-frame
 * inputs have to be applied before the Runtime::Frame call they belong to.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <memory>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneEvent.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputReplayer.h"
#include "platform/input/Joystick.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchControls.h"
#include "platform/input/Touchpad.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "PlacedRect.h"

namespace lf::test {
namespace {

using namespace lf::platform;
using K = InputEvent::Kind;

// Counts button clicks. "Clicked" is listed in the method table so that a button's SceneCall,
// which holds just a method name, can reach it.
class ClickCount : public Behaviour {
  LF_COMPONENT(ClickCount)
 public:
  int clicks = 0;
  void Clicked() { ++clicks; }
  static void Methods(MethodTable<ClickCount>& m) { m.add("Clicked", &ClickCount::Clicked); }
};
LF_REGISTER_COMPONENT(ClickCount)

// Feeds the controls from inside the frame, before they read it, as a
// script or an autopilot does.
class InFrameFeeder : public Subsystem {
 public:
  std::function<void(Runtime&)> feed;
  void BeginFrame(Runtime& rt) override {
    if (feed) feed(rt);
  }
};

// A HUD at 1920x1080: a joystick bottom-left, a touchpad over the right
// half, a sprint button and a "Go" button in the middle. `first` is
// installed before everything (the recorder or the replayer).
struct Rig {
  explicit Rig(std::unique_ptr<Subsystem> first) {
    firstService = &rt.Install(std::move(first));
    // Installed ahead of UISystem and TouchControls, so what it feeds at the start of a frame is
    // there when they read the controls.
    feeder = &rt.Install(std::make_unique<InFrameFeeder>());
    ui = &rt.Install(std::make_unique<UISystem>());
    tc = &rt.Install(std::make_unique<TouchControls>());
    tc->Attach(rt);
    GameObject* canvas = rt.CreateObject("HUD");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
    // Anchors from (0.5, 0) to (1, 1) with no extra size stretch it over x 960 to 1920 at full
    // height.
    Place(canvas, "Touchpad", {0.5f, 0}, {1, 1}, {0, 0}, {0, 0})->AddComponent<Touchpad>();
    GameObject* stick = Place(canvas, "Joystick", {0, 0}, {0, 0}, {300, 300}, {300, 300});
    stick->AddComponent<Image>();
    GameObject* knob = Place(stick, "Knob", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    joystick = stick->AddComponent<Joystick>();
    joystick->knob = Ref<RectTransform>(knob->GetComponent<RectTransform>());
    GameObject* sprint = Place(canvas, "Sprint", {1, 0}, {1, 0}, {-200, 200}, {160, 160});
    sprint->AddComponent<TouchButton>()->controlName = "SprintBtn";
    go = Place(canvas, "Go", {0.5f, 0.5f}, {0.5f, 0.5f}, {-300, 0}, {200, 100});
    go->AddComponent<Image>();
    counter = canvas->AddComponent<ClickCount>();
    // The click travels by name: Go's onClick calls "Clicked" on the canvas object, which carries
    // the counter.
    SceneCall call;
    call.target = Ref<GameObject>(canvas);
    call.method = "Clicked";
    go->AddComponent<Button>()->onClick.calls.push_back(call);
    // The events below are written for this size: Finger divides by 1920 and 1080, and kStick is
    // worked out from the height.
    ui->SetScreenSize({1920, 1080});
  }
  GameObject* Place(GameObject* parent, const std::string& name, Vec2 aMin, Vec2 aMax, Vec2 pos, Vec2 size) {
    return PlacedRect(rt, parent, name, aMin, aMax, pos, size);
  }

  // What the game reads of the controls after a frame.
  struct Seen {
    Vec2 move, look, knob;
    bool sprintHeld, sprintDown, interact;
    int clicks, device;
    // Equality is exact, floats included, so a replay that comes out merely close fails.
    bool operator==(const Seen&) const = default;
    // GoogleTest finds this by argument lookup and prints readable values when two frames differ.
    friend void PrintTo(const Seen& s, std::ostream* os) {
      *os << "move " << s.move.x << "," << s.move.y << " look " << s.look.x << "," << s.look.y << " knob " << s.knob.x
          << "," << s.knob.y << " sprint " << s.sprintHeld << s.sprintDown << " interact " << s.interact << " clicks "
          << s.clicks << " device " << s.device;
    }
  };
  Seen Look() const {
    return {tc->GetAxis("Joystick"), tc->GetAxis("Touchpad"), joystick->knob->anchoredPosition,
            tc->GetButton("SprintBtn"), tc->GetButtonDown("SprintBtn"), tc->GetButton("Interact"),
            counter->clicks, int(tc->lastDevice())};
  }

  // Owns the services and objects that the raw pointers below refer to, so those are good for as
  // long as the rig lives.
  Runtime rt;
  Subsystem* firstService = nullptr;
  InFrameFeeder* feeder = nullptr;
  UISystem* ui = nullptr;
  TouchControls* tc = nullptr;
  Joystick* joystick = nullptr;
  GameObject* go = nullptr;
  ClickCount* counter = nullptr;
};

SDL_Event Key(SDL_Scancode code, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  return e;
}

// SDL gives touch positions as fractions of the window, so x 300 becomes 300 / 1920 = 0.15625. The
// fixed finger id makes a down, its motions and its up one touch.
SDL_Event Finger(Uint32 type, Vec2 at) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = 5;
  e.tfinger.x = at.x / 1920;
  e.tfinger.y = at.y / 1080;
  return e;
}

SDL_Event MouseButton(bool down, Vec2 at) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = int(at.x);
  e.button.y = int(at.y);
  return e;
}

// The centre of the joystick: it sits 300 above the bottom edge, and events count y from the top,
// so 1080 - 300 = 780.
constexpr Vec2 kStick{300, 780};
// Uneven frame lengths, so a replay that assumed a steady rate would drift. The recording test
// indexes this by frame and takes eight of the nine; more steps there need more entries.
constexpr float kSteps[] = {1.0f / 60, 0.021f, 0.0093f, 1.0f / 30, 0.017f, 0.05f, 0.004f, 1.0f / 60, 0.02f};

// What a player does with every device between the frames, and a feeder
// inside them; a recording of it played into a fresh HUD, whose devices
// are also pressed meanwhile, must be read by the game the same way in
// every frame.
TEST(InputRecording, ARecordedRunReadsTheSameInEveryFrameWhenReplayed) {
  auto rig = std::make_unique<Rig>(std::make_unique<InputRecorder>(Replay{}));
  auto& rec = static_cast<InputRecorder&>(*rig->firstService);
  // Passes the recorder the inputs that reach the controls; without it the recording would miss
  // them.
  rig->tc->SetJournal(&rec);
  // Sprint goes down inside the third frame and up inside the sixth, which tests inputs that
  // arrive during a frame rather than between two.
  rig->feeder->feed = [&](Runtime& rt) {
    if (rt.time().frameCount == 3) rig->tc->SetButton("SprintBtn", true);
    if (rt.time().frameCount == 6) rig->tc->SetButton("SprintBtn", false);
  };
  std::vector<Rig::Seen> recorded;
  long frame = 0;
  auto step = [&] {
    // Comes before Frame, so inputs noted so far are settled with this frame and those fed inside
    // it are counted to it as well.
    rec.FrameStarting(kSteps[frame]);
    rig->rt.Frame(kSteps[frame++]);
    recorded.push_back(rig->Look());
  };
  step();  // lays the HUD out
  const Rect goRect = rig->go->GetComponent<RectTransform>()->ScreenRect();
  const Vec2 goAt{goRect.x + goRect.width / 2, goRect.y + goRect.height / 2};
  SDL_Event e = Finger(SDL_FINGERDOWN, kStick);
  rig->tc->HandleEvent(&e);
  e = Finger(SDL_FINGERMOTION, kStick + Vec2(75, 0));
  rig->tc->HandleEvent(&e);
  step();
  // The key goes down while the finger still holds the stick, so two devices drive the movement at
  // once.
  e = Key(SDL_SCANCODE_W, true);
  rig->tc->HandleEvent(&e);
  e = MouseButton(true, goAt);
  rig->tc->HandleEvent(&e);
  step();
  e = MouseButton(false, goAt);
  rig->tc->HandleEvent(&e);
  // Far outside the stick's 300-unit square, with the finger still down.
  e = Finger(SDL_FINGERMOTION, kStick + Vec2(0, -600));
  rig->tc->HandleEvent(&e);
  step();
  rig->tc->SetPointerCaptured(true);
  e = SDL_Event{};
  e.type = SDL_MOUSEMOTION;
  e.motion.xrel = 40;
  e.motion.yrel = -10;
  rig->tc->HandleEvent(&e);
  e = MouseButton(true, goAt);  // captured: interacts
  rig->tc->HandleEvent(&e);
  step();
  e = Key(SDL_SCANCODE_W, false);
  rig->tc->HandleEvent(&e);
  e = Finger(SDL_FINGERUP, kStick);
  rig->tc->HandleEvent(&e);
  std::string reason;
  // Presses Go without any pointer, which makes the second of the two clicks expected below.
  EXPECT_TRUE(rig->tc->PressButton(rig->go, &reason)) << reason;
  step();
  e = SDL_Event{};
  // Focus is lost while the captured mouse press has had no release, so the recording also covers
  // an input cut short.
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  rig->tc->HandleEvent(&e);
  step();
  step();

  // A copy, because the recorder goes away with the rig before the replay starts.
  const Replay replay = rec.replay();
  ASSERT_EQ(replay.frames.size(), size_t(frame));
  // This and the check for movement keep the comparison from passing on a run where no input had
  // any effect.
  ASSERT_EQ(recorded.back().clicks, 2) << "the pointer click and the press both reached the button";
  bool moved = false;
  for (const auto& s : recorded) moved = moved || s.move != Vec2(0) || s.look != Vec2(0);
  ASSERT_TRUE(moved);
  for (const auto& r : replay.events) {
    // What an on-screen control under a pointer feeds is the game's own doing.
    const bool derived = (r.event.kind == K::Button || r.event.kind == K::Axis) && r.event.n >= 0;
    // Were these recorded too, a replay would feed them twice: once from the event and once from
    // the control that the replayed pointer works.
    EXPECT_FALSE(derived) << KindName(r.event.kind) << " " << r.event.name << " at frame " << r.frame;
  }
  rig.reset();

  auto replayRig = std::make_unique<Rig>(std::make_unique<InputReplayer>(replay, nullptr));
  auto& player = static_cast<InputReplayer&>(*replayRig->firstService);
  // Frames count from 1 and `recorded` from 0, hence the n - 1 below.
  for (long n = 1; n <= player.frames(); ++n) {
    SCOPED_TRACE(n);
    player.ApplyBetween(replayRig->rt, n);
    // The devices are not listened to while the replay plays.
    SDL_Event stray = Key(SDL_SCANCODE_D, n % 2 == 0);
    replayRig->tc->HandleEvent(&stray);
    replayRig->rt.Frame(player.frameTime(n));
    EXPECT_EQ(replayRig->Look(), recorded[size_t(n - 1)]);
  }
  EXPECT_TRUE(player.divergences().empty());
}

// Both presses belong to frame 2, after the first frame has laid out the HUD. The one that misses
// must be reported by its path without stopping the next, so one divergence and one click are
// expected.
TEST(InputRecording, APressThatFindsNoButtonOnReplayIsReportedAsADivergence) {
  Replay replay;
  replay.frames = {0.016f, 0.016f};
  replay.events = {{2, InputEvent::Phase::Between, {.kind = K::Press, .name = "HUD/Nowhere"}},
                   {2, InputEvent::Phase::Between, {.kind = K::Press, .name = "HUD/Go"}}};
  Rig rig(std::make_unique<InputReplayer>(replay, nullptr));
  auto& player = static_cast<InputReplayer&>(*rig.firstService);
  for (long n = 1; n <= 2; ++n) {
    player.ApplyBetween(rig.rt, n);
    rig.rt.Frame(player.frameTime(n));
  }
  ASSERT_EQ(player.divergences().size(), 1u);
  EXPECT_NE(player.divergences()[0].find("HUD/Nowhere"), std::string::npos);
  EXPECT_EQ(rig.counter->clicks, 1);
}

// The app's own inputs go to the app, in order, at the frame they came.
TEST(InputRecording, TheAppsOwnInputsReachTheAppAtTheirFrame) {
  Replay replay;
  replay.frames = {0.016f, 0.016f, 0.016f};
  replay.events = {{2, InputEvent::Phase::Between, {.kind = K::FocusLost}},
                   {3, InputEvent::Phase::Begin, {.kind = K::Fullscreen, .on = true}},
                   {3, InputEvent::Phase::Late, {.kind = K::Screen, .value = {800, 600}}}};
  std::vector<std::pair<long, K>> seen;
  // The callback is handed to the rig's constructor, before there is a rig to ask for the frame
  // count; the pointer is filled in before any frame runs.
  Rig* rigp = nullptr;
  Rig rig(std::make_unique<InputReplayer>(replay, [&](const InputEvent& e) {
    seen.emplace_back(rigp->rt.time().frameCount, e.kind);
  }));
  rigp = &rig;
  auto& player = static_cast<InputReplayer&>(*rig.firstService);
  for (long n = 1; n <= 3; ++n) {
    player.ApplyBetween(rig.rt, n);
    rig.rt.Frame(player.frameTime(n));
  }
  // FocusLost is due between frames 1 and 2, so the counter still says 1 when it arrives, while
  // Fullscreen comes inside frame 3. The Screen event is not passed to the app but changes the
  // UI's screen size.
  const std::vector<std::pair<long, K>> expected = {{1, K::FocusLost}, {3, K::Fullscreen}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(rig.ui->screenSize(), Vec2(800, 600));
}

// A recording that outgrows its limits keeps whole frames with all their
// inputs, and nothing after.
TEST(InputRecording, AFullRecordingKeepsWholeFramesWithAllTheirInputs) {
  struct Case {
    InputRecorder::Limits limits;
    size_t frames;  // kept
  };
  // Five frames, each given two inputs before it.
  const Case cases[] = {{{3, 100}, 3}, {{100, 4}, 2}, {{100, 5}, 2}, {{100, 10}, 5}, {{100, 0}, 0}};
  // With room for 5 inputs, two frames use 4 and the third would need 6, so it is dropped whole
  // rather than kept with one input.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.limits.frames << " frames, " << c.limits.events << " inputs");
    InputRecorder rec(Replay{}, c.limits);
    for (int f = 1; f <= 5; ++f) {
      rec.Note({.kind = K::Button, .name = "JumpBtn", .on = true, .n = -1});
      rec.Note({.kind = K::Button, .name = "JumpBtn", .on = false, .n = -1});
      rec.FrameStarting(0.016f);
    }
    EXPECT_EQ(rec.replay().frames.size(), c.frames);
    EXPECT_EQ(rec.replay().events.size(), 2 * c.frames);
    // An input must not point past the last kept frame.
    for (const auto& e : rec.replay().events) EXPECT_LE(e.frame, long(c.frames));
    // Reaching a limit exactly is not being full: five frames with 10 inputs fit a limit of 10.
    EXPECT_EQ(rec.full(), c.frames < 5);
  }
}

}  // namespace
}  // namespace lf::test
