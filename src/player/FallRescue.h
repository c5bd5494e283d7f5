#pragma once
// The last line of defence against holes in level geometry: a player who
// drops well below the lowest ground it ever stood on is put back where it
// last stood on the ground (at first, where it was placed), and the log
// says where it fell so the hole can be found and closed.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace lf::platform {
class CharacterController;
}

namespace lf {

class FallRescue : public platform::Behaviour {
  LF_COMPONENT(FallRescue)
 public:
  // How far below the lowest ground stood on counts as out of the world.
  float fallDepth = 5;
  // Written here: the last place the capsule rested on the ground, the
  // lowest such height, and how many times the player had to be put back.
  platform::Vec3 safePosition{0, 0, 0};
  float lowestGround = 0;
  int rescues = 0;

  void Reflect(platform::Fields& f) override;

 protected:
  void OnEnable() override;
  void FixedUpdate() override;

 private:
  platform::CharacterController* capsule() const;
};

}  // namespace lf
