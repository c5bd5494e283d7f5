// Doors: poses a swing can end on, a pose that agrees with the door's open
// flag, and a doorway the door shuts and clears.
#include <cmath>
#include <vector>

#include "items/DoorItem.h"
#include "levels/validate/LevelChecks.h"
#include "levels/validate/SceneWalk.h"
#include "levels/validate/ValidatedScene.h"
#include "platform/core/Format.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace lf {

using namespace platform;

namespace {

std::string Triple(Vec3 v) { return Format("({}, {}, {})", v.x, v.y, v.z); }

float DegreesBetween(const Quat& a, const Quat& b) {
  const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
  return glm::degrees(2.0f * std::acos(d));
}

}  // namespace

// A swing ends when the reached angles equal the target's exactly, so a
// pose in another form than the one angles are reported in would swing
// forever (the door takes the reported form and says so at start).
void CheckDoorPoses(ValidatedScene& s) {
  for (DoorItem* door : s.All<DoorItem>()) {
    const std::string name = "door \"" + door->gameObject().path() + "\"";
    if (!door->useSlide) {
      struct Pose {
        const char* field;
        Vec3 angles;
      };
      for (const Pose& p : {Pose{"openRotationFront", door->openRotationFront}, Pose{"openRotationBack", door->openRotationBack},
                            Pose{"closeRotation", door->closeRotation}}) {
        const Vec3 reported = EulerFromQuat(QuatFromEuler(p.angles));
        if (reported != p.angles)
          s.Report(s.Where(*door, p.field), name + ": " + Triple(p.angles) +
                                                " is not in the 0..360 form local angles are reported in; write " + Triple(reported));
      }
    }
    // The pose the door stands in is the one its flag says.
    const Transform& t = door->transform();
    bool agrees;
    std::string pose;
    if (door->useSlide) {
      const Vec3 want = door->isOpened ? door->openEndPosition : door->closeEndPosition;
      agrees = glm::distance(t.localPosition(), want) < 1e-3f;
      pose = "at " + Triple(t.localPosition()) + ", not at its " + (door->isOpened ? "open" : "closed") + " place " + Triple(want);
    } else if (door->isOpened) {
      agrees = DegreesBetween(t.localRotation(), QuatFromEuler(door->openRotationFront)) < 0.1f ||
               DegreesBetween(t.localRotation(), QuatFromEuler(door->openRotationBack)) < 0.1f;
      pose = "turned to " + Triple(t.localEulerAngles()) + ", neither of its open poses";
    } else {
      agrees = DegreesBetween(t.localRotation(), QuatFromEuler(door->closeRotation)) < 0.1f;
      pose = "turned to " + Triple(t.localEulerAngles()) + ", not its closed pose " + Triple(door->closeRotation);
    }
    if (!agrees)
      s.Report(s.Where(*door, "isOpened"), name + " is " + (door->isOpened ? "open" : "closed") + " (isOpened " +
                                               (door->isOpened ? "true" : "false") + ") but stands " + pose);
  }
}

// A ray across the doorway at waist height through the door's middle: a
// closed door stops it; open to either side, the door is out of the way.
// And whatever looks like a door stops the player: it or a part of it has
// a solid collider.
void CheckDoorways(ValidatedScene& s) {
  for (GameObject* building : s.Buildings()) {
    s.Only(*building);
    Physics& physics = s.physics();
    auto doors = building->GetComponentsInChildren<DoorItem>(true);
    if (s.level() && doors.size() < 3)
      s.Report(s.Where(*building, "children"), "\"" + building->path() + "\" has too few doors (" + std::to_string(doors.size()) + ")");
    for (DoorItem* door : doors) {
      const std::string name = "door \"" + door->gameObject().path() + "\"";
      Transform& t = door->transform();
      Collider* collider = door->GetComponent<Collider>();
      if (!collider) {
        s.Report(s.Where(door->gameObject(), "components"), name + " has no collider for the interaction ray and the guards to find");
        continue;
      }
      if (door->isOpened) {
        s.Report(s.Where(*door, "isOpened"), name + " starts open");
        continue;
      }
      auto first = [&](Vec3 from, Vec3 dir, float length) -> GameObject* {
        RaycastHit hit;
        return physics.Raycast(from, dir, length, &hit) ? &hit.collider->attachedObject() : nullptr;
      };
      const Vec3 middle = t.TransformPoint(collider->shape().center) * Vec3(1, 0, 1) + Vec3(0, 1.0f, 0);
      const Vec3 through = door->useSlide ? t.forward() : t.right();
      const Vec3 from = middle - through * 1.0f;
      if (first(from, through, 3.0f) != &door->gameObject()) s.Report(s.Where(*door, "closeRotation"), name + " does not shut its doorway");
      const Vec3 closedPosition = t.localPosition();
      const Quat closedRotation = t.localRotation();
      std::vector<std::pair<const char*, Vec3>> opens;
      if (door->useSlide) opens.push_back({"openEndPosition", door->openEndPosition});
      else opens = {{"openRotationFront", door->openRotationFront}, {"openRotationBack", door->openRotationBack}};
      for (const auto& [field, pose] : opens) {
        if (door->useSlide) t.SetLocalPosition(pose);
        else t.SetLocalEulerAngles(pose);
        physics.SyncTransforms();
        if (GameObject* blocker = first(from, through, 2.0f))
          s.Report(s.Where(*door, field), name + " open (" + field + "): the way is blocked by \"" + blocker->path() + "\"");
      }
      t.SetLocalPosition(closedPosition);
      t.SetLocalRotation(closedRotation);
      physics.SyncTransforms();
    }
    // Front doors, the vault's, and every door that opens: solid.
    std::vector<GameObject*> all;
    Descendants(*building, all);
    int named = 0;
    for (GameObject* o : all) {
      if (!NamedLikeADoor(*o) || (o->parent() && InsideADoor(*o->parent()))) continue;
      ++named;
      bool solid = false;
      for (Collider* c : o->GetComponentsInChildren<Collider>(true)) solid = solid || !c->isTrigger;
      if (!solid) s.Report(s.Where(*o, "components"), "\"" + o->path() + "\" looks like a door but has no solid collider");
    }
    if (s.level() && named < 1) s.Report(s.Where(*building, "children"), "\"" + building->path() + "\" has no door");
  }
}

}  // namespace lf
