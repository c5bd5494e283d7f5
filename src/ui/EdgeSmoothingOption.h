#pragma once
// The settings panel's "Edges" button: cycles the stored anti-aliasing
// choice through Auto (smoothed where a GPU draws, not on a software
// renderer), Smooth (4 samples) and Sharp (none). The window is made with
// it, so a change takes effect at the next start; the caption says so.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"

namespace lf::platform {
class Text;
}

namespace lf {

class EdgeSmoothingOption : public platform::Behaviour {
  LF_COMPONENT(EdgeSmoothingOption)
 public:
  platform::Ref<platform::Text> caption;

  void Reflect(platform::Fields& f) override;
  static void Methods(platform::MethodTable<EdgeSmoothingOption>& m);

  // Moves to the next choice, stores it and shows it.
  void Next();
  // The caption for a stored value (anything unknown reads as Auto).
  static std::string CaptionFor(int stored, bool changed);

 protected:
  void Start() override;

 private:
  void Show();
};

}  // namespace lf
