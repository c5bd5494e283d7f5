/*
 * Feeds scripted input to the touch controls as the frame counter reaches each event. A single
 * cursor walks the event list and never goes back, so the list must be in frame order: a later
 * event placed early holds up those behind it.
 */
#include "app/runtime/ScriptPlayer.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/TouchControls.h"
#include "platform/ui/UISystem.h"

namespace lf::app {

using namespace platform;

void ScriptPlayer::BeginFrame(Runtime& rt) {
  auto* controls = rt.Get<TouchControls>();
  if (controls) {
    // Last frame's taps are let go before new events play, so a tap lasts one frame and tapping
    // the same name again presses it anew.
    for (const auto& name : tapsToRelease_) controls->SetButton(name, false);
  }
  tapsToRelease_.clear();
  const long frame = rt.time().frameCount;
  // Events already past due are played too: if the first call comes at frame 3, those for frames 1
  // to 3 all run then.
  for (; next_ < script_.events.size() && script_.events[next_].frame <= frame; ++next_) {
    const ScriptEvent& e = script_.events[next_];
    if (e.kind == ScriptEvent::Kind::Press) {
      std::string reason = "no such object";
      GameObject* target = rt.Find(e.target);
      // Through the controls, so that a recording keeps the press.
      if (target && controls && controls->PressButton(target, &reason)) continue;
      if (target && !controls && UISystem::PressButton(target, &reason)) continue;
      failures_.push_back(Format("frame {}: {}: {}", e.frame, e.target, reason));
      Log::Error("input script: frame {}: cannot press \"{}\": {}", e.frame, e.target, reason);
      continue;
    }
    // Without touch controls, every kind but Press is dropped with no failure recorded.
    if (!controls) continue;
    switch (e.kind) {
      case ScriptEvent::Kind::Hold: controls->SetButton(e.target, true); break;
      case ScriptEvent::Kind::Release: controls->SetButton(e.target, false); break;
      case ScriptEvent::Kind::Tap:
        controls->SetButton(e.target, true);
        tapsToRelease_.push_back(e.target);
        break;
      case ScriptEvent::Kind::Axis: controls->SetAxis(e.target, e.value); break;
      case ScriptEvent::Kind::Drag: controls->AddAxisDelta(e.target, e.value); break;
      case ScriptEvent::Kind::Press: break;
    }
  }
}

}  // namespace lf::app
