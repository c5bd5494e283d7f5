/*
 * Eases an item toward the camera by a share of the remaining gap, so it slows as it nears and a
 * moving camera is followed.
 */
#include "items/FlightToPlayer.h"

#include "levels/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "player/CollectController.h"

namespace lf {

namespace {
constexpr float kFlightRate = 20;
constexpr float kArrivalDistance = 0.2f;
}  // namespace

bool FlyToPlayer(platform::Component& item, float& distance) {
  GameManager* gm = GameManager::ins.get();
  CollectController* collector = gm ? gm->cashCollector.get() : nullptr;
  platform::GameObject* camera = collector ? collector->fpsCamera.get() : nullptr;
  if (!camera) return false;
  platform::Transform& t = item.transform();
  const platform::Vec3 target = camera->transform().position();
  // A frame of 0.02 seconds covers 0.4 of the gap; from 0.05 up the clamp gives 1 and the item
  // lands on the target.
  const float f = platform::Clamp01(item.gameObject().runtime().time().deltaTime * kFlightRate);
  t.SetPosition(platform::Lerp(t.position(), target, f));
  distance = glm::length(target - t.position());
  return distance < kArrivalDistance;
}

}  // namespace lf
