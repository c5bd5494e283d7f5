/*
 * Gathers keys, mouse, fingers, gamepads and on-screen controls into named buttons and axes that
 * the game polls. Device events enter through HandleEvent, become InputEvents, and go through
 * Apply, which notes them in the journal if there is one, to Perform, which changes the state or
 * calls the UI. Buttons and axes keep one entry per source, so devices can share a name without
 * undoing each other. Presses, releases and drags pile up between frames, and BeginFrame rolls
 * them into the values the queries report, so it must run once a frame before the game polls.
 */
#include "platform/input/TouchControls.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/Runtime.h"
#include "platform/core/Log.h"
#include "platform/input/InputBindings.h"
#include "platform/input/OnScreenControl.h"
#include "platform/input/Touchpad.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UISystem.h"

namespace lf::platform {

namespace {

// Negative like any source that is not an on-screen control: Apply puts it in the journal and
// SceneUnloading keeps what it holds. A number apart from the pad buttons lets trigger and button
// hold the same control independently.
constexpr int kGamepadTrigger = -5;

// Focus moves on screen, y down.
bool FocusDirection(SDL_Scancode code, Vec2* d) {
  // Leaves `d` untouched when it returns false.
  switch (code) {
    case SDL_SCANCODE_UP: *d = {0, -1}; return true;
    case SDL_SCANCODE_DOWN: *d = {0, 1}; return true;
    case SDL_SCANCODE_LEFT: *d = {-1, 0}; return true;
    case SDL_SCANCODE_RIGHT: *d = {1, 0}; return true;
    default: return false;
  }
}

bool PadFocusDirection(Uint8 button, Vec2* d) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: *d = {0, -1}; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: *d = {0, 1}; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: *d = {-1, 0}; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: *d = {1, 0}; return true;
    default: return false;
  }
}

float AxisValue(SDL_GameController* pad, SDL_GameControllerAxis axis) {
  // The axis runs from -32768 to 32767, so full deflection to the negative side comes out a hair
  // beyond -1.
  return float(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f;
}

// A stick's value with a round dead zone, rescaled so it still reaches 1.
Vec2 DeadZoned(Vec2 v, float deadZone) {
  // With a dead zone of 0.2 a length of 0.6 becomes (0.6 - 0.2) / (1 - 0.2) = 0.5 in the same
  // direction, so the value grows from 0 at the edge instead of jumping. A corner such as (1, 1),
  // length 1.41, is capped at 1.
  const float len = glm::length(v);
  // A length equal to the dead zone counts as inside, so a centred stick returns here even with a
  // dead zone of 0, before the division by `len`. A dead zone of 1 would make the other divisor 0.
  if (len <= deadZone || deadZone >= 1) return {0, 0};
  const float scaled = std::min((len - deadZone) / (1 - deadZone), 1.0f);
  return v / len * scaled;
}

// Window units to drawable pixels, for the window an event belongs to.
Vec2 PixelScale(Uint32 windowId) {
  SDL_Window* w = SDL_GetWindowFromID(windowId);
  if (!w) return {1, 1};
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(w, &ww, &wh);
  SDL_GL_GetDrawableSize(w, &dw, &dh);
  // A window without a usable size gives no ratio; a factor of 1 leaves the coordinates as they
  // came. Normally a window 1280 wide with 2560 drawable pixels gives 2.
  if (ww <= 0 || wh <= 0 || dw <= 0 || dh <= 0) return {1, 1};
  return {float(dw) / float(ww), float(dh) / float(wh)};
}

}  // namespace

// Raw device state, kept apart from the named controls. Pads are keyed by SDL's instance id and
// are open while they are in the map. Fingers map SDL's ids to small pointer ids counted up from
// 1.
struct TouchControls::Devices {
  InputBindings bindings;
  bool keys[SDL_NUM_SCANCODES] = {};
  std::map<SDL_JoystickID, SDL_GameController*> pads;
  std::map<SDL_FingerID, int> fingers;
  int nextFinger = 1;
  bool gamepadsOpened = false;
};

TouchControls::TouchControls() : devices_(std::make_unique<Devices>()) {
  std::string error;
  // A failed load is logged and not fatal; touch and mouse pointers work without bindings.
  if (!InputBindings::Load(InputBindings::DefaultPath(), devices_->bindings, error))
    Log::Error("input: {}; keys and gamepad buttons are not bound", error);
}

TouchControls::~TouchControls() {
  // Closes what HandleEvent opened; pads unplugged earlier have already left the map.
  for (auto& [id, pad] : devices_->pads) SDL_GameControllerClose(pad);
}

