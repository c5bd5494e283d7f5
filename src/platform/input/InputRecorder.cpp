#include "platform/input/InputRecorder.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UISystem.h"

namespace lf::platform {

void InputRecorder::StopKeeping() {
  full_ = true;
  // A frame whose inputs did not all fit goes, and so do they.
  if (phase_ != InputEvent::Phase::Between && !replay_.frames.empty()) replay_.frames.pop_back();
  while (!replay_.events.empty() && replay_.events.back().frame > long(replay_.frames.size())) replay_.events.pop_back();
  Log::Warning("replay: the run is longer than {} frames or {} inputs; it is kept up to frame {}", limits_.frames,
               limits_.events, replay_.frames.size());
}

void InputRecorder::FrameStarting(float deltaSeconds) {
  if (full_) return;
  if (replay_.frames.size() >= limits_.frames) {
    full_ = true;
    while (!replay_.events.empty() && replay_.events.back().frame > long(replay_.frames.size())) replay_.events.pop_back();
    Log::Warning("replay: the run is longer than {} frames; the rest of it is not kept", limits_.frames);
    return;
  }
  replay_.frames.push_back(deltaSeconds);
}

void InputRecorder::Note(const InputEvent& event) {
  if (full_) return;
  if (replay_.events.size() >= limits_.events) {
    StopKeeping();
    return;
  }
  // Between frames an input counts for the frame to come.
  const long frame = long(replay_.frames.size()) + (phase_ == InputEvent::Phase::Between ? 1 : 0);
  if (frame < 1) return;
  replay_.events.push_back({frame, phase_, event});
}

void InputRecorder::BeginFrame(Runtime& rt) {
  phase_ = InputEvent::Phase::Begin;
  if (!screenKnown_) {
    screenKnown_ = true;
    if (auto* ui = rt.Get<UISystem>()) replay_.screen = ui->screenSize();
  }
}

void InputRecorder::EndFrame(Runtime& rt) {
  // The interface takes the window's size at the end of the frame; a replay
  // without a window is told the same at the same point.
  auto* ui = rt.Get<UISystem>();
  auto* r = rt.Get<Renderer>();
  if (ui && r && r->targetWidth() > 0 && r->targetHeight() > 0) {
    const Vec2 size{float(r->targetWidth()), float(r->targetHeight())};
    if (size != ui->screenSize()) Note({.kind = InputEvent::Kind::Screen, .value = size});
  }
  phase_ = InputEvent::Phase::Between;
}

}  // namespace lf::platform
