#include "player/FallRescue.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "player/GameLayers.h"

namespace lf {

using platform::Vec3;

LF_REGISTER_COMPONENT(FallRescue)

void FallRescue::Reflect(platform::Fields& f) {
  LF_FIELD(f, fallDepth);
  LF_FIELD(f, safePosition);
  LF_FIELD(f, lowestGround);
  LF_FIELD(f, rescues);
}

platform::CharacterController* FallRescue::capsule() const {
  return GetComponent<platform::CharacterController>();
}

namespace {
float FeetOf(const Vec3& position, const platform::CharacterController* cc) {
  return position.y - (cc ? cc->height / 2 : 1.0f);
}
}  // namespace

// Enabled again each time the level set-up places the player, so the place
// it is put at is the first safe one.
void FallRescue::OnEnable() {
  safePosition = transform().position();
  lowestGround = FeetOf(safePosition, capsule());
}

void FallRescue::FixedUpdate() {
  platform::CharacterController* cc = capsule();
  const Vec3 at = transform().position();
  if (cc && cc->isGrounded()) {
    lowestGround = std::min(lowestGround, FeetOf(at, cc));
    // Only a place with ground right under the centre is safe to come back
    // to; resting on the lip of an edge is not.
    auto* physics = gameObject().runtime().Get<platform::Physics>();
    const unsigned solids = ~((1u << GameLayer::Player) | (1u << GameLayer::Interactable));
    if (physics && physics->Raycast(at, Vec3(0, -1, 0), cc->height / 2 + cc->skinWidth + 0.1f, nullptr, solids, false))
      safePosition = at;
    return;
  }
  if (FeetOf(at, cc) > lowestGround - fallDepth) return;
  ++rescues;
  platform::Log::Warning("Player: fell out of the level at ({}, {}, {}); put back at ({}, {}, {})", at.x, at.y, at.z,
                         safePosition.x, safePosition.y, safePosition.z);
  transform().SetPosition(safePosition);
  if (auto* physics = gameObject().runtime().Get<platform::Physics>(); physics && cc) physics->Sync(*cc);
}

}  // namespace lf
