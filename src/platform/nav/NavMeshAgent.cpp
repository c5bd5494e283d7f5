/*
 * Connects a scene object to the Navigation service, which does the steering. Enabling registers
 * the agent and disabling unregisters it; in between, requests are passed on through navigation_.
 * While that pointer is null, they fall back to what the agent can do alone and return false.
 */
#include "platform/nav/NavMeshAgent.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/nav/Navigation.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(NavMeshAgent)

void NavMeshAgent::Reflect(Fields& f) {
  LF_FIELD(f, speed);
  LF_FIELD(f, angularSpeed);
  LF_FIELD(f, acceleration);
  LF_FIELD(f, stoppingDistance);
  LF_FIELD(f, radius);
  LF_FIELD(f, height);
  LF_FIELD(f, obstacleAvoidanceType);
}

void NavMeshAgent::OnEnable() {
  Navigation* nav = gameObject().runtime().Get<Navigation>();
  if (!nav) {
    if (!reportedOffMesh_) Log::Warning("NavMeshAgent on \"{}\": the game has no navigation; it stands still", gameObject().path());
    // Nothing here clears the flag, so enabling again does not repeat the warning.
    reportedOffMesh_ = true;
    return;
  }
  // A fresh start on the mesh: no path until a destination comes.
  wantsDestination_ = false;
  hasPath_ = false;
  remainingDistance_ = 0;
  nav->Register(*this);
}

void NavMeshAgent::OnDisable() {
  if (navigation_) navigation_->Unregister(*this);
  // From here on, calls take the branches without navigation.
  navigation_ = nullptr;
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
  if (!navigation_) {
    // Kept so that destination() reports the request; no path starts from it.
    destination_ = target;
    return false;
  }
  return navigation_->RequestDestination(*this, target);
}

void NavMeshAgent::ResetPath() {
  if (navigation_) navigation_->ResetPath(*this);
}

bool NavMeshAgent::Warp(const Vec3& position) {
  if (!navigation_) {
    // The object still moves; false says it was not put on the mesh.
    transform().SetPosition(position);
    return false;
  }
  return navigation_->Warp(*this, position);
}

}  // namespace lf::platform
