#pragma once
// A guard's state machine: one instance of each of the five states, the
// current one run every frame. Switches from outside (contact, cameras)
// use SwitchState too.
#include "guards/AttackState.h"
#include "guards/CamAlarmState.h"
#include "guards/ChaseState.h"
#include "guards/IdleState.h"
#include "guards/PatrolState.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace lf {

class EnemyAI;

class StateManager : public platform::Behaviour {
  LF_COMPONENT(StateManager)
 public:
  platform::Ref<EnemyAI> AI;
  IdleState idleState;
  PatrolState patrolState;
  ChaseState chaseState;
  AttackState attackState;
  CamAlarmState camAlarmState;

  // Once, at the guard's start-up: enters the idle state (no exit before it).
  void StartStateManager();
  // Exits the current state, then enters `newState`, even when it is the
  // current one.
  void SwitchState(BaseState& newState);
  BaseState* current() const { return currentState; }

  void Reflect(platform::Fields& f) override;

 protected:
  void Update() override;

 private:
  BaseState* currentState = nullptr;
  std::string currentStateName_;  // for the state dump
};

}  // namespace lf
