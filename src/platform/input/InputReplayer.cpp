/*
 * Walks the recorded events once with a single cursor, next_. Each call applies those due up to a
 * given frame and phase, so calls must come in the order between, begin, late for each frame.
 */
#include "platform/input/InputReplayer.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/TouchControls.h"
#include "platform/ui/UISystem.h"

namespace lf::platform {

void InputReplayer::ApplyUpTo(Runtime& rt, long frame, InputEvent::Phase phase) {
  auto* controls = rt.Get<TouchControls>();
  if (controls) controls->SetReplaying(true);
  for (; next_ < replay_.events.size(); ++next_) {
    const RecordedEvent& r = replay_.events[next_];
    // Events are in recorded order, so the first one not yet due ends the pass and waits at next_
    // for a later call.
    if (r.frame > frame || (r.frame == frame && r.phase > phase)) break;
    const InputEvent& e = r.event;
    // Screen is tested first because it lies after FocusLost in the enum and would otherwise go to
    // app_.
    if (e.kind == InputEvent::Kind::Screen) {
      if (auto* ui = rt.Get<UISystem>()) ui->SetScreenSize(e.value);
    } else if (e.kind >= InputEvent::Kind::FocusLost) {
      if (app_) app_(e);
    } else if (controls) {
      std::string reason;
      if (!controls->Apply(e, &reason) && e.kind == InputEvent::Kind::Press) {
        divergences_.push_back(Format("frame {}: {}: {}", r.frame, e.name, reason));
        Log::Error("replay: frame {}: cannot press \"{}\" as the recorded run did: {}", r.frame, e.name, reason);
      }
    }
  }
}

void InputReplayer::BeginFrame(Runtime& rt) { ApplyUpTo(rt, rt.time().frameCount, InputEvent::Phase::Begin); }

void InputReplayer::EndFrame(Runtime& rt) { ApplyUpTo(rt, rt.time().frameCount, InputEvent::Phase::Late); }

}  // namespace lf::platform
