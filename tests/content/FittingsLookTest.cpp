// Checks that what a player handles in the buildings is shown by a model
// of its own, on the object that moves it: a door swings its leaf, a lock
// opens its lid or drawer with the lid's model on it, a hiding spot and a
// camera look like what they are. No plain box is left on any of them but
// the lamps that light up inside a safe.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "guards/CameraLed.h"
#include "guards/HidableItem.h"
#include "items/DoorItem.h"
#include "items/LampSwitch.h"
#include "items/LockRequireItem.h"
#include "items/LockTimedItem.h"
#include "items/Mover.h"
#include "content/LoadedLevel.h"
#include "levels/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShape.h"

namespace lf {
namespace {

using namespace platform;

class FittingsLook : public test::LoadedLevel {};

template <typename T>
std::vector<GameObject*> Holders(GameObject& building) {
  std::vector<GameObject*> out;
  for (T* c : building.GetComponentsInChildren<T>(true)) out.push_back(&c->gameObject());
  return out;
}

// Whether `o` is or lies below an object with a LampSwitch (a safe's lamp,
// a plain glowing panel on purpose).
bool InALamp(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p->GetComponent<LampSwitch>()) return true;
  return false;
}

struct Kind {
  const char* what;
  std::function<std::vector<GameObject*>(GameObject&)> find;
  size_t atLeast;  // in every building
};

TEST_F(FittingsLook, EveryDoorLockLidHidingSpotAndCameraIsShownByAModelOnItsOwnObject) {
  const std::vector<Kind> kinds = {
      {"door", Holders<DoorItem>, 3},
      {"opening lid, door or drawer", Holders<Mover>, 4},
      {"lock", Holders<LockRequireItem>, 3},
      {"combination lock", Holders<LockTimedItem>, 0},
      {"hiding spot", Holders<HidableItem>, 2},
      {"camera", Holders<CameraLed>, 2},
  };
  for (ModeData& mode : gm->modes) {
    SCOPED_TRACE(mode.modeName);
    ASSERT_NE(mode.environment, nullptr);
    for (const Kind& kind : kinds) {
      const std::vector<GameObject*> found = kind.find(*mode.environment);
      EXPECT_GE(found.size(), kind.atLeast) << kind.what;
      for (GameObject* o : found) {
        int modelled = 0;
        for (MeshRenderer* r : o->GetComponentsInChildren<MeshRenderer>(true)) {
          if (r->mesh && r->mesh->data) {
            ++modelled;
          } else if (r->mesh && r->mesh->kind == MeshKind::Box && !InALamp(r->gameObject())) {
            ADD_FAILURE() << kind.what << " \"" << o->path() << "\" still shows a plain box: " << r->gameObject().path();
          }
        }
        EXPECT_GT(modelled, 0) << kind.what << " \"" << o->path() << "\" is shown by no model";
      }
    }
  }
}

// A camera's lamp glows red while it watches, so a player spots it.
TEST_F(FittingsLook, ACamerasLampGlowsRedWhileItWatches) {
  int cameras = 0;
  for (ModeData& mode : gm->modes)
    for (CameraLed* led : mode.environment->GetComponentsInChildren<CameraLed>(true)) {
      ++cameras;
      ASSERT_TRUE(led->led) << led->gameObject().path();
      const Vec3 glow = led->watchGlow;
      EXPECT_GT(glow.x, 0.4f) << led->gameObject().path();
      EXPECT_GT(glow.x, 4 * std::max(glow.y, glow.z)) << led->gameObject().path() << " is not red";
    }
  EXPECT_GE(cameras, 6);
}

}  // namespace
}  // namespace lf
