#pragma once
// A random pause where the guard stands. Its timer is kept between pauses:
// one cut short leaves its time, and the next ends that much sooner.
#include "guards/BaseState.h"

namespace lf {

class IdleState : public BaseState {
 public:
  void EnterState(StateManager& manager) override;
  void UpdateState(StateManager& manager) override;
  void ExitState(StateManager& manager) override;
  const char* name() const override { return "Idle"; }

  float pauseLength() const { return idleDuration; }
  float pauseTime() const { return timer; }

 private:
  float idleDuration = 0;
  float timer = 0;
};

}  // namespace lf
