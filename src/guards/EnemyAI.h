#pragma once
// A guard's tuning, senses and legs: the throttled look for the player in
// the view cone, the short ray that finds a door ahead, the destination of
// the navigation agent and the patrol route with its cyclic index. Walking
// into the guard on the same floor starts a chase.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace lf::platform {
class Animator;
class Collider;
class NavMeshAgent;
}  // namespace lf::platform

namespace lf {

class DoorItem;
class PlayerController;
class StateManager;

class EnemyAI : public platform::Behaviour {
  LF_COMPONENT(EnemyAI)
 public:
  platform::Ref<platform::Animator> anim;
  platform::Ref<platform::NavMeshAgent> agent;
  platform::Vec2 idleDurationRange{0, 0};
  float patrolSpeed = 5;
  std::vector<platform::Ref<platform::GameObject>> waypoints;
  int waypointIndex = 0;
  platform::Vec3 target{0, 0, 0};
  bool isChasing = false;
  float chaseSpeed = 8;
  float loseSightDistance = 3;
  platform::Ref<PlayerController> playerController;
  float attackDistance = 1.5f;
  float attackDelay = 2;
  platform::Ref<platform::GameObject> damager;
  platform::Ref<StateManager> stateManager;

  // Looks for the player once every fovCheckDelay; false in the frames in
  // between. Call it once per frame.
  bool CanSeePlayer();
  // The door right ahead of the eyes, if the first thing there is one.
  DoorItem* GetFacingDoor();
  // The first collider on the door ray, whatever it is.
  platform::Collider* FacingCollider();
  void UpdateDestination(const platform::Vec3& _target);
  void UpdateWaypointIndex();

  // What the last look saw, for the debug view of guard senses.
  struct SightTest {
    bool made = false;
    platform::Vec3 from{0, 0, 0};
    platform::Vec3 to{0, 0, 0};
    bool seen = false;
    double time = 0;
  };
  const SightTest& lastSightTest() const { return lastSight_; }
  platform::GameObject* eyes() const { return fovOriginTransform.get(); }
  float viewAngle() const { return fovRadius; }
  float viewDistance() const { return fovLength; }
  float doorRange() const { return doorRaycastRange; }
  unsigned obstacleLayers() const { return obstacleLayers_; }

  void Reflect(platform::Fields& f) override;
  void OnTriggerEnter(platform::Collider& other) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  // Layers by name, as the scene lists them; unknown names are reported.
  unsigned MaskOf(const std::vector<std::string>& names, const char* field) const;
  void DrawDebug();

  platform::Ref<platform::GameObject> fovOriginTransform;
  float fovRadius = 0;  // the full opening angle of the view cone, degrees
  float fovLength = 0;  // how far the guard sees
  std::vector<std::string> targetMask;
  std::vector<std::string> obstacleMask;
  float fovCheckDelay = 0.2f;
  float fovTimer = 0;
  float doorRaycastRange = 3.5f;
  bool debug = false;
  bool showLoseSightDistance = false;
  bool showAttackDistance = false;
  bool showFieldOfView = false;
  bool showDoorsRaycast = false;

  unsigned targetLayers_ = 0;
  unsigned obstacleLayers_ = 0;
  SightTest lastSight_;
};

}  // namespace lf
