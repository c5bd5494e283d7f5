#pragma once
// Base of every collider. The enabled switch is the component's own; the
// layer and tag are those of its scene object. An enabled collider on an
// active object takes part in queries and triggers of the runtime's Physics
// service; a disabled one does not exist for physics at all.
#include <string>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsTypes.h"

namespace lf::platform {

class Physics;

class Collider : public Component {
 public:
  // A trigger reports entries (OnTriggerEnter) and blocks nothing.
  bool isTrigger = false;

  GameObject& attachedObject() const { return gameObject(); }
  const std::string& tag() const;
  int layer() const;

  // The shape in the object's frame; see ColliderShape.
  virtual ColliderShape shape() const = 0;
  // Whether this collider is in the physics world now.
  bool registered() const { return physics_ != nullptr; }

  void Reflect(Fields& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics;
  Physics* physics_ = nullptr;
  void* body_ = nullptr;  // owned by physics_
};

}  // namespace lf::platform
