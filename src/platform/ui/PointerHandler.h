#pragma once
// Implemented by UI components that take pointer input (buttons, sliders,
// the on-screen controls). A pointer (a finger or the mouse) belongs to the
// handler it went down on until it is lifted, so each finger drives its own
// control.
#include "platform/core/Math.h"

namespace lf::platform {

struct PointerEvent {
  int pointerId = 0;
  Vec2 screen{0, 0};       // pixels, y down
  Vec2 canvas{0, 0};       // canvas units of the handler's canvas, y up
  Vec2 screenDelta{0, 0};  // pixels moved since the last event of this pointer
  Vec2 canvasDelta{0, 0};  // the same in canvas units, y up
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  // Whether it takes pointers now (interactable, enabled).
  virtual bool AcceptsPointer() const = 0;
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerDrag(const PointerEvent&) {}
  // `inside`: the pointer was lifted over the handler's rectangle.
  virtual void OnPointerUp(const PointerEvent&, bool /*inside*/) {}
  // The pointer was taken away (object deactivated, handler disabled).
  virtual void OnPointerCancel() {}
  // True for a handler that stands for the view itself (the look area under
  // the controls) rather than a control drawn over it.
  virtual bool IsViewSurface() const { return false; }
};

}  // namespace lf::platform
