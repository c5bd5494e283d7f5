// Guards on the navigation mesh: their rounds and the alarm spots they are
// sent to can be walked, and the rounds leave the player a start and loot.
#include <algorithm>
#include <cmath>

#include "guards/CameraLookout.h"
#include "guards/EnemyAI.h"
#include "items/CashItem.h"
#include "levels/GameManager.h"
#include "levels/validate/LevelChecks.h"
#include "levels/validate/SceneWalk.h"
#include "levels/validate/ValidatedScene.h"
#include "platform/core/Format.h"
#include "platform/core/Layers.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Physics.h"
#include "player/GameLayers.h"

namespace lf {

using namespace platform;

namespace {

std::vector<Vec3> Stops(const EnemyAI& ai) {
  std::vector<Vec3> out;
  for (const auto& w : ai.waypoints)
    if (w) out.push_back(w->transform().position());
  return out;
}

std::string At(Vec3 p) { return Format("({}, {})", p.x, p.z); }

// Whether a guard at `from` walks to `to`: both on the mesh, and the way
// found ends there rather than at the nearest place it can get to.
bool Walkable(const Navigation& nav, Vec3 from, Vec3 to, Vec3 reach, std::string& why) {
  Vec3 onMesh;
  if (!nav.NearestPoint(to, &onMesh, reach)) {
    why = "off the walkable floor";
    return false;
  }
  std::vector<Vec3> corners;
  if (!nav.FindPath(from, to, corners) || corners.empty() || glm::distance(corners.back(), onMesh) >= 0.1f) {
    why = "not reached from " + At(from);
    return false;
  }
  return true;
}

// The legs of every round of the progression's guards, along the mesh.
std::vector<std::pair<Vec3, Vec3>> Legs(const Navigation& nav, const ModeProgression& p) {
  std::vector<std::pair<Vec3, Vec3>> legs;
  for (const auto& g : p.activeGuards) {
    const EnemyAI* ai = g ? g->GetComponent<EnemyAI>() : nullptr;
    if (!ai) continue;
    std::vector<Vec3> stops = Stops(*ai);
    if (stops.empty()) continue;
    Vec3 from = stops.back();
    for (const Vec3& stop : stops) {
      std::vector<Vec3> corners;
      if (nav.FindPath(from, stop, corners))
        for (size_t i = 0; i + 1 < corners.size(); ++i) legs.emplace_back(corners[i], corners[i + 1]);
      from = stop;
    }
  }
  return legs;
}

}  // namespace

void CheckGuardRounds(ValidatedScene& s) {
  // A level's guards walk their mode's building; elsewhere (a test scene)
  // the scene's one walkable surface.
  std::vector<GameObject*> buildings = s.Buildings();
  if (!s.level()) {
    auto surfaces = s.All<NavMeshSurface>();
    auto guards = s.All<EnemyAI>();
    if (guards.empty()) return;
    if (surfaces.empty()) {
      s.Report(s.Where(guards.front()->gameObject()), "the scene has guards but no NavMeshSurface for them to walk on");
      return;
    }
    buildings = {&surfaces.front()->gameObject()};
  }
  for (GameObject* building : buildings) {
    const bool whole = !s.level();
    auto guards = whole ? s.All<EnemyAI>() : building->GetComponentsInChildren<EnemyAI>(true);
    auto cameras = whole ? s.All<CameraLookout>() : building->GetComponentsInChildren<CameraLookout>(true);
    if (guards.empty()) continue;
    if (!s.Bake(*building)) continue;
    const Navigation& nav = s.navigation();
    for (EnemyAI* ai : guards) {
      if (!s.OnDuty(ai->gameObject())) continue;
      const std::string guard = "guard \"" + ai->gameObject().path() + "\"";
      Vec3 from = ai->transform().position();
      for (size_t i = 0; i < ai->waypoints.size(); ++i) {
        if (!ai->waypoints[i]) continue;
        const Vec3 stop = ai->waypoints[i]->transform().position();
        std::string why;
        if (!Walkable(nav, from, stop, {0.3f, 0.5f, 0.3f}, why)) {
          s.Report(s.Where(*ai, "waypoints/" + std::to_string(i)), guard + ": the waypoint at " + At(stop) + " is " + why);
          break;  // the rest of the round is walked from a place the guard never gets to
        }
        from = stop;
      }
    }
    for (CameraLookout* cam : cameras) {
      const Vec3 spot = cam->transform().position();
      const auto& listed = cam->guards();
      for (size_t i = 0; i < listed.size(); ++i) {
        const EnemyAI* ai = listed[i].get();
        if (!ai) continue;
        std::string why;
        if (!Walkable(nav, ai->transform().position(), spot, {0.5f, 1.0f, 0.5f}, why))
          s.Report(s.Where(*cam, "alertGuards/" + std::to_string(i)),
                   "the alarm spot of \"" + cam->gameObject().path() + "\" at " + At(spot) + " is " + why +
                       " for guard \"" + ai->gameObject().path() + "\"");
      }
    }
  }
}

// Walks each round along its path in half-unit steps, looking ahead along
// the way: a player who has just arrived at the start point is not in view.
void CheckGuardSight(ValidatedScene& s) {
  GameManager* gm = s.level();
  if (!gm) return;
  const unsigned obstacles = (1u << Layer::Default) | (1u << GameLayer::Environment);
  for (ModeData& mode : gm->modes) {
    if (!mode.environment || !s.Bake(*mode.environment)) continue;
    const Navigation& nav = s.navigation();
    for (size_t pi = 0; pi < mode.progressions.size(); ++pi) {
      const ModeProgression& p = mode.progressions[pi];
      if (!p.playerStartPoint) continue;
      const Vec3 player = p.playerStartPoint->transform().position();
      const std::string where = mode.modeName + " " + p.progressionName + ": ";
      for (const auto& g : p.activeGuards) {
        const EnemyAI* ai = g ? g->GetComponent<EnemyAI>() : nullptr;
        if (!ai || !ai->eyes()) continue;  // reported by the guards' own checks
        const float eyeHeight = ai->eyes()->transform().position().y - g->transform().position().y;
        auto sees = [&](Vec3 feet, Vec3 facing) {
          facing.y = 0;
          if (glm::length(facing) < 1e-3f) return false;
          const Vec3 eye = feet + Vec3(0, eyeHeight, 0);
          const Vec3 to = player - eye;
          const float d = glm::length(to);
          if (d > ai->viewDistance()) return false;
          const float angle = glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(facing), to / d), -1.0f, 1.0f)));
          if (angle >= ai->viewAngle() * 0.5f) return false;
          return !s.physics().Raycast(eye, to / d, d, nullptr, obstacles);
        };
        std::vector<Vec3> stops = Stops(*ai);
        if (stops.empty()) continue;
        const std::string guard = "\"" + g->path() + "\"";
        if (sees(g->transform().position(), g->transform().forward()))
          s.Report(s.Where(*ai, "waypoints"), where + guard + " sees the start point at once");
        // Each leg of the round as the agent walks it, from the previous stop.
        std::vector<std::vector<Vec3>> legs;
        Vec3 from = stops.back();
        for (const Vec3& stop : stops) {
          std::vector<Vec3> corners;
          if (!nav.FindPath(from, stop, corners)) break;  // the round checks say why
          legs.push_back(std::move(corners));
          from = stop;
        }
        bool reported = false;
        auto report = [&](Vec3 at) {
          s.Report(s.Where(*ai, "waypoints"), where + guard + " sees the start point from " + At(at));
          reported = true;
        };
        for (size_t leg = 0; leg < legs.size() && !reported; ++leg) {
          const std::vector<Vec3>& corners = legs[leg];
          // The turn at the stop this leg leaves from: the agent swings the
          // shorter way from the heading it came in on to the one it leaves
          // on (either way when the two are opposite).
          const std::vector<Vec3>& before = legs[(leg + legs.size() - 1) % legs.size()];
          if (legs.size() == stops.size() && before.size() >= 2 && corners.size() >= 2) {
            const Vec3 in = before[before.size() - 1] - before[before.size() - 2];
            const Vec3 out = corners[1] - corners[0];
            const float a0 = std::atan2(in.x, in.z), a1 = std::atan2(out.x, out.z);
            float turn = std::remainder(a1 - a0, 2.0f * float(M_PI));
            const bool eitherWay = std::abs(std::abs(turn) - float(M_PI)) < glm::radians(10.0f);
            for (int side = 0; side < (eitherWay ? 2 : 1) && !reported; ++side) {
              const float sweep = side == 0 ? turn : turn - std::copysign(2.0f * float(M_PI), turn);
              for (float k = 0; k <= 1.0f && !reported; k += 1.0f / 36) {
                const float a = a0 + sweep * k;
                if (sees(corners[0], Vec3(std::sin(a), 0, std::cos(a)))) report(corners[0]);
              }
            }
          }
          for (size_t i = 0; i + 1 < corners.size() && !reported; ++i) {
            const Vec3 a = corners[i], b = corners[i + 1];
            const float len = glm::distance(a, b);
            for (float t = 0; t <= len && !reported; t += 0.5f) {
              const Vec3 at = a + (b - a) * (len > 0 ? t / len : 0.0f);
              if (sees(at, b - a)) report(at);
            }
          }
        }
      }
    }
  }
}

