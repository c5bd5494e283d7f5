#pragma once
// The in-game inspector, drawn with Dear ImGui over the game's window: the
// object tree with activation switches, every component's fields from its
// reflection table (edited live, with the scene loader's checks), the
// store's keys, the log with filters, and the frame time with its split.
// While closed it costs nothing but a key check: no interface frame is
// built and its context is only made the first time it opens.
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/debug/FrameProfile.h"

namespace lf::platform {

class Runtime;
class Window;

class DevTools {
 public:
  explicit DevTools(Window& window);
  ~DevTools();
  DevTools(const DevTools&) = delete;
  DevTools& operator=(const DevTools&) = delete;

  bool open() const { return open_; }
  void SetOpen(bool open);
  // F1 switches it; while open, what it uses of the mouse and keyboard it
  // takes (true: the game must not see the event).
  bool HandleEvent(const void* sdlEvent);
  // Over the finished frame, before it is shown; nothing while closed.
  void Draw(Runtime& rt);
  // The object the fields panel shows; null for none.
  void Select(GameObject* object);
  GameObject* selected() const;
  // Something was changed by hand (a field, an activation switch).
  bool edited() const { return edited_; }
  FrameProfile& profile() { return profile_; }

  struct State;  // the interface's context and the panels' state: in the .cpp

 private:
  bool Start();
  Window& window_;
  FrameProfile profile_;
  bool open_ = false;
  bool edited_ = false;
  Ref<GameObject> pendingSelection_;  // chosen before the first frame drawn
  std::unique_ptr<State> state_;
};

}  // namespace lf::platform
