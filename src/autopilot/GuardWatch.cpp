#include "autopilot/GuardWatch.h"

#include <limits>

#include "guards/EnemyAI.h"
#include "guards/StateManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Physics.h"

namespace lf {

using platform::Vec3;

namespace {

Vec3 Flat(Vec3 v) {
  v.y = 0;
  return v;
}

float PlanDistance(const Vec3& a, const Vec3& b) { return glm::length(Flat(a - b)); }

}  // namespace

void GuardWatch::Update(platform::Runtime& rt, const Caution& caution) {
  caution_ = caution;
  physics_ = rt.Get<platform::Physics>();
  moments_.clear();
  alarmed_ = false;
  for (EnemyAI* ai : rt.FindAll<EnemyAI>()) {
    if (!ai->gameObject().activeInHierarchy() || !ai->enabled()) continue;
    if (StateManager* m = ai->stateManager.get()) {
      if (!m->enabled()) continue;
      const BaseState* s = m->current();
      alarmed_ = alarmed_ || s == &m->chaseState || s == &m->attackState || s == &m->camAlarmState;
    }
    Reckon(*ai);
  }
}

void GuardWatch::Reckon(const EnemyAI& ai) {
  ViewCone now;
  if (!GuardSight::ConeOf(ai, now)) return;
  const Vec3 at = ai.transform().position();
  const Vec3 eyeLift = now.eye - at;
  const unsigned obstacles = ai.obstacleLayers();
  auto push = [&](float t, const Vec3& body, const Vec3& facing) {
    Moment m{t, now, body, obstacles};
    m.cone.eye = body + Vec3(0, eyeLift.y, 0);
    if (glm::length(Flat(facing)) > 1e-4f) m.cone.forward = glm::normalize(Flat(facing));
    m.cone.angle += caution_.extraAngle;
    m.cone.length += caution_.extraReach;
    moments_.push_back(m);
  };
  push(0, at, now.forward);

  // The way it is walking: its corners, then its destination.
  std::vector<Vec3> way{at};
  const platform::NavMeshAgent* agent = ai.agent.get();
  float speed = ai.patrolSpeed;
  if (agent && agent->enabled() && agent->hasPath()) {
    if (auto* nav = ai.gameObject().runtime().Get<platform::Navigation>()) {
      std::vector<Vec3> corners;
      nav->SteeringCorners(*agent, corners);
      way.insert(way.end(), corners.begin(), corners.end());
    }
    way.push_back(agent->destination());
    speed = std::max(agent->speed, 0.5f);
  }
  // A guard that stands or arrives turns next towards its next stop.
  Vec3 next = way.back();
  if (ai.waypointIndex >= 0 && size_t(ai.waypointIndex) < ai.waypoints.size())
    if (auto* w = ai.waypoints[size_t(ai.waypointIndex)].get()) next = w->transform().position();
  if (ai.isChasing) next = way.back();

  size_t leg = 0;
  Vec3 pos = at;
  for (float t = caution_.step; t <= caution_.horizon + 1e-4f; t += caution_.step) {
    float left = speed * caution_.step;
    Vec3 facing = now.forward;
    while (leg + 1 < way.size() && left > 0) {
      const Vec3 to = way[leg + 1] - pos;
      const float d = glm::length(Flat(to));
      if (d > 1e-3f) facing = to;
      if (d > left) {
        pos += Flat(to) / d * left;
        left = 0;
      } else {
        pos = Vec3(way[leg + 1].x, pos.y, way[leg + 1].z);
        left -= d;
        ++leg;
      }
    }
    if (leg + 1 >= way.size()) facing = next - pos;  // standing: will look where it goes next
    push(t, pos, facing);
    // Standing, it may also still look the way it looks now.
    if (leg + 1 >= way.size()) push(t, pos, now.forward);
  }
}

bool GuardWatch::Threatened(const Vec3& point, float from, float to) const {
  for (const Moment& m : moments_) {
    if (m.time < from - 1e-4f || m.time > to + 1e-4f) continue;
    if (PlanDistance(m.body, point) < caution_.personalSpace) return true;
    if (!GuardSight::InCone(m.cone, point)) continue;
    if (!physics_ || GuardSight::LineClear(*physics_, m.cone.eye, point, m.obstacles)) return true;
  }
  return false;
}

float GuardWatch::NearestGuard(const Vec3& point) const {
  float best = std::numeric_limits<float>::infinity();
  for (const Moment& m : moments_)
    if (m.time == 0) best = std::min(best, PlanDistance(m.body, point));
  return best;
}

}  // namespace lf
