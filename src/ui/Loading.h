#pragma once
// A loading screen: a bar that fills at a fixed pace per frame, the app's
// version and a tip that moves on as the bar passes half and four fifths.
// When the bar reaches 90 % it loads the scene it was given, or hides
// itself. Every activation starts a new run from an empty bar.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"

namespace lf::platform {
class Image;
class Text;
}  // namespace lf::platform

namespace lf {

class Loading : public platform::Behaviour {
  LF_COMPONENT(Loading)
 public:
  platform::Ref<platform::Image> loadingSlider;
  platform::Ref<platform::Text> versionTxt;
  platform::Ref<platform::Text> instructText;
  bool loadScene = false;
  std::string SceneToLoad;
  float fillSpeed = 1;
  std::vector<std::string> instructions;

  void Reflect(platform::Fields& f) override;

  // The tip label's text for the tip at `index` (clamped into the list);
  // empty when there are no tips.
  std::string TipText(int index) const;

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void ShowTip(int index);

  bool filling = true;
  bool isSceneLoading = false;
  int insNumber = 0;
  float fill_ = 0;
  bool warnedFewTips_ = false;
};

}  // namespace lf
