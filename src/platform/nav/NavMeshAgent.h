#pragma once
// A walker on the navigation mesh. Give it a destination and the crowd of
// the Navigation service steers it there in the frame's after-update step,
// around walls and other agents; its scene object follows it and turns to
// its heading at angularSpeed. A disabled agent is off the mesh and its
// object stays where it is; enabling it again puts it back on the mesh where
// its object stands, with no path.
//
// A destination off the mesh is replaced by the nearest point on it. An
// agent that cannot be put on the mesh says so once in the log and stands.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace lf::platform {

class Navigation;

class NavMeshAgent : public Behaviour {
  LF_COMPONENT(NavMeshAgent)
 public:
  float speed = 3.5f;            // most units per second
  float angularSpeed = 360;      // degrees per second of turning to the heading
  float acceleration = 8;        // units per second per second
  float stoppingDistance = 0;    // the agent stops this close to its destination
  float radius = 0.4f;
  float height = 1.9f;
  // 0 none, 1 low, 2 medium, 3 high: how carefully it steers around others.
  int obstacleAvoidanceType = 1;

  // False when there is no mesh near `target` to go to; the agent then
  // keeps what it did.
  bool SetDestination(const Vec3& target);
  // The destination in use (on the mesh), or the requested one before the
  // agent is on the mesh.
  const Vec3& destination() const { return destination_; }
  // Forgets the destination; the agent slows to a halt.
  void ResetPath();
  // Puts the agent (and its object) on the mesh at `position`.
  bool Warp(const Vec3& position);

  bool isOnNavMesh() const { return crowdIndex_ >= 0; }
  // Heading somewhere and not yet within stoppingDistance of it.
  bool hasPath() const { return hasPath_; }
  // Along the path to the destination; 0 without one.
  float remainingDistance() const { return remainingDistance_; }
  const Vec3& velocity() const { return velocity_; }

  void Reflect(Fields& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Navigation;
  Navigation* navigation_ = nullptr;
  int crowdIndex_ = -1;         // slot in the crowd, -1 when off the mesh
  bool wantsDestination_ = false;
  bool hasPath_ = false;
  bool reportedOffMesh_ = false;
  Vec3 destination_{0, 0, 0};
  Vec3 velocity_{0, 0, 0};
  Vec3 placedAt_{0, 0, 0};      // where the crowd last put the object
  float remainingDistance_ = 0;
};

}  // namespace lf::platform
