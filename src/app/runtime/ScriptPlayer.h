#pragma once
// Plays an input script into the touch controls and UI buttons. Install it
// before the touch controls so that a frame's events count in that frame.
#include <string>
#include <vector>

#include "app/runtime/InputScript.h"
#include "platform/core/Subsystem.h"

namespace lf::app {

class ScriptPlayer : public platform::Subsystem {
 public:
  explicit ScriptPlayer(InputScript script) : script_(std::move(script)) {}
  void BeginFrame(platform::Runtime& rt) override;
  // Presses that found no button, as "frame N: path: reason".
  const std::vector<std::string>& failures() const { return failures_; }

 private:
  InputScript script_;
  size_t next_ = 0;
  std::vector<std::string> tapsToRelease_;
  std::vector<std::string> failures_;
};

}  // namespace lf::app
