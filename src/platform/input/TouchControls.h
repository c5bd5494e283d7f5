#pragma once
// The touch-controls layer: named buttons (went down this frame, held) and
// named two-axis controls, fed alike by the on-screen controls (touch or
// mouse), the keyboard, a gamepad and scripts.
//
// Names the game uses: "Joystick" (move: x right, y forward, length <= 1),
// "Touchpad" (look: this frame's drag, scaled by the touchpad's
// sensitivity; x right, y up), "SprintBtn", "CrouchBtn", "JumpBtn",
// "Interact", and the action "Pause".
//
// Keyboard: WASD / arrows move, Shift sprints, C crouches, Space jumps,
// E interacts, Esc pauses. While a panel with keyboard focus is open (see
// FocusPanel), the arrows move the focus and Enter or Space press the
// focused button instead; on a gamepad the d-pad and A do the same. Mouse: looks while the pointer is captured,
// otherwise presses the on-screen widgets. Gamepad: left stick moves,
// right stick looks, A jump, B crouch, X interact, left stick press or
// left trigger sprint, Start pause.
//
// Where the scene has an on-screen control of a name, that name reads as
// released / zero while none of those controls is active and enabled (a
// switched-off joystick stops the keyboard too).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Subsystem.h"
#include "platform/input/InputEvent.h"

namespace lf::platform {

class GameObject;
class OnScreenControl;
class UISystem;

class TouchControls : public Subsystem {
 public:
  TouchControls();
  ~TouchControls() override;

  // ---- queries -------------------------------------------------------------
  // True in the one frame in which a press of the button began.
  bool GetButtonDown(std::string_view name) const;
  // True while any source holds the button, and in the frame a press began
  // even if it was released again before that frame (a quick tap).
  bool GetButton(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;
  // (0, 0) for a name nothing feeds.
  Vec2 GetAxis(std::string_view name) const;

  // ---- feeding -------------------------------------------------------------
  // Sources: who holds a button or an axis value. Each source holds its own
  // value; a button is held while any source holds it and axes add up.
  enum Source : int { Script = -1, Keyboard = -2, Gamepad = -3, MouseLook = -4 };
  // A script's hold (persists until changed).
  void SetButton(std::string_view name, bool held) { SetButton(name, held, Script); }
  void SetAxis(std::string_view name, Vec2 value) { SetAxis(name, value, Script); }
  void SetButton(std::string_view name, bool held, int source);
  void SetAxis(std::string_view name, Vec2 value, int source);
  // This frame's drag; counts in the next frame, then is cleared.
  void AddAxisDelta(std::string_view name, Vec2 delta);

  // An SDL_Event (passed as a pointer so SDL stays out of this header).
  void HandleEvent(const void* sdlEvent);
  // Pointers in pixels (y down), for platforms and tests without SDL. The
  // mouse uses kMousePointer.
  static constexpr int kMousePointer = 1 << 20;
  void PointerDown(int pointerId, Vec2 screen);
  void PointerMove(int pointerId, Vec2 screen);
  void PointerUp(int pointerId, Vec2 screen);

  // While captured the mouse looks around (relative mouse mode) instead of
  // pointing; the game releases it when a panel wants the pointer.
  void SetPointerCaptured(bool captured);
  bool pointerCaptured() const { return pointerCaptured_; }
  // Look per pixel of captured mouse motion, before the touchpad's sensitivity.
  float mouseLookScale = 0.01f;
  // Look per second at full right-stick deflection, before sensitivity.
  float gamepadLookRate = 8;
  float gamepadDeadZone = 0.18f;

  // The kind of device the player used last, for hints that name the
  // controls in hand ("WASD", "left stick", "drag").
  enum class Device { KeyboardMouse, Gamepad, Touch };
  Device lastDevice() const { return lastDevice_; }
  void SetLastDevice(Device d) { UseDevice(d); }

  // The runtime whose UI the pointers go to (the one that installed this
  // service, set by the first frame hook).
  void Attach(Runtime& rt) { runtime_ = &rt; }

  // Presses the UI button on `object` as a click would (scripts and other
  // players that are not a pointer); false with `reason` when it cannot.
  bool PressButton(GameObject* object, std::string* reason = nullptr);

  // ---- recording and replay ------------------------------------------------
  // Every input that comes from outside the game goes to the journal
  // (nullptr: none), in the order it is taken.
  void SetJournal(InputJournal* journal) { journal_ = journal; }
  // While a replay drives the controls, the devices are not listened to.
  void SetReplaying(bool replaying) { replaying_ = replaying; }
  bool replaying() const { return replaying_; }
  // Takes one input as if it had come from its source; the app's own kinds
  // (FocusLost and after) are not the controls' and return false. For a
  // press, false with `reason` when it found no button.
  bool Apply(const InputEvent& event, std::string* reason = nullptr);

  // ---- Subsystem -----------------------------------------------------------
  void BeginFrame(Runtime& rt) override;
  void SceneUnloading(Runtime& rt) override;

  // The look sensitivity of the scene's touchpad of this name (1 when none).
  float SensitivityOf(std::string_view touchpad) const;

 private:
  struct Button {
    std::map<int, bool> holders;
    bool pressedSinceRoll = false;
    bool releasedSinceRoll = false;
    bool down = false;
    bool up = false;
    bool Held() const;
  };
  struct Axis {
    std::map<int, Vec2> held;
    Vec2 pending{0, 0};
    Vec2 frame{0, 0};
  };
  Button& ButtonNamed(std::string_view name);
  Axis& AxisNamed(std::string_view name);
  bool Gated(std::string_view name) const;
  void RefreshControls(Runtime& rt);
  void ApplyGamepad(float deltaSeconds);
  void ApplyKeyboardMove();
  UISystem* ui() const;
  // Arrow keys / d-pad move the focus and Enter, Space / A press the
  // focused button while a focus panel is open; true when the UI took it.
  bool FocusKey(int scancode);
  bool FocusPad(int button);
  // Up and down pick a slider, left and right move the focused one; true
  // when a slider took the press.
  bool SteerSliders(bool up, bool down, bool left, bool right);
  void UseDevice(Device d);
  bool Perform(const InputEvent& e, std::string* reason);

  std::map<std::string, Button, std::less<>> buttons_;
  std::map<std::string, Axis, std::less<>> axes_;
  std::vector<Ref<OnScreenControl>> controls_;
  bool pointerCaptured_ = false;
  Runtime* runtime_ = nullptr;
  Device lastDevice_ = Device::KeyboardMouse;
  InputJournal* journal_ = nullptr;
  int applying_ = 0;  // inputs being taken: what they cause is not journalled again
  bool replaying_ = false;

  struct Devices;  // keyboard keys held, gamepad handles: in the .cpp
  std::unique_ptr<Devices> devices_;
};

}  // namespace lf::platform
