// The player: a body the guards recognise, a sound for every hit, and a
// camera that never looks through a wall.
#include <cmath>

#include "levels/GameManager.h"
#include "levels/validate/LevelChecks.h"
#include "levels/validate/ValidatedScene.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "player/HealthSystem.h"
#include "player/PlayerController.h"

namespace lf {

using namespace platform;

// Guards start a chase when a collider tagged "Player" walks into them.
void CheckPlayerBody(ValidatedScene& s) {
  if (GameManager* gm = s.level(); gm && !gm->playerController)
    s.Report(s.Where(*gm, "playerController"), "the level manager has no player (playerController is not set)");
  for (PlayerController* pc : s.All<PlayerController>()) {
    GameObject& body = pc->gameObject();
    if (!body.GetComponent<CharacterController>())
      s.Report(s.Where(body, "components"), "player \"" + body.path() + "\" has no CharacterController to move it");
    if (body.tag != "Player")
      s.Report(s.Where(body, "tag"), "the player's collider on \"" + body.path() + "\" is tagged \"" + body.tag +
                                         "\", not \"Player\": guards would not notice it");
  }
}

// Each hit plays the next clip of getHitSounds; with fewer clips than
// lives the first hits would have none.
void CheckHitSounds(ValidatedScene& s) {
  for (HealthSystem* health : s.All<HealthSystem>())
    if (int(health->getHitSounds.size()) < health->totalLives)
      s.Report(s.Where(*health, "getHitSounds"), "\"" + health->gameObject().path() + "\" has " + std::to_string(health->totalLives) +
                                                     " lives but " + std::to_string(health->getHitSounds.size()) + " hit sounds");
}

// The eye keeps the capsule's skin and radius between itself and any wall,
// floor or ceiling the capsule touches, standing or crouched; the corners of
// its near plane (at the widest screen the game supports, 21:9) must stay
// closer than that, or pressing against a wall or jumping into a ceiling
// would cut into the view.
void CheckNearPlane(ValidatedScene& s) {
  for (PlayerController* pc : s.All<PlayerController>()) {
    GameObject& player = pc->gameObject();
    auto* cc = player.GetComponent<CharacterController>();
    GameObject* eye = player.Find("Camera");
    Camera* camera = eye ? eye->GetComponent<Camera>() : nullptr;
    if (!cc || !camera) {
      s.Report(s.Where(player, "children"), "player \"" + player.path() + "\" needs a CharacterController and a child \"Camera\" with a Camera");
      continue;
    }
    const float halfHeight = std::tan(glm::radians(camera->fieldOfView / 2));
    const float halfWidth = halfHeight * 21.0f / 9.0f;
    const float corner = camera->nearClipPlane * std::sqrt(1 + halfHeight * halfHeight + halfWidth * halfWidth);
    const float eyeY = eye->transform().localPosition().y;
    for (float height : {cc->height, pc->crouchHeight}) {
      // Crouching lowers the eye by half the height given up.
      const float eyeHere = eyeY - 0.5f * (cc->height - height);
      const float above = height / 2 - eyeHere + cc->skinWidth;
      const float aside = cc->radius + cc->skinWidth;
      if (corner >= above || corner >= aside)
        s.Report(s.Where(*camera, "nearClipPlane"), "at capsule height " + std::to_string(height) + " the near plane's corners (" +
                                                        std::to_string(corner) + ") reach past the capsule (" +
                                                        std::to_string(std::min(above, aside)) + ")");
    }
  }
}

}  // namespace lf
