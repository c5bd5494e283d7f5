#pragma once
// One input as the touch-controls layer took it, or one thing the app did
// to the game from outside its frame (focus lost, a resize). A run's inputs
// in order, with its frame times, are all a replay needs to play it again.
#include <string>

#include "platform/core/Math.h"

namespace lf::platform {

struct InputEvent {
  enum class Kind {
    Button,          // name held (on) or let go by source n
    Axis,            // name held at value by source n
    Drag,            // this frame's drag of name by value
    PointerDown,     // pointer n at value (pixels, y down)
    PointerMove,
    PointerUp,
    CancelPointers,  // every pointer let go without a click
    FocusVisible,    // the keyboard focus ring shown (on) or hidden
    Navigate,        // the focus moved in direction value (y down)
    Submit,          // the focused button pressed
    Cancel,          // the open panel's way out pressed
    SliderFocus,     // the slider focus moved by n
    SliderStep,      // the focused slider stepped by n
    Device,          // the device last used is n (TouchControls::Device)
    Press,           // the UI button at object path name pressed
    // From the app, outside the touch-controls layer:
    FocusLost,       // the window lost the player's focus
    AppState,        // the app went to the background (n 1) or came back (n 0)
    Fullscreen,      // the player chose fullscreen (on) or a window
    Screen,          // the interface's screen is value pixels from this frame on
  };
  // When in its frame the input came: before the frame began, at its start
  // (before the controls read their frame), or later in the frame.
  enum class Phase { Between, Begin, Late };

  Kind kind = Kind::Button;
  std::string name;
  bool on = false;
  int n = 0;
  Vec2 value{0, 0};

  bool operator==(const InputEvent&) const = default;
};

// Where the touch-controls layer reports every input that reached it from
// outside (the devices, scripts, the player's pointer), and not what the
// game itself derives from them (an on-screen button under a pointer).
class InputJournal {
 public:
  virtual ~InputJournal() = default;
  virtual void Note(const InputEvent& event) = 0;
  // The controls read this frame's input; anything after counts as late.
  virtual void ControlsRolled() {}
};

}  // namespace lf::platform