// Two guards on duty together whose stops lie closer than their two bodies
// and their two stopping distances cannot both stand at them: each comes to
// rest short of its own and they keep giving way to one another.
void CheckGuardStops(ValidatedScene& s) {
  GameManager* gm = s.level();
  if (!gm) return;
  for (ModeData& mode : gm->modes)
    for (const ModeProgression& p : mode.progressions) {
      std::vector<const EnemyAI*> guards;
      std::vector<const NavMeshAgent*> agents;
      for (const auto& g : p.activeGuards) {
        const EnemyAI* ai = g ? g->GetComponent<EnemyAI>() : nullptr;
        const NavMeshAgent* agent = g ? g->GetComponent<NavMeshAgent>() : nullptr;
        if (!ai || !agent) continue;  // reported by the guards' own checks
        guards.push_back(ai);
        agents.push_back(agent);
      }
      for (size_t i = 0; i < guards.size(); ++i)
        for (size_t j = i + 1; j < guards.size(); ++j) {
          const NavMeshAgent& a = *agents[i];
          const NavMeshAgent& b = *agents[j];
          const float need = a.radius + b.radius + a.stoppingDistance + b.stoppingDistance;
          const std::vector<Vec3> mine = Stops(*guards[i]), theirs = Stops(*guards[j]);
          for (size_t k = 0; k < theirs.size(); ++k)
            for (const Vec3& other : mine) {
              const float d = glm::length(glm::vec2(theirs[k].x - other.x, theirs[k].z - other.z));
              if (d >= need) continue;
              s.Report(s.Where(*guards[j], "waypoints/" + std::to_string(k)),
                       mode.modeName + " " + p.progressionName + ": \"" + guards[j]->gameObject().path() +
                           "\" stops at " + At(theirs[k]) + ", " + Format("{}", d) + " from \"" +
                           guards[i]->gameObject().path() + "\"'s stop at " + At(other) +
                           "; two guards need " + Format("{}", need) + " to stand at both");
            }
        }
    }
}

