/*
 * Gives a guard its senses and reactions, which its states draw on. Start turns layer names into
 * masks and finds the guard's components before it starts the state machine. From then on
 * CanSeePlayer and GetFacingDoor answer from the eyes' transform, while OnTriggerEnter can switch
 * to the chase directly. Each look that reaches the ray test is kept in lastSight_ for the debug
 * view.
 */
#include "guards/EnemyAI.h"

#include <cmath>

#include "guards/GuardDebugDraw.h"
#include "guards/GuardDoors.h"
#include "guards/GuardSight.h"
#include "guards/StateManager.h"
#include "levels/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderSystem.h"
#include "player/PlayerController.h"

namespace lf {

using namespace platform;

LF_REGISTER_COMPONENT(EnemyAI)

namespace {
// Where a standing or crouching player's reference point sits above the
// floor the player stands on.
constexpr float kStandingFloorOffset = 1.091f;
constexpr float kCrouchingFloorOffset = 0.751f;
// The height gap must stay strictly below this for guard and player to count as on one floor.
constexpr float kSameFloor = 0.5f;
// How far a door's collider may reach from its object's place (a wide leaf
// turning on its hinge, a gate sliding along).
constexpr float kDoorSize = 4;
}  // namespace

// The layer masks are not listed, because Start derives them from the names in targetMask and
// obstacleMask.
void EnemyAI::Reflect(Fields& f) {
  LF_FIELD(f, anim);
  LF_FIELD(f, agent);
  LF_FIELD(f, idleDurationRange);
  LF_FIELD(f, patrolSpeed);
  LF_FIELD(f, waypoints);
  LF_FIELD(f, waypointIndex);
  LF_FIELD(f, target);
  LF_FIELD(f, fovOriginTransform);
  LF_FIELD(f, fovRadius);
  LF_FIELD(f, fovLength);
  LF_FIELD(f, targetMask);
  LF_FIELD(f, obstacleMask);
  LF_FIELD(f, fovCheckDelay);
  LF_FIELD(f, fovTimer);
  LF_FIELD(f, isChasing);
  LF_FIELD(f, chaseSpeed);
  LF_FIELD(f, loseSightDistance);
  LF_FIELD(f, playerController);
  LF_FIELD(f, attackDistance);
  LF_FIELD(f, attackDelay);
  LF_FIELD(f, damager);
  LF_FIELD(f, doorRaycastRange);
  LF_FIELD(f, stateManager);
  LF_FIELD(f, debug);
  LF_FIELD(f, showLoseSightDistance);
  LF_FIELD(f, showAttackDistance);
  LF_FIELD(f, showFieldOfView);
  LF_FIELD(f, showDoorsRaycast);
}

// Sets one bit for each known layer: layers 3 and 5 give 8 | 32 = 40. An unknown name is logged
// and adds no bit, and an empty list gives 0.
unsigned EnemyAI::MaskOf(const std::vector<std::string>& names, const char* field) const {
  unsigned mask = 0;
  for (const std::string& name : names) {
    if (auto layer = Layers::FromName(name)) mask |= 1u << *layer;
    else Log::Error("EnemyAI on \"{}\": {}: there is no layer \"{}\"", gameObject().path(), field, name);
  }
  return mask;
}

void EnemyAI::Start() {
  targetLayers_ = MaskOf(targetMask, "targetMask");
  obstacleLayers_ = MaskOf(obstacleMask, "obstacleMask");
  if (!fovOriginTransform) Log::Warning("EnemyAI on \"{}\": no fovOriginTransform; it sees nothing", gameObject().path());

  // The components found on this object replace whatever the reflected references held. The player
  // reference is replaced only when there is a GameManager.
  anim = GetComponent<Animator>();
  agent = GetComponent<NavMeshAgent>();
  if (GameManager* gm = GameManager::ins.get()) playerController = gm->playerController;
  stateManager = GetComponent<StateManager>();
  // Comes last, so that the states find the masks, agent, animator and player already in place.
  if (stateManager) stateManager->StartStateManager();
}

void EnemyAI::Update() {
  if (debug) DrawDebug();
}

// ---- senses ---------------------------------------------------------------------

bool EnemyAI::CanSeePlayer() {
  // The frame that looks adds no time of its own. With a delay of 0.2 and frames of 0.1 seconds,
  // two frames fill the timer and the third one looks.
  if (fovTimer < fovCheckDelay) {
    fovTimer += gameObject().runtime().time().deltaTime;
    return false;
  }
  // Restarted before the checks below, so a look that fails early still costs a full delay.
  fovTimer = 0;
  Physics* physics = gameObject().runtime().Get<Physics>();
  if (!physics || !fovOriginTransform) return false;

  const Transform& eyes = fovOriginTransform->transform();
  const Vec3 o = eyes.position();
  const Vec3 f = eyes.forward();
  std::vector<Collider*> found = physics->OverlapSphere(o, fovLength, targetLayers_);
  if (found.empty()) return false;
  // Only the first collider found is tested, and by its object's position rather than by the
  // nearest point of its shape.
  const Vec3 p = found.front()->gameObject().transform().position();
  const float distance = glm::distance(o, p);
  // With both points in one place there is no direction, and the division below would be by zero.
  if (distance <= 0) return false;
  const Vec3 d = (p - o) / distance;

  if (!GuardSight::WithinAngle(f, d, fovRadius)) return false;

  // The ray ends at the player's position, so an obstacle behind the player does not block the
  // view.
  const bool blocked = physics->Raycast(o, d, distance, nullptr, obstacleLayers_);
  // Looks that end before the ray leave the previous record as it was; its time tells readers how
  // old it is.
  lastSight_ = {true, o, p, !blocked, gameObject().runtime().time().time};
  return !blocked;
}

// The ray is cast without a layer mask, and null means no physics, no eyes or no hit within
// doorRaycastRange.
Collider* EnemyAI::FacingCollider() {
  Physics* physics = gameObject().runtime().Get<Physics>();
  if (!physics || !fovOriginTransform) return nullptr;
  const Transform& eyes = fovOriginTransform->transform();
  RaycastHit hit;
  if (!physics->Raycast(eyes.position(), eyes.forward(), doorRaycastRange, &hit)) return nullptr;
  return hit.collider;
}

// With the default range of 3.5 the nearness test reaches 7.5 units. After that the first
// collider's own object must carry the DoorItem, so a wall in front hides a door behind it.
DoorItem* EnemyAI::GetFacingDoor() {
  // With no door anywhere near, the first collider ahead cannot be one: the
  // ray is spared (it runs every frame of every moving guard).
  if (!GuardDoors::AnyWithin(gameObject().runtime(), transform().position(), doorRaycastRange + kDoorSize))
    return nullptr;
  Collider* first = FacingCollider();
  return first ? GuardDoors::DoorOn(first->gameObject()) : nullptr;
}

// The target is stored even when there is no agent to walk to it.
void EnemyAI::UpdateDestination(const Vec3& _target) {
  target = _target;
  if (agent) agent->SetDestination(_target);
}

void EnemyAI::UpdateWaypointIndex() {
  waypointIndex = waypointIndex + 1;
  // With four waypoints, index 3 becomes 4 and wraps to 0.
  if (waypointIndex == int(waypoints.size())) waypointIndex = 0;
}

// ---- contact --------------------------------------------------------------------

void EnemyAI::OnTriggerEnter(Collider& other) {
  // A chase already running must not be entered again, as that would restart its grace period.
  if (isChasing) return;
  if (other.gameObject().tag != "Player") return;
  PlayerController* player = playerController.get();
  if (!player) return;
  if (player->isHiding) return;
  const float h = player->isCrouching ? kCrouchingFloorOffset : kStandingFloorOffset;
  const float guardY = transform().position().y;
  // Compares floors, not reference points. A standing player at height 1.091 has their floor at 0,
  // so a guard at 0.3 starts the chase and one at 0.5 does not.
  const float playerFloorY = player->transform().position().y - h;
  if (std::abs(guardY - playerFloorY) < kSameFloor && stateManager)
    stateManager->SwitchState(stateManager->chaseState);
}

// ---- designer's drawing ---------------------------------------------------------

void EnemyAI::DrawDebug() {
  RenderSystem* rs = gameObject().runtime().Get<RenderSystem>();
  if (!rs) return;
  const Vec3 at = transform().position();
  if (showLoseSightDistance) GuardDebugDraw::WireSphere(*rs, at, loseSightDistance, Color(0, 0, 1, 1));
  if (showAttackDistance) GuardDebugDraw::WireSphere(*rs, at, attackDistance, Color(1, 0, 0, 1));
  // The spheres above need only the guard's position; the cone and the door ray start at the eyes.
  if (!fovOriginTransform) return;
  const Transform& eyes = fovOriginTransform->transform();
  if (showFieldOfView)
    GuardDebugDraw::ConeEdges(*rs, eyes.position(), eyes.forward(), fovRadius, fovLength, Color(1, 1, 0, 1), false);
  if (showDoorsRaycast) rs->DrawRay(eyes.position(), eyes.forward() * doorRaycastRange, Color(1, 0, 1, 1));
}

}  // namespace lf
