/*
 * Forwards each frame to the current state, a pointer to one of the manager's own members.
 * StartStateManager has to run first: it sets AI, which the states dereference unchecked.
 */
#include "guards/StateManager.h"

#include "guards/EnemyAI.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"

namespace lf {

LF_REGISTER_COMPONENT(StateManager)

void StateManager::Reflect(platform::Fields& f) {
  LF_FIELD(f, AI);
  // The running state by name, for dumps; scenes have no say in it.
  currentStateName_ = currentState ? currentState->name() : "";
  f.field("currentState", currentStateName_);
}

void StateManager::StartStateManager() {
  AI = GetComponent<EnemyAI>();
  currentState = &idleState;
  currentState->EnterState(*this);
}

void StateManager::Update() {
  if (currentState) currentState->UpdateState(*this);
}

void StateManager::SwitchState(BaseState& newState) {
  // When called from within UpdateState, the old state's remaining lines still run after the
  // switch.
  if (currentState) currentState->ExitState(*this);
  currentState = &newState;
  currentState->EnterState(*this);
}

}  // namespace lf
