/*
 * Draws the navigation mesh once per frame, then one set of shapes for each active guard. It reads
 * what the guards already hold and runs no sight test of its own, so the sight ray shown is the
 * one the guard really cast.
 */
#include "guards/GuardSensesView.h"

#include "guards/EnemyAI.h"
#include "guards/GuardDebugDraw.h"
#include "guards/StateManager.h"
#include "platform/core/Runtime.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/Navigation.h"
#include "platform/render/RenderSystem.h"

namespace lf {

using namespace platform;

namespace {

// How long a sight ray stays on screen after its test.
constexpr double kSightRaySeconds = 0.3;
const Color kMesh{0.2f, 0.8f, 0.9f, 0.6f};
const Color kPath{1, 1, 1, 1};

// States are told apart by address, so `s` must belong to the same manager `m`. Any other state,
// or null, comes out grey.
Color StateColour(const BaseState* s, const StateManager& m) {
  if (s == &m.chaseState) return {1, 165.0f / 255.0f, 0, 1};
  if (s == &m.attackState) return {1, 0.2f, 0.2f, 1};
  if (s == &m.camAlarmState) return {1, 0.4f, 1, 1};
  if (s == &m.patrolState) return {0.6f, 1, 0.6f, 1};
  return {0.85f, 0.85f, 0.85f, 1};
}

}  // namespace

void GuardSensesView::AfterUpdate(Runtime& rt, float) {
  if (!enabled) return;
  RenderSystem* rs = rt.Get<RenderSystem>();
  if (!rs) return;
  if (Navigation* nav = rt.Get<Navigation>()) {
    std::vector<std::pair<Vec3, Vec3>> edges;
    nav->MeshEdges(edges);
    // Lifts the lines slightly so that they do not coincide with the mesh surface.
    const Vec3 lift(0, 0.03f, 0);
    for (const auto& [a, b] : edges) rs->DrawLine(a + lift, b + lift, kMesh);
  }
  for (EnemyAI* ai : rt.FindAll<EnemyAI>())
    if (ai->gameObject().activeInHierarchy()) DrawGuard(*ai, rt);
}

void GuardSensesView::DrawGuard(EnemyAI& ai, Runtime& rt) {
  // Dereferenced unchecked: AfterUpdate calls this only once it has found the render system.
  RenderSystem& rs = *rt.Get<RenderSystem>();
  const Vec3 at = ai.transform().position();
  GuardDebugDraw::WireSphere(rs, at, ai.loseSightDistance, Color(0.2f, 0.4f, 1, 1));
  GuardDebugDraw::WireSphere(rs, at, ai.attackDistance, Color(1, 0, 0, 1));
  if (GameObject* eyes = ai.eyes()) {
    const Transform& e = eyes->transform();
    GuardDebugDraw::ConeEdges(rs, e.position(), e.forward(), ai.viewAngle(), ai.viewDistance(), Color(1, 1, 0, 1),
                              true);
    rs.DrawRay(e.position(), e.forward() * ai.doorRange(), Color(1, 0, 1, 1));
  }
  const EnemyAI::SightTest& sight = ai.lastSightTest();
  // `made` keeps out a guard that has never got as far as a ray. A test at 10.0 seconds shows
  // until 10.3.
  if (sight.made && rt.time().time - sight.time <= kSightRaySeconds)
    rs.DrawLine(sight.from, sight.to, sight.seen ? Color(0, 1, 0, 1) : Color(1, 0, 0, 1));

  // The way ahead: the corners it steers by, then on to its destination.
  if (ai.agent && ai.agent->hasPath()) {
    std::vector<Vec3> corners;
    if (Navigation* nav = rt.Get<Navigation>()) nav->SteeringCorners(*ai.agent, corners);
    // The line starts at the guard and moves on corner by corner; with no corners it runs straight
    // to the destination.
    Vec3 from = at;
    for (const Vec3& c : corners) {
      rs.DrawLine(from + Vec3(0, 0.1f, 0), c + Vec3(0, 0.1f, 0), kPath);
      from = c;
    }
    rs.DrawLine(from + Vec3(0, 0.1f, 0), ai.agent->destination() + Vec3(0, 0.1f, 0), kPath);
  }
  // The label needs both a state machine and a current state.
  if (StateManager* m = ai.stateManager.get())
    if (BaseState* s = m->current()) rs.DrawLabel(at + Vec3(0, 2.25f, 0), s->name(), StateColour(s, *m));
}

}  // namespace lf
