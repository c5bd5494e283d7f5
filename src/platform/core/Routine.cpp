/*
 * Ties coroutine waits and routine slots to the current Runtime. An awaiter only writes its wake
 * conditions into the promise; the runtime's timer pass resumes the handle once both time and
 * frame are reached.
 */
#include "platform/core/Routine.h"

#include "platform/core/Component.h"
#include "platform/core/Runtime.h"

namespace lf::platform {

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  const Time& t = Runtime::Current().time();
  h.promise().wakeAt = t.time + seconds;
  // The frame condition makes even WaitSeconds{0} hold until the next frame.
  h.promise().wakeFrame = t.frameCount + 1;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  const Time& t = Runtime::Current().time();
  h.promise().wakeAt = t.time;
  h.promise().wakeFrame = t.frameCount + 1;
}

void RoutineSlot::Start(Component& owner, Routine routine) {
  Stop();
  id_ = owner.StartCoroutine(std::move(routine));
}

void RoutineSlot::Stop() {
  if (id_ == 0) return;
  if (Runtime* r = Runtime::CurrentOrNull()) r->StopRoutine(id_);
  id_ = 0;
}

bool RoutineSlot::running() const {
  Runtime* r = Runtime::CurrentOrNull();
  return id_ != 0 && r && r->RoutineRunning(id_);
}

}  // namespace lf::platform
