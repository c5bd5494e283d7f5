// Security cameras: whom they call and what they watch.
#include <cmath>
#include <set>

#include "guards/CameraLed.h"
#include "guards/CameraLookout.h"
#include "guards/EnemyAI.h"
#include "guards/SecurityManager.h"
#include "levels/GameManager.h"
#include "levels/validate/LevelChecks.h"
#include "levels/validate/SceneWalk.h"
#include "levels/validate/ValidatedScene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

namespace lf {

using namespace platform;

// A camera switches its guards through their state machines, which only
// guards that have started have: every guard a camera calls must be on duty
// wherever the camera is, and every guard on duty answers its cameras.
void CheckCameraGuards(ValidatedScene& s) {
  // Alarm wiring is checked for the whole scene first: one missing SecurityManager is reported
  // once, against the first lookout, however many cameras there are.
  const auto lookouts = s.All<CameraLookout>();
  if (!lookouts.empty() && s.All<SecurityManager>().empty())
    s.Report(s.Where(*lookouts.front()), "the scene has cameras (\"" + lookouts.front()->gameObject().path() +
                                             "\" first) but no SecurityManager to raise their alarm");
  // Empty guard entries are reported here, once per camera. The per-level loop below meets the
  // same lists again for each progression that uses the camera, and skips the nulls there without
  // a second report.
  for (CameraLookout* lookout : lookouts)
    for (size_t i = 0; i < lookout->guards().size(); ++i)
      if (!lookout->guards()[i])
        s.Report(s.Where(*lookout, "alertGuards/" + std::to_string(i)), "camera \"" + lookout->gameObject().path() + "\": guard entry " + std::to_string(i) + " is empty");
  GameManager* gm = s.level();
  // A scene without a level manager has no duty lists to compare against, so the two checks above
  // are all that applies to it.
  if (!gm) return;
  for (size_t m = 0; m < gm->modes.size(); ++m)
    for (size_t pi = 0; pi < gm->modes[m].progressions.size(); ++pi) {
      const ModeProgression& p = gm->modes[m].progressions[pi];
      const std::string where = gm->modes[m].modeName + " " + p.progressionName;
      // Null entries and listed objects without an EnemyAI are left out of this set;
      // CheckGuardBodies reports both.
      std::set<const EnemyAI*> onDuty;
      for (const auto& g : p.activeGuards)
        if (g)
          if (const EnemyAI* ai = g->GetComponent<EnemyAI>()) onDuty.insert(ai);
      for (size_t c = 0; c < p.activeSecurityCams.size(); ++c) {
        const auto& cam = p.activeSecurityCams[c];
        // Faults of the list itself are placed at the list entry in the level manager, while
        // faults in whom a camera calls are placed at the camera's own lookout.
        const std::string listed = ProgressionPath(m, pi) + "/activeSecurityCams/" + std::to_string(c);
        if (!cam) {
          s.Report(s.Where(*gm, listed), where + ": a listed camera is missing");
          continue;
        }
        CameraLookout* lookout = cam->GetComponentInChildren<CameraLookout>(true);
        if (!lookout) {
          s.Report(s.Where(*gm, listed), where + ": camera \"" + cam->path() + "\" has no CameraLookout");
          continue;
        }
        // The two sets are compared in both directions. With guards A and B on duty and a camera
        // that calls B and C, C is reported at its own entry in alertGuards as not on duty, and A
        // is reported against the whole list, since there is no entry to point at.
        std::set<const EnemyAI*> called;
        for (size_t i = 0; i < lookout->guards().size(); ++i) {
          const EnemyAI* ai = lookout->guards()[i].get();
          if (!ai) continue;
          called.insert(ai);
          if (!onDuty.count(ai))
            s.Report(s.Where(*lookout, "alertGuards/" + std::to_string(i)),
                     where + ": camera \"" + cam->path() + "\" calls guard \"" + ai->gameObject().path() +
                         "\", which is not on duty there");
        }
        for (const EnemyAI* ai : onDuty)
          if (!called.count(ai))
            s.Report(s.Where(*lookout, "alertGuards"), where + ": camera \"" + cam->path() + "\" does not call guard \"" +
                                                           ai->gameObject().path() + "\", who is on duty there");
      }
    }
}

// Each progression's cameras watch a stretch of floor inside the building
// that the start point is not on, and show their lamp for their own lookout.
void CheckCameraWatch(ValidatedScene& s) {
  GameManager* gm = s.level();
  if (!gm) return;
  for (ModeData& mode : gm->modes) {
    // The mode is selected before its cameras are looked at, because the floor ray further down
    // queries the physics world.
    s.Only(mode);
    for (const ModeProgression& p : mode.progressions) {
      const std::string where = mode.modeName + " " + p.progressionName + ": ";
      for (const auto& cam : p.activeSecurityCams) {
        if (!cam) continue;  // the camera-guards check reports it
        CameraLookout* lookout = cam->GetComponentInChildren<CameraLookout>(true);
        // Skipped quietly because CheckCameraGuards already reports a listed camera that has no
        // lookout.
        if (!lookout) continue;
        const std::string name = "\"" + cam->path() + "\"";
        auto* volume = lookout->GetComponent<BoxCollider>();
        if (!volume || !volume->isTrigger) {
          s.Report(s.Where(*lookout), where + name + " watches no volume (a trigger BoxCollider beside its CameraLookout)");
          continue;
        }
        if (p.playerStartPoint) {
          const Vec3 start = p.playerStartPoint->transform().position();
          // The start point is brought into the lookout's own space and measured from the volume's
          // centre, so a turned camera needs no special case and each axis is compared with a half
          // extent.
          const Vec3 local = lookout->transform().InverseTransformPoint(start) - volume->center;
          // Widening the box by the radius catches a player whose centre is outside but whose body
          // reaches in. A volume 4 wide gives 2 + 0.4 = 2.4 on that axis: a start 2.3 from the
          // centre counts as watched if the other two axes are inside as well, one at 2.5 does
          // not.
          const Vec3 half = volume->size * 0.5f + Vec3(0.4f);  // the player's radius
          if (std::abs(local.x) < half.x && std::abs(local.y) < half.y && std::abs(local.z) < half.z)
            s.Report(s.Where(*volume, "size"), where + name + " watches the start point");
        }
        // The ray starts 0.5 above the lookout and runs 1.0 down, so the floor has to lie within
        // half a unit above or below the lookout's position.
        if (!s.physics().Raycast(lookout->transform().position() + Vec3(0, 0.5f, 0), Vec3(0, -1, 0), 1.0f))
          s.Report(s.Where(lookout->gameObject(), "position"), where + name + " watches no floor");
        // The lamp is searched from the camera's root rather than from the lookout, so it may sit
        // on a different child. When both of its references are wrong, the finding points at
        // "led".
        CameraLed* lamp = cam->GetComponentInChildren<CameraLed>(true);
        if (!lamp) s.Report(s.Where(*cam, "components"), where + name + " shows no camera (no CameraLed)");
        else if (lamp->lookout.get() != lookout || !lamp->led)
          s.Report(s.Where(*lamp, lamp->led ? "lookout" : "led"), where + name + "'s lamp is not wired to its own lookout and lamp");
      }
    }
  }
}

}  // namespace lf
