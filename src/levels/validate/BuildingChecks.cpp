// The buildings themselves: room at the start, clear doorways, and no way
// out into the void.
#include <cmath>
#include <vector>

#include "levels/GameManager.h"
#include "levels/validate/LevelChecks.h"
#include "levels/validate/ReachableFloor.h"
#include "levels/validate/SceneWalk.h"
#include "levels/validate/ValidatedScene.h"
#include "platform/core/Format.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshData.h"
#include "platform/render/MeshRenderer.h"
#include "player/PlayerController.h"

namespace lf {

using namespace platform;

namespace {

// The world box around an object's mesh as its transform places it: a
// model's shape by its vertices, a built-in mesh (and a collider-only box)
// by the unit cube every built-in mesh fits.
struct Box3 {
  Vec3 min{1e9f}, max{-1e9f};
  bool Overlaps(const Box3& o) const {
    return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y && min.z < o.max.z &&
           o.min.z < max.z;
  }
};

Box3 MeshBounds(const GameObject& o) {
  Vec3 lo(-0.5f), hi(0.5f);
  const auto* mesh = o.GetComponent<MeshRenderer>();
  if (mesh && mesh->mesh && mesh->mesh->data && !mesh->mesh->data->vertices.empty()) {
    lo = hi = mesh->mesh->data->vertices[0].position;
    for (const MeshVertex& v : mesh->mesh->data->vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
  }
  Box3 b;
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 local((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
    const Vec3 w = o.transform().TransformPoint(local);
    b.min = glm::min(b.min, w);
    b.max = glm::max(b.max, w);
  }
  return b;
}



}  // namespace

// A start point is where the player's capsule centre goes: nothing solid
// there, and a floor under it.
void CheckStartPoints(ValidatedScene& s) {
  GameManager* gm = s.level();
  if (!gm) return;
  for (size_t m = 0; m < gm->modes.size(); ++m) {
    ModeData& mode = gm->modes[m];
    s.Only(mode);
    for (size_t pi = 0; pi < mode.progressions.size(); ++pi) {
      const ModeProgression& p = mode.progressions[pi];
      const std::string where = mode.modeName + " " + p.progressionName;
      if (!p.playerStartPoint) {
        s.Report(s.Where(*gm, ProgressionPath(m, pi) + "/playerStartPoint"), where + " has no start point");
        continue;
      }
      const Vec3 feet = p.playerStartPoint->transform().position() - Vec3(0, 1.0f, 0);
      for (float h : {0.5f, 1.0f, 1.6f})
        for (Collider* c : s.physics().OverlapSphere(feet + Vec3(0, h, 0), 0.42f, PlayerSolids()))
          s.Report(s.Where(*p.playerStartPoint, "position"), where + ": the start point overlaps \"" + c->gameObject().path() + "\"");
      if (!s.physics().Raycast(feet + Vec3(0, 0.5f, 0), Vec3(0, -1, 0), 1.0f))
        s.Report(s.Where(*p.playerStartPoint, "position"), where + ": no floor under the start point");
    }
  }
}

// Every doorway (where a wall has a lintel) stays clear from the floor up to
// the lintel, for half a metre on both sides of the wall: no picture, plant,
// shelf or other furniture, solid or not, hangs or stands in the way. Doors
// belong there.
void CheckDecorations(ValidatedScene& s) {
  GameManager* gm = s.level();
  if (!gm) return;
  for (ModeData& mode : gm->modes) {
    if (!mode.environment) continue;
    std::vector<GameObject*> all;
    Descendants(*mode.environment, all);
    std::vector<std::pair<GameObject*, Box3>> doorways;
    for (GameObject* o : all) {
      if (o->name().find("_lintel") == std::string::npos) continue;
      Box3 lintel = MeshBounds(*o), way = lintel;
      const bool alongX = lintel.max.x - lintel.min.x > lintel.max.z - lintel.min.z;
      (alongX ? way.min.z : way.min.x) -= 0.5f;
      (alongX ? way.max.z : way.max.x) += 0.5f;
      (alongX ? way.min.x : way.min.z) += 0.05f;
      (alongX ? way.max.x : way.max.z) -= 0.05f;
      way.min.y = 0.05f;  // rugs lie flat on the floor
      way.max.y = lintel.min.y;
      doorways.emplace_back(o, way);
    }
    if (doorways.size() <= 4)
      s.Report(s.Where(*mode.environment, "children"), mode.modeName + " has only " + std::to_string(doorways.size()) + " doorways (walls with a \"_lintel\")");
    for (const char* group : {"Shell", "Furniture"}) {
      GameObject* root = mode.environment->Find(group);
      if (!root) {
        s.Report(s.Where(*mode.environment, "children"), mode.modeName + " has no \"" + group + "\" group");
        continue;
      }
      std::vector<GameObject*> decorations;
      Descendants(*root, decorations);
      for (GameObject* o : decorations) {
        // The building's own walls, floors and lintels make the doorways.
        if (o->name().rfind("Wall", 0) == 0 || o->name().rfind("Outer", 0) == 0 ||
            o->name().rfind("Floor_", 0) == 0 || o->name() == "Ceiling")
          continue;
        if ((!o->GetComponent<MeshRenderer>() && !o->GetComponent<BoxCollider>()) || InsideADoor(*o)) continue;
        const Box3 b = MeshBounds(*o);
        for (const auto& [lintel, way] : doorways)
          if (b.Overlaps(way))
            s.Report(s.Where(*o, "position"), mode.modeName + ": \"" + o->path() + "\" stands in the doorway under \"" + lintel->path() + "\"");
      }
    }
  }
}

// From every reachable place (every other cell of the floor grid), a sprint
// jump in each of eight directions, carried on for a while after landing,
// leaves the player inside the building, under its ceiling and over its floor.
void CheckSprintJumps(ValidatedScene& s) {
  GameManager* gm = s.level();
  if (!gm) return;
  PlayerController* pc = gm->playerController.get();
  CharacterController* cc = pc ? pc->GetComponent<CharacterController>() : nullptr;
  if (!pc || !cc) {
    s.Report(s.Where(*gm, "playerController"), "the level has no player with a CharacterController");
    return;
  }
  GameObject& player = pc->gameObject();
  s.runtime().time().deltaTime = 0.02f;
  constexpr int kAfterLanding = 8, kMostSteps = 60;
  constexpr float kCell = 0.25f;
  for (ModeData& mode : gm->modes) {
    if (!mode.environment || mode.progressions.empty() || !mode.progressions.front().playerStartPoint) continue;
    GameObject* roof = mode.environment->Find("Shell/Ceiling");
    if (!roof) {
      s.Report(s.Where(*mode.environment, "children"), mode.modeName + " has no \"Shell/Ceiling\" to tell its inside by");
      continue;
    }
    s.Only(mode);
    const Vec3 mid = roof->transform().position(), size = roof->transform().localScale();
    const float ceilingUnderside = mid.y - size.y / 2;
    auto inside = [&](Vec3 p) {
      return std::abs(p.x - mid.x) < size.x / 2 && std::abs(p.z - mid.z) < size.z / 2 && p.y > 0 &&
             p.y + cc->height / 2 < ceilingUnderside;
    };
    int jumps = 0, escapes = 0;
    std::string first;
    for (const Vec3& from : ReachableFloor(s.physics(), mode.progressions.front().playerStartPoint->transform().position())) {
      if (std::lround(from.x / kCell) % 2 != 0 || std::lround(from.z / kCell) % 2 != 0) continue;
      for (int d = 0; d < 8; ++d) {
        const float yaw = glm::radians(45.0f * float(d));
        const Vec3 dir(std::sin(yaw), 0, -std::cos(yaw));
        player.transform().SetPosition(from);
        s.physics().Sync(*cc);
        cc->Move(PlayerController::StepMotion(dir, pc->sprintSpeed, true, true, 0.02f));
        int grounded = 0;
        for (int step = 0; step < kMostSteps && grounded < kAfterLanding; ++step) {
          const bool onGround = cc->isGrounded();
          cc->Move(PlayerController::StepMotion(dir, pc->sprintSpeed, false, onGround, 0.02f));
          grounded += onGround ? 1 : 0;
        }
        ++jumps;
        const Vec3 end = player.transform().position();
        if (!inside(end) && escapes++ == 0)
          first = Format("{}: a sprint jump from ({}, {}) heading {} degrees ends outside the building at ({}, {}, {})",
                         mode.modeName, from.x, from.z, 45 * d, end.x, end.y, end.z);
      }
    }
    // One hole shows from many places: the first jump through it, and how many more.
    if (escapes)
      s.Report(s.Where(*mode.environment, "children"),
               first + (escapes > 1 ? Format(" (and {} more of {} jumps)", escapes - 1, jumps) : std::string()));
    if (jumps <= 800)
      s.Report(s.Where(*mode.environment, "children"), mode.modeName + ": only " + std::to_string(jumps) +
                                                           " jumps were tried; the start point is nearly boxed in");
  }
}

}  // namespace lf
