#include "platform/anim/AnimationSystem.h"

#include "platform/anim/Animator.h"
#include "platform/core/Runtime.h"

namespace lf::platform {

void AnimationSystem::Animate(Runtime& rt, float deltaSeconds) {
  rt.FindAll(animators_);
  // Nothing dies without the structure version moving: while it stands
  // where it stood when they were found alive, nobody's life is read again.
  const uint64_t found = rt.structureVersion();
  auto alive = [&rt](const Object& o, uint64_t since) { return rt.structureVersion() == since || o.alive(); };
  // A copy would cost an allocation a frame; an animator made during the
  // pass waits for the next frame either way.
  const std::vector<Animator*>& animators = animators_;
  for (size_t i = 0; i < animators.size(); ++i) {
    // A crowd's animators do not fit the caches: the next one is fetched while this one plays.
    if (i + 2 < animators.size()) animators[i + 2]->PrefetchSelf();
    if (i + 1 < animators.size() && alive(*animators[i + 1], found)) animators[i + 1]->Prefetch();
    Animator* a = animators[i];
    if (alive(*a, found) && a->isActiveAndEnabled())
      a->Advance(a->unscaledTime ? rt.time().unscaledDeltaTime : deltaSeconds);
  }
  // The IK pass sees every animator's pose of this frame.
  for (Animator* a : animators) {
    if (!alive(*a, found) || !a->isActiveAndEnabled() || !a->ikPass) continue;
    a->BeginIKPass();
    // By index: a hook that adds a component changes the structure, not this pass.
    const std::vector<Component*>& receivers = a->IKReceivers();
    const uint64_t listed = rt.structureVersion();  // when they were last found alive
    for (size_t k = 0, n = receivers.size(); k < n && k < receivers.size(); ++k) {
      Component* c = receivers[k];
      if (alive(*c, listed) && c->isActiveAndEnabled()) c->OnAnimatorIK(0);
    }
    // The goals set in this pass turn the limbs.
    if (alive(*a, found)) a->ApplyIK();
  }
}

}  // namespace lf::platform