bool TouchControls::Button::Held() const { return !holders.empty(); }

TouchControls::Button& TouchControls::ButtonNamed(std::string_view name) {
  // Looks up before adding, so the name is copied into a string only the first time it is fed. The
  // queries use find on their own and never add an entry.
  auto it = buttons_.find(name);
  if (it == buttons_.end()) it = buttons_.emplace(std::string(name), Button{}).first;
  return it->second;
}

TouchControls::Axis& TouchControls::AxisNamed(std::string_view name) {
  auto it = axes_.find(name);
  if (it == axes_.end()) it = axes_.emplace(std::string(name), Axis{}).first;
  return it->second;
}

// ---- queries -----------------------------------------------------------------

bool TouchControls::Gated(std::string_view name) const {
  // Gated means that controls of this name exist and none of them is live. One live control opens
  // the name, even beside a disabled twin, and a name without any control on screen is open too,
  // so keys work in a scene that has no joystick.
  bool any = false;
  for (const auto& ref : controls_) {
    const OnScreenControl* c = ref.get();
    if (!c || c->controlName != name) continue;
    if (c->isActiveAndEnabled()) return false;
    any = true;
  }
  return any;
}

bool TouchControls::GetButtonDown(std::string_view name) const {
  auto it = buttons_.find(name);
  // The gate is asked at query time, so switching a control off silences its name at once, for
  // keys and pads as well.
  return it != buttons_.end() && it->second.down && !Gated(name);
}

bool TouchControls::GetButton(std::string_view name) const {
  auto it = buttons_.find(name);
  // A press that began this frame counts as held for the whole frame, even
  // when its release arrived before the frame started: a fast click or tap
  // must still reach whoever polls the held state.
  return it != buttons_.end() && (it->second.Held() || it->second.down) && !Gated(name);
}

bool TouchControls::GetButtonUp(std::string_view name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.up && !Gated(name);
}

Vec2 TouchControls::GetAxis(std::string_view name) const {
  auto it = axes_.find(name);
  if (it == axes_.end() || Gated(name)) return {0, 0};
  // Adds this frame's drag to the standing value of each source. The sum is not limited: full
  // forward on both keyboard and gamepad reads (0, 2).
  Vec2 sum = it->second.frame;
  for (const auto& [source, v] : it->second.held) sum += v;
  return sum;
}

float TouchControls::SensitivityOf(std::string_view touchpad) const {
  // The first touchpad of that name decides, enabled or not; without one the factor is 1.
  for (const auto& ref : controls_)
    if (const auto* pad = dynamic_cast<const Touchpad*>(ref.get()); pad && pad->controlName == touchpad)
      return pad->sensitivity;
  return 1;
}

// ---- feeding -----------------------------------------------------------------

void TouchControls::SetButton(std::string_view name, bool held, int source) {
  Apply({.kind = InputEvent::Kind::Button, .name = std::string(name), .on = held, .n = source});
}

void TouchControls::SetAxis(std::string_view name, Vec2 value, int source) {
  Apply({.kind = InputEvent::Kind::Axis, .name = std::string(name), .n = source, .value = value});
}

void TouchControls::AddAxisDelta(std::string_view name, Vec2 delta) {
  Apply({.kind = InputEvent::Kind::Drag, .name = std::string(name), .value = delta});
}

bool TouchControls::PressButton(GameObject* object, std::string* reason) {
  if (!object || !object->alive()) {
    if (reason) *reason = "no such object";
    return false;
  }
  // The object goes in as its path, not as a pointer, so the event can be written to a replay and
  // looked up again by Perform.
  return Apply({.kind = InputEvent::Kind::Press, .name = object->path()}, reason);
}

void TouchControls::UseDevice(Device d) {
  // Called for nearly every device event; passing on changes alone keeps the journal from filling
  // with repeats.
  if (d != lastDevice_) Apply({.kind = InputEvent::Kind::Device, .n = int(d)});
}

