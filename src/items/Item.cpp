/*
 * Disables an item's colliders through one loop shared by its derived classes.
 */
#include "items/Item.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace lf {

void Item::DisableCollider() {
  for (auto* c : gameObject().GetComponents<platform::Collider>()) c->SetEnabled(false);
}

}  // namespace lf
