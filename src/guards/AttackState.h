#pragma once
// Swings at a player within reach: one on entry, then one every attackDelay.
#include "guards/BaseState.h"

namespace lf {

class AttackState : public BaseState {
 public:
  void EnterState(StateManager& manager) override;
  void UpdateState(StateManager& manager) override;
  void ExitState(StateManager& manager) override;
  const char* name() const override { return "Attack"; }

  float sinceSwing() const { return timer; }

 private:
  float timer = 0;
};

}  // namespace lf