bool TouchControls::Apply(const InputEvent& e, std::string* reason) {
  using K = InputEvent::Kind;
  // Relies on the order of the enum: FocusLost and the kinds after it are not this class's to
  // perform, and they are turned away before the journal sees them.
  if (e.kind >= K::FocusLost) return false;
  // On-screen controls (sources from 0 up) feed what a pointer over them or
  // the game's own state causes, which a replay causes again by itself.
  const bool derived = (e.kind == K::Button || e.kind == K::Axis) && e.n >= 0;
  // A pointer moving over the view without a press does nothing, and it
  // is most of what a mouse sends.
  const UISystem* u = ui();
  const bool idle = e.kind == K::PointerMove && !(u && u->captured(e.n));
  // Only the outermost call is noted. A UI press may run game code that calls Apply again, and
  // playing back the outer event causes those inner ones anew; noting both would apply them twice.
  if (journal_ && applying_ == 0 && !derived && !idle) journal_->Note(e);
  ++applying_;
  const bool done = Perform(e, reason);
  --applying_;
  return done;
}

bool TouchControls::Perform(const InputEvent& e, std::string* reason) {
  using K = InputEvent::Kind;
  // Before the first BeginFrame runtime_ is still null, so the current runtime stands in, and that
  // may be null too.
  Runtime* rt = runtime_ ? runtime_ : Runtime::CurrentOrNull();
  UISystem* u = ui();
  switch (e.kind) {
    case K::Button: {
      Button& b = ButtonNamed(e.name);
      // Edges come from the change in "held by anyone". If a key holds the button and a pad button
      // joins, there is no second press, and letting go of the key leaves it held; only the last
      // release counts. Releasing a source that held nothing changes nothing, which the bulk
      // releases in HandleEvent depend on.
      const bool was = b.Held();
      if (e.on) b.holders[e.n] = true;
      else b.holders.erase(e.n);
      const bool now = b.Held();
      if (!was && now) b.pressedSinceRoll = true;
      if (was && !now) b.releasedSinceRoll = true;
      return true;
    }
    // A held axis is a position, so a new value replaces the last one of its source. A drag is a
    // distance, so drags add up until BeginFrame takes them.
    case K::Axis: AxisNamed(e.name).held[e.n] = e.value; return true;
    case K::Drag: AxisNamed(e.name).pending += e.value; return true;
    case K::PointerDown:
      if (u && rt) u->PointerDown(*rt, e.n, e.value);
      return true;
    case K::PointerMove:
      if (u && rt) u->PointerMove(*rt, e.n, e.value);
      return true;
    case K::PointerUp:
      if (u && rt) u->PointerUp(*rt, e.n, e.value);
      return true;
    case K::CancelPointers:
      if (u) u->CancelPointers();
      return true;
    case K::FocusVisible:
      if (u) u->SetFocusVisible(e.on);
      return true;
    case K::Navigate: return u && rt && u->NavigateFocus(*rt, e.value);
    case K::Submit: return u && rt && u->SubmitFocus(*rt);
    case K::Cancel: return u && rt && u->CancelFocus(*rt);
    case K::SliderFocus:
      if (!rt) return false;
      // Only while sliders are shown (a settings panel): otherwise the keys move the player.
      Slider::MoveFocus(*rt, e.n);
      // False when no slider has the focus afterwards; SteerSliders passes that on, so the key
      // counts as not taken.
      return Slider::Focused(*rt) != nullptr;
    case K::SliderStep:
      if (Slider* s = rt ? Slider::Focused(*rt) : nullptr) {
        s->Step(e.n);
        return true;
      }
      return false;
    // The clamp keeps the cast within the device numbers.
    case K::Device: lastDevice_ = Device(std::clamp(e.n, 0, 2)); return true;
    case K::Press: {
      std::string why;
      GameObject* target = rt ? rt->Find(e.name) : nullptr;
      if (target && UISystem::PressButton(target, &why)) return true;
      if (reason) *reason = target ? why : "no such object";
      return false;
    }
    default: return false;
  }
}

bool TouchControls::SteerSliders(bool up, bool down, bool left, bool right) {
  // Needs a BeginFrame to have run; unlike Perform it does not fall back to the current runtime.
  if (!runtime_) return false;
  // An open focus panel steers its own sliders with the rest of its controls.
  if (UISystem* u = ui(); u && u->FocusPanelOpen(*runtime_)) return false;
  // Up and down choose a slider, left and right change the focused one. With both kinds given,
  // choosing wins. The result tells the caller whether the key was used up.
  if (up || down) return Apply({.kind = InputEvent::Kind::SliderFocus, .n = down ? 1 : -1});
  if (!Slider::Focused(*runtime_) || !(left || right)) return false;
  return Apply({.kind = InputEvent::Kind::SliderStep, .n = right ? 1 : -1});
}

// ---- frame -------------------------------------------------------------------

void TouchControls::RefreshControls(Runtime& rt) {
  controls_.clear();
  for (OnScreenControl* c : rt.FindAll<OnScreenControl>()) controls_.emplace_back(c);
}