// A patient player takes loot while the guard is elsewhere on its round;
// loot within reach of a guard's shoulder as it walks by can only be had
// under its nose. Enough loot must lie off the rounds for the target.
void CheckLootOffRounds(ValidatedScene& s) {
  GameManager* gm = s.level();
  if (!gm) return;
  constexpr float kClear = 1.0f;
  for (size_t m = 0; m < gm->modes.size(); ++m) {
    ModeData& mode = gm->modes[m];
    if (!mode.environment || !s.Bake(*mode.environment)) continue;
    const auto items = mode.environment->GetComponentsInChildren<CashItem>(true);
    for (size_t pi = 0; pi < mode.progressions.size(); ++pi) {
      const ModeProgression& p = mode.progressions[pi];
      const auto legs = Legs(s.navigation(), p);
      auto offRounds = [&](Vec3 at) {
        const glm::vec2 q(at.x, at.z);
        for (const auto& [a, b] : legs) {
          const glm::vec2 u(a.x, a.z), v(b.x, b.z);
          const float len2 = glm::dot(v - u, v - u);
          const float t = len2 > 0 ? std::clamp(glm::dot(q - u, v - u) / len2, 0.0f, 1.0f) : 0.0f;
          if (glm::distance(q, u + t * (v - u)) < kClear) return false;
        }
        return true;
      };
      int off = 0;
      std::string onRounds;
      for (CashItem* item : items)
        if (!item->isGoldenItem) {
          if (offRounds(item->transform().position())) off += item->minValue;
          else onRounds += " " + item->gameObject().path();
        }
      if (off < p.targetCash)
        s.Report(s.Where(*gm, ProgressionPath(m, pi) + "/targetCash"),
                 mode.modeName + " " + p.progressionName + ": the loot off the guards' rounds is worth only " +
                     std::to_string(off) + " of the target " + std::to_string(p.targetCash) + "; on them:" + onRounds);
    }
  }
}

}  // namespace lf
