/*
 * Enters a collider into the runtime's Physics service when it is enabled and takes it out when
 * disabled.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Physics.h"

namespace lf::platform {

const std::string& Collider::tag() const { return gameObject().tag; }
int Collider::layer() const { return gameObject().layer; }

void Collider::Reflect(Fields& f) { LF_FIELD(f, isTrigger); }

void Collider::OnEnable() {
  if (Physics* physics = gameObject().runtime().Get<Physics>()) physics->Register(*this);
}

void Collider::OnDisable() {
  // physics_ is null if it never registered, or once the service is destroyed.
  if (physics_) physics_->Unregister(*this);
}

}  // namespace lf::platform