// The order matters. The controls come first, since the pad's look speed reads a touchpad's
// sensitivity from them. The pads are polled before the roll so that their presses and look count
// in this frame. The journal is told last, once everything up to here belongs to the frame.
void TouchControls::BeginFrame(Runtime& rt) {
  runtime_ = &rt;
  RefreshControls(rt);
  // During a replay the recorded events bring the pad's input. Unscaled time keeps the look speed
  // independent of the game's time scale.
  if (!replaying_) ApplyGamepad(rt.time().unscaledDeltaTime);
  for (auto& [name, b] : buttons_) {
    // Both can be set in one frame, when a press and its release arrived since the last roll.
    b.down = b.pressedSinceRoll;
    b.up = b.releasedSinceRoll;
    b.pressedSinceRoll = b.releasedSinceRoll = false;
  }
  for (auto& [name, a] : axes_) {
    a.frame = a.pending;
    a.pending = {0, 0};
  }
  if (journal_) journal_->ControlsRolled();
}

void TouchControls::SceneUnloading(Runtime&) {
  // On-screen controls die with the scene; what they held goes with them.
  for (auto& [name, b] : buttons_)
    for (auto it = b.holders.begin(); it != b.holders.end();) it = it->first >= 0 ? b.holders.erase(it) : std::next(it);
  for (auto& [name, a] : axes_)
    for (auto it = a.held.begin(); it != a.held.end();) it = it->first >= 0 ? a.held.erase(it) : std::next(it);
  // Until the next BeginFrame fills the list again, no name is gated.
  controls_.clear();
}

UISystem* TouchControls::ui() const {
  Runtime* rt = runtime_ ? runtime_ : Runtime::CurrentOrNull();
  return rt ? rt->Get<UISystem>() : nullptr;
}

void TouchControls::PointerDown(int pointerId, Vec2 screen) {
  Apply({.kind = InputEvent::Kind::PointerDown, .n = pointerId, .value = screen});
}

void TouchControls::PointerMove(int pointerId, Vec2 screen) {
  Apply({.kind = InputEvent::Kind::PointerMove, .n = pointerId, .value = screen});
}

void TouchControls::PointerUp(int pointerId, Vec2 screen) {
  Apply({.kind = InputEvent::Kind::PointerUp, .n = pointerId, .value = screen});
}

void TouchControls::SetPointerCaptured(bool captured) {
  if (captured == pointerCaptured_) return;
  pointerCaptured_ = captured;
  if (captured) {
    // Ends a press that began before the capture, since the real button release will be routed to
    // "Interact" instead. The point lies off the view.
    if (UISystem* u = ui(); u && u->captured(kMousePointer)) PointerUp(kMousePointer, {-1, -1});
  } else {
    // The reverse case: once the capture is over, the button release goes to the UI pointer and
    // would leave "Interact" held.
    SetButton("Interact", false, MouseLook);
  }
  // Without SDL video there is no mouse to switch; the flag above still holds.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
}

// ---- devices -----------------------------------------------------------------

bool TouchControls::FocusKey(int scancode) {
  const auto code = static_cast<SDL_Scancode>(scancode);
  Runtime* rt = runtime_ ? runtime_ : Runtime::CurrentOrNull();
  UISystem* u = ui();
  if (!rt || !u) return false;
  Vec2 d;
  if (FocusDirection(code, &d)) return Apply({.kind = InputEvent::Kind::Navigate, .value = d});
  if (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER || code == SDL_SCANCODE_SPACE)
    return Apply({.kind = InputEvent::Kind::Submit});
  // Taken only by a panel with a way out; otherwise Esc is the pause key.
  if (code == SDL_SCANCODE_ESCAPE && u->FocusPanelOpen(*rt)) return Apply({.kind = InputEvent::Kind::Cancel});
  return false;
}

bool TouchControls::FocusPad(int button) {
  Runtime* rt = runtime_ ? runtime_ : Runtime::CurrentOrNull();
  UISystem* u = ui();
  if (!rt || !u) return false;
  Vec2 d;
  if (PadFocusDirection(static_cast<Uint8>(button), &d)) return Apply({.kind = InputEvent::Kind::Navigate, .value = d});
  if (button == SDL_CONTROLLER_BUTTON_A) return Apply({.kind = InputEvent::Kind::Submit});
  // Like Esc in FocusKey, these go to the UI only while a panel is open and otherwise keep their
  // bindings.
  if ((button == SDL_CONTROLLER_BUTTON_B || button == SDL_CONTROLLER_BUTTON_BACK) && u->FocusPanelOpen(*rt))
    return Apply({.kind = InputEvent::Kind::Cancel});
  return false;
}

