#include "platform/anim/AnimationSystem.h"

#include "platform/anim/Animator.h"
#include "platform/core/Runtime.h"

namespace lf::platform {

void AnimationSystem::Animate(Runtime& rt, float deltaSeconds) {
  rt.FindAll(animators_);
  // A copy would cost an allocation a frame; an animator made during the
  // pass waits for the next frame either way.
  const std::vector<Animator*>& animators = animators_;
  for (Animator* a : animators)
    if (a->alive() && a->isActiveAndEnabled()) a->Advance(a->unscaledTime ? rt.time().unscaledDeltaTime : deltaSeconds);
  // The IK pass sees every animator's pose of this frame.
  for (Animator* a : animators) {
    if (!a->alive() || !a->isActiveAndEnabled() || !a->ikPass) continue;
    a->BeginIKPass();
    for (const auto& c : a->gameObject().components())
      if (c->alive() && c->isActiveAndEnabled()) c->OnAnimatorIK(0);
    // The goals set in this pass turn the limbs.
    if (a->alive()) a->ApplyIK();
  }
}

}  // namespace lf::platform
