#pragma once
// On the settings panel: while it is open over a paused level, the pause's
// medium-rectangle banner (bottom left) is hidden, since the panel is larger
// than the pause card and the banner would lie over its controls (the Edges
// button; on a 4:3 screen half the left column). Closing the panel while the
// level is still paused shows the banner again. Elsewhere (the main menu)
// it does nothing.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

namespace lf {

class SettingsOverPause : public platform::Behaviour {
  LF_COMPONENT(SettingsOverPause)

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool bannerHidden_ = false;
};

}  // namespace lf