void TouchControls::ApplyKeyboardMove() {
  Vec2 v{0, 0};
  for (const auto& [code, step] : devices_->bindings.moveKeys)
    if (devices_->keys[code]) v += step;
  // The clamp comes before the normalize so that two keys for the same direction count once. Two
  // forward keys and one right key sum to (1, 2), are clamped to (1, 1) and end at (0.71, 0.71);
  // without the clamp the heading would tilt forward. Opposite keys cancel out.
  v = glm::clamp(v, Vec2(-1), Vec2(1));
  if (glm::length(v) > 1) v = glm::normalize(v);
  SetAxis("Joystick", v, Keyboard);
}

void TouchControls::ApplyGamepad(float deltaSeconds) {
  // Returns without writing the axis, so the removal of a pad must zero it, which HandleEvent
  // does.
  if (devices_->pads.empty()) return;
  Vec2 move{0, 0}, look{0, 0};
  bool trigger = false;
  for (const auto& [id, pad] : devices_->pads) {
    // SDL's stick y grows downward, while the axes here have y up, hence the minus.
    move += DeadZoned({AxisValue(pad, SDL_CONTROLLER_AXIS_LEFTX), -AxisValue(pad, SDL_CONTROLLER_AXIS_LEFTY)},
                      gamepadDeadZone);
    look += DeadZoned({AxisValue(pad, SDL_CONTROLLER_AXIS_RIGHTX), -AxisValue(pad, SDL_CONTROLLER_AXIS_RIGHTY)},
                      gamepadDeadZone);
    trigger = trigger || AxisValue(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > 0.5f;
  }
  if (glm::length(move) > 1) move = glm::normalize(move);
  // Sent every frame, also at rest, so that letting go of the stick overwrites the last value with
  // (0, 0).
  SetAxis("Joystick", move, Gamepad);
  // A stick gives a speed, so it is multiplied by the frame time to become a distance like a
  // finger's drag. Mouse movement is a distance already and gets no such factor.
  if (look != Vec2(0)) AddAxisDelta("Touchpad", look * gamepadLookRate * deltaSeconds * SensitivityOf("Touchpad"));
  if (!devices_->bindings.padLeftTrigger.empty()) SetButton(devices_->bindings.padLeftTrigger, trigger, kGamepadTrigger);
}

void TouchControls::HandleEvent(const void* sdlEvent) {
  // While a replay plays, real devices are ignored so that they cannot mix with the recorded
  // input.
  if (!sdlEvent || replaying_) return;
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
  // The controller subsystem is started with the first event. SDL then reports pads that are
  // already plugged in as added, so they take the same path as those plugged in later.
  if (!devices_->gamepadsOpened) {
    devices_->gamepadsOpened = true;
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool slid = false;
      if (e.type == SDL_KEYDOWN) {
        const SDL_Scancode k = e.key.keysym.scancode;
        // Runs before the repeat check below, so holding an arrow key keeps stepping the slider;
        // bindings and focus see only the first press.
        slid = SteerSliders(k == SDL_SCANCODE_UP, k == SDL_SCANCODE_DOWN, k == SDL_SCANCODE_LEFT,
                            k == SDL_SCANCODE_RIGHT);
      }
      if (e.key.repeat) break;
      const bool down = e.type == SDL_KEYDOWN;
      const SDL_Scancode code = e.key.keysym.scancode;
      if (down) UseDevice(Device::KeyboardMouse);
      // Leaving here skips the key table and the binding, so a press the panel took does not also
      // move the player. Releases never stop here, so a key held from before still lets go.
      if (down && !slid && FocusKey(code)) break;  // the open panel took it
      if (code >= 0 && code < SDL_NUM_SCANCODES) devices_->keys[code] = down;
      if (auto it = devices_->bindings.keys.find(int(code)); it != devices_->bindings.keys.end())
        SetButton(it->second, down, Keyboard);
      ApplyKeyboardMove();
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Keys released while away never arrive.
        std::fill(std::begin(devices_->keys), std::end(devices_->keys), false);
        // Releases the keyboard's hold on every button, held or not. The names exist already, so
        // SetButton adds nothing to the map during the loop.
        for (auto& [name, b] : buttons_) SetButton(name, false, Keyboard);
        ApplyKeyboardMove();
        Apply({.kind = InputEvent::Kind::CancelPointers});
      }
      break;
    case SDL_MOUSEMOTION:
      // SDL also sends mouse events made up from touches; the finger events below handle those,
      // and taking both would count a touch twice.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      UseDevice(Device::KeyboardMouse);
      if (pointerCaptured_) {
        const float k = mouseLookScale * SensitivityOf("Touchpad");
        // Captured, the mouse has no useful position, so its relative movement turns the view,
        // with y flipped to point up.
        AddAxisDelta("Touchpad", Vec2(float(e.motion.xrel), float(-e.motion.yrel)) * k);
      } else {
        PointerMove(kMousePointer, Vec2(float(e.motion.x), float(e.motion.y)) * PixelScale(e.motion.windowID));
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Only the left button is used; the others are dropped before they can change the device in
      // use.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (down) {
        UseDevice(Device::KeyboardMouse);
        Apply({.kind = InputEvent::Kind::FocusVisible, .on = false});
      }
      if (pointerCaptured_) {
        SetButton("Interact", down, MouseLook);
        break;
      }
      const Vec2 at = Vec2(float(e.button.x), float(e.button.y)) * PixelScale(e.button.windowID);
      if (down) PointerDown(kMousePointer, at);
      else PointerUp(kMousePointer, at);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      UISystem* u = ui();
      const Vec2 screen = u ? u->screenSize() : Vec2(1920, 1080);
      // SDL gives finger positions as fractions from 0 to 1: on a 1920 by 1080 screen (0.5, 0.5)
      // becomes (960, 540).
      const Vec2 at{e.tfinger.x * screen.x, e.tfinger.y * screen.y};
      auto& fingers = devices_->fingers;
      if (e.type == SDL_FINGERDOWN) {
        UseDevice(Device::Touch);
        Apply({.kind = InputEvent::Kind::FocusVisible, .on = false});
        // Each touch gets a fresh id, so a new finger is not mistaken for the one just lifted,
        // even if SDL reuses its own id.
        const int id = devices_->nextFinger++;
        fingers[e.tfinger.fingerId] = id;
        PointerDown(id, at);
        break;
      }
      auto it = fingers.find(e.tfinger.fingerId);
      // A finger whose press was not seen, for example because it went down during a replay, is
      // ignored.
      if (it == fingers.end()) break;
      if (e.type == SDL_FINGERMOTION) {
        PointerMove(it->second, at);
      } else {
        PointerUp(it->second, at);
        fingers.erase(it);
      }
      // Starts the ids over once the counter passes 524288, so they stay small.
      if (devices_->nextFinger > (1 << 19)) devices_->nextFinger = 1;
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // Here `which` is a device index, but in the removal event it is an instance id, so the map
      // is keyed by the instance id taken from the opened pad.
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
        devices_->pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
      break;
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = devices_->pads.find(e.cdevice.which);
      if (it == devices_->pads.end()) break;
      SDL_GameControllerClose(it->second);
      devices_->pads.erase(it);
      // An unplugged pad sends no releases, so its holds are dropped here. All pads share the one
      // source; another pad's stick is read again at the next BeginFrame.
      for (auto& [name, b] : buttons_) SetButton(name, false, Gamepad);
      SetAxis("Joystick", {0, 0}, Gamepad);
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (e.type == SDL_CONTROLLERBUTTONDOWN) {
        const Uint8 b = e.cbutton.button;
        const bool slid = SteerSliders(b == SDL_CONTROLLER_BUTTON_DPAD_UP, b == SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                                       b == SDL_CONTROLLER_BUTTON_DPAD_LEFT, b == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        UseDevice(Device::Gamepad);
        // As with keys, a press the panel took does not reach its binding, while a release always
        // goes through.
        if (!slid && FocusPad(b)) break;  // the open panel took it
      }
      if (auto it = devices_->bindings.padButtons.find(int(e.cbutton.button));
          it != devices_->bindings.padButtons.end())
        SetButton(it->second, e.type == SDL_CONTROLLERBUTTONDOWN, Gamepad);
      break;
    case SDL_CONTROLLERAXISMOTION:
      // The stick values are polled in ApplyGamepad; this event only tells which device is in use.
      // The threshold keeps a drifting stick from taking over: with a dead zone of 0.2 the raw
      // value must exceed 6553.
      if (std::abs(e.caxis.value) > int(gamepadDeadZone * 32767)) UseDevice(Device::Gamepad);
      break;
    default: break;
  }
}

}  // namespace lf::platform
