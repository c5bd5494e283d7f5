#include "autopilot/GuardWatch.h"

#include <algorithm>
#include <cmath>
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

constexpr float kSweepStep = 20;  // degrees between the cones of one turn

}  // namespace

void GuardWatch::Update(platform::Runtime& rt, const Caution& caution) {
  caution_ = caution;
  physics_ = rt.Get<platform::Physics>();
  moments_.clear();
  pursuers_.clear();
  alarmed_ = false;
  for (EnemyAI* ai : rt.FindAll<EnemyAI>()) {
    if (!ai->gameObject().activeInHierarchy() || !ai->enabled()) continue;
    if (StateManager* m = ai->stateManager.get()) {
      if (!m->enabled()) continue;
      const BaseState* s = m->current();
      if (s == &m->chaseState || s == &m->attackState || s == &m->camAlarmState) {
        alarmed_ = true;
        pursuers_.push_back(ai->transform().position());
      }
    }
    Reckon(*ai);
  }
}

// A guard's next seconds: the way it walks now, then at each stop of its
// round a pause facing the way it came (the shortest pause its tuning allows;
// the one it is in, as long as it has left), then the walk to the next stop.
// A guard after the player keeps to its way and is then taken to look both
// where it looks and towards its round.
void GuardWatch::Reckon(const EnemyAI& ai) {
  ViewCone now;
  if (!GuardSight::ConeOf(ai, now)) return;
  const Vec3 at = ai.transform().position();
  const Vec3 eyeLift = now.eye - at;
  const unsigned obstacles = ai.obstacleLayers();
  auto push = [&](float t, const Vec3& body, const Vec3& facing) {
    Moment m{t, now, body, obstacles, &ai};
    m.cone.eye = body + Vec3(0, eyeLift.y, 0);
    if (glm::length(Flat(facing)) > 1e-4f) m.cone.forward = glm::normalize(Flat(facing));
    m.cone.angle += caution_.extraAngle;
    m.cone.length += caution_.extraReach;
    moments_.push_back(m);
  };
  push(0, at, now.forward);

  const StateManager* m = ai.stateManager.get();
  const BaseState* state = m ? m->current() : nullptr;
  const bool idle = m && state == &m->idleState;
  const bool patrolling = m && state == &m->patrolState;
  const bool onRound = (idle || patrolling) && ai.waypoints.size() >= 2;
  const platform::Navigation* nav = ai.gameObject().runtime().Get<platform::Navigation>();

  // The legs ahead: a way walked at a speed, then a pause.
  struct Leg {
    std::vector<Vec3> way;
    float speed = 0;
    float pause = 0;
  };
  std::vector<Leg> legs;
  const platform::NavMeshAgent* agent = ai.agent.get();
  // The shortest pause still to come at the next stop: the tuning's least,
  // less what a pause cut short left on the clock.
  float nextPause = 0;
  if (m) nextPause = std::max(0.0f, ai.idleDurationRange.x - m->idleState.pauseTime() - caution_.pauseSlack);
  if (idle) {
    legs.push_back({{at}, ai.patrolSpeed,
                    std::max(0.0f, m->idleState.pauseLength() - m->idleState.pauseTime() - caution_.pauseSlack)});
  } else {
    Leg now{{at}, std::max(ai.patrolSpeed, 0.5f), onRound ? nextPause : caution_.horizon};
    if (agent && agent->enabled() && agent->hasPath()) {
      if (nav) {
        std::vector<Vec3> corners;
        nav->SteeringCorners(*agent, corners);
        now.way.insert(now.way.end(), corners.begin(), corners.end());
      }
      now.way.push_back(agent->destination());
      now.speed = std::max(agent->speed, 0.5f);
    } else if (patrolling) {
      now.way.push_back(ai.target);  // set off this frame: the way is not yet planned
    }
    legs.push_back(now);
  }
  if (onRound && nav) {
    int index = ai.waypointIndex;
    for (int k = 0; k < 2; ++k) {
      if (index < 0 || size_t(index) >= ai.waypoints.size()) index = 0;
      const platform::GameObject* stop = ai.waypoints[size_t(index)].get();
      if (!stop) break;
      Leg next{{}, ai.patrolSpeed, nextPause};
      if (!nav->FindPath(legs.back().way.back(), stop->transform().position(), next.way) || next.way.empty()) break;
      next.way.insert(next.way.begin(), legs.back().way.back());
      legs.push_back(next);
      ++index;
    }
  }
  // The stop a guard off its round will make for next, once it stands.
  Vec3 roundStop = legs.back().way.back();
  if (ai.waypointIndex >= 0 && size_t(ai.waypointIndex) < ai.waypoints.size())
    if (auto* w = ai.waypoints[size_t(ai.waypointIndex)].get()) roundStop = w->transform().position();

  size_t leg = 0, corner = 0;
  float paused = 0;
  Vec3 pos = at;
  Vec3 facing = Flat(now.forward);
  for (float t = caution_.step; t <= caution_.horizon + 1e-4f; t += caution_.step) {
    const Vec3 before = facing;
    float left = caution_.step;
    while (left > 1e-5f && leg < legs.size()) {
      const Leg& l = legs[leg];
      if (corner + 1 < l.way.size()) {
        const Vec3 to = Flat(l.way[corner + 1] - pos);
        const float d = glm::length(to);
        if (d > 1e-3f) facing = to;
        const float reach = l.speed * left;
        if (d > reach) {
          pos += to / d * reach;
          left = 0;
        } else {
          pos = Vec3(l.way[corner + 1].x, pos.y, l.way[corner + 1].z);
          left -= d / l.speed;
          ++corner;
        }
      } else if (paused + left < l.pause) {
        paused += left;
        left = 0;
      } else {
        left -= std::max(0.0f, l.pause - paused);
        paused = 0;
        corner = 0;
        ++leg;
      }
    }
    // A turn sweeps the cone through every heading between.
    const float turn = glm::degrees(std::acos(std::clamp(
        glm::dot(glm::normalize(before + Vec3(1e-6f, 0, 0)), glm::normalize(facing + Vec3(1e-6f, 0, 0))), -1.0f, 1.0f)));
    const int sweeps = int(turn / kSweepStep);
    const float side = before.x * facing.z - before.z * facing.x;
    for (int k = 1; k <= sweeps; ++k) {
      const float a = glm::radians(kSweepStep * float(k)) * (side >= 0 ? 1.0f : -1.0f);
      const Vec3 b = glm::normalize(before + Vec3(1e-6f, 0, 0));
      push(t, pos, Vec3(b.x * std::cos(a) - b.z * std::sin(a), 0, b.x * std::sin(a) + b.z * std::cos(a)));
    }
    push(t, pos, facing);
    // Off its round and standing: it may turn back to its round at any time.
    if (!onRound && leg >= legs.size() - 1 && corner + 1 >= legs.back().way.size()) push(t, pos, roundStop - pos);
  }
}

const EnemyAI* GuardWatch::Threat(const Vec3& point, float from, float to) const {
  for (const Moment& m : moments_) {
    if (m.time < from - 1e-4f || m.time > to + 1e-4f) continue;
    if (PlanDistance(m.body, point) < caution_.personalSpace) return m.guard;
    if (!GuardSight::InCone(m.cone, point)) continue;
    if (!physics_ || GuardSight::LineClear(*physics_, m.cone.eye, point, m.obstacles)) return m.guard;
  }
  return nullptr;
}

float GuardWatch::NearestGuard(const Vec3& point) const {
  float best = std::numeric_limits<float>::infinity();
  for (const Moment& m : moments_)
    if (m.time == 0) best = std::min(best, PlanDistance(m.body, point));
  return best;
}

}  // namespace lf
