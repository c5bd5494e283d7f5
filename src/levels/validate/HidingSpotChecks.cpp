// Hiding spots: the player gets in by aiming at the spot from in front, and
// out by aiming at it again from inside, standing or crouched.
#include "guards/HidableItem.h"
#include "levels/GameManager.h"
#include "levels/validate/LevelChecks.h"
#include "levels/validate/ValidatedScene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "player/CollectController.h"
#include "player/GameLayers.h"

namespace lf {

using namespace platform;

namespace {

// The eye above a hide point: the standing camera height, and lower for a
// crouching player, who stays crouched inside.
constexpr float kStandingEye = 0.65f, kCrouchingEye = 0.40f;
// The interaction ray's reach in a scene without a player to take it from.
constexpr float kUsualReach = 3.0f;

}  // namespace

void CheckHidingSpots(ValidatedScene& s) {
  float reach = kUsualReach;
  for (CollectController* ray : s.All<CollectController>()) {
    reach = ray->rayRange;
    // The player is elsewhere while these rays are cast.
    ray->gameObject().SetActive(false);
  }
  const unsigned solids = ~((1u << GameLayer::Player) | (1u << GameLayer::Interactable));
  GameManager* gm = s.level();
  for (GameObject* building : s.Buildings()) {
    s.Only(*building);
    auto spots = building->GetComponentsInChildren<HidableItem>(true);
    if (gm && spots.size() < 2)
      s.Report(s.Where(*building, "children"), "\"" + building->path() + "\" has too few hiding spots (" + std::to_string(spots.size()) + ")");
    auto aimed = [&](Vec3 eye, Vec3 direction) -> GameObject* {
      RaycastHit hit;
      if (!s.physics().Raycast(eye, direction, reach, &hit)) return nullptr;
      return &hit.collider->attachedObject();
    };
    for (HidableItem* spot : spots) {
      const std::string name = "hiding spot \"" + spot->gameObject().path() + "\"";
      GameObject* stand = spot->standPoint();
      GameObject* crouch = spot->crouchPoint();
      if (!stand) s.Report(s.Where(*spot, "hidePointStand"), name + " has no stand point");
      if (!crouch) s.Report(s.Where(*spot, "hidePointCrouch"), name + " has no crouch point");
      if (!stand || !crouch) continue;
      // Out: from each hide point, looking the way the spot turns the player.
      const Vec3 facing = stand->transform().forward();
      struct Eye {
        const char* field;
        const char* how;
        Vec3 at;
      };
      for (const Eye& e : {Eye{"hidePointStand", "standing", stand->transform().position() + Vec3(0, kStandingEye, 0)},
                           Eye{"hidePointCrouch", "crouching", crouch->transform().position() + Vec3(0, kCrouchingEye, 0)}}) {
        GameObject* first = aimed(e.at, facing);
        if (first != &spot->gameObject())
          s.Report(s.Where(*spot, e.field),
                   name + " cannot be left " + e.how + ": the interaction ray from the hide point " +
                       (first ? "hits \"" + first->path() + "\" first" : "reaches nothing within " + std::to_string(reach)));
      }
      // In: a player standing a step in front of it aims at it.
      Vec3 front = spot->transform().position() + facing * 1.0f;
      front.y = 1.08f;
      if (!s.physics().CapsulePenetrations(front, 0.4f, 2.0f, nullptr, solids).empty())
        s.Report(s.Where(spot->gameObject(), "position"), name + " has no room to stand in front of it");
      const Vec3 eye = front + Vec3(0, kStandingEye, 0);
      const Vec3 face = spot->transform().position() + Vec3(0, 1.2f, 0);
      if (aimed(eye, glm::normalize(face - eye)) != &spot->gameObject())
        s.Report(s.Where(spot->gameObject(), "position"), name + " cannot be aimed at from in front of it");
    }
  }
}

}  // namespace lf
