/*
 * Forwards component requests to the runtime through the owning object, so these methods need
 * owner_ to be set and cannot be used in a constructor.
 */
#include "platform/core/Component.h"

#include "platform/core/Runtime.h"

namespace lf::platform {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

// The flag is not written here; the runtime receives the change.
void Component::SetEnabled(bool enabled) { owner_->runtime().SetEnabled(*this, enabled); }

// An enabled component still gives false while its object is inactive in the hierarchy.
bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

void Component::Invoke(std::string_view method, float delaySeconds) {
  owner_->runtime().Invoke(*this, method, delaySeconds);
}

RoutineId Component::StartCoroutine(Routine routine) { return owner_->runtime().StartRoutine(*this, std::move(routine)); }
void Component::StopCoroutine(RoutineId id) { owner_->runtime().StopRoutine(id); }
void Component::StopAllCoroutines() { owner_->runtime().StopRoutinesOf(*this); }

}  // namespace lf::platform
