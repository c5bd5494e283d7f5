#pragma once
// A platform service that takes part in the frame (input, physics,
// animation, rendering). The runtime calls the hooks of every installed
// subsystem, in the order they were installed.

namespace lf::platform {

class Runtime;

class Subsystem {
 public:
  virtual ~Subsystem() = default;
  // Before anything else in the frame: read input.
  virtual void BeginFrame(Runtime&) {}
  // After FixedUpdate of every component, once per fixed step.
  virtual void FixedStep(Runtime&, float /*stepSeconds*/) {}
  // After Update and the timers, before animation: systems that move
  // things from what the game asked for this frame (the navigation crowd).
  virtual void AfterUpdate(Runtime&, float /*deltaSeconds*/) {}
  // After Update and the timers: animation, then the IK pass.
  virtual void Animate(Runtime&, float /*deltaSeconds*/) {}
  // Last: draw.
  virtual void EndFrame(Runtime&) {}
  // Before the objects of a scene are torn down, and after a new scene came up.
  virtual void SceneUnloading(Runtime&) {}
  virtual void SceneLoaded(Runtime&) {}
};

}  // namespace lf::platform
