#pragma once
// Base of every world item component. The item's scene object carries the
// collider that the interaction ray hits.
#include "items/IItem.h"
#include "platform/core/Component.h"

namespace lf {

class Item : public platform::Behaviour, public IItem {
 public:
  void Interact() override = 0;

 protected:
  // Switches off every collider on the item's object, so the interaction
  // ray passes through it from the next query on.
  void DisableCollider();
};

}  // namespace lf
