#pragma once
// One state of a guard's behaviour. A state instance belongs to one guard's
// StateManager and reaches the guard through manager.AI.
#include <string>

#include "platform/core/Math.h"

namespace lf {

class StateManager;
class EnemyAI;

class BaseState {
 public:
  virtual ~BaseState() = default;
  virtual void EnterState(StateManager& manager) = 0;
  virtual void UpdateState(StateManager& manager) = 0;
  virtual void ExitState(StateManager& manager) = 0;
  // For the state dump and the debug view.
  virtual const char* name() const = 0;

 protected:
  // The player is not hiding and the vision test answers yes, in that
  // order: a hiding player is not looked for and the check timer stands.
  static bool SeesPlayer(EnemyAI& ai);
  // Opens a closed door right ahead; guards never close doors.
  static void HandleDoor(EnemyAI& ai);
  static float DistanceTo(const EnemyAI& ai, const platform::Vec3& point);
  static float DistanceToPlayer(const EnemyAI& ai);
  static bool PlayerHiding(const EnemyAI& ai);
  // The normal or the alert track, at the music's present volume.
  static void ChangeMusic(bool alert);
  // The HUD's player-state label.
  static void PlayerState(bool show, const std::string& text, const platform::Color& colour);
  static void SetAgentEnabled(EnemyAI& ai, bool enabled);
  static void SetAgentSpeed(EnemyAI& ai, float speed);
  static void SetBool(EnemyAI& ai, const char* name, bool value);
};

}  // namespace lf
