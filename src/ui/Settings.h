#pragma once
// The settings panel: music volume, effects volume and look sensitivity on
// sliders with their labels, and a row of graphics options. It loads the
// stored values before its first frame, applies them, and stores every
// change at once. Every control is optional.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"

namespace lf::platform {
class AudioSource;
class Slider;
class Text;
class Touchpad;
}  // namespace lf::platform

namespace lf {

class Settings : public platform::Behaviour {
  LF_COMPONENT(Settings)
 public:
  // Bound to the controls in the scene.
  void SetMusic();
  void SetSFX();
  void SetSensitivity();
  void SetQuality(int qualityLevel);

  // The labels' texts: a 0..1 volume as a whole percentage, the
  // sensitivity with one decimal (halves rounded away from zero).
  static std::string Percent(float volume);
  static std::string OneDecimal(float value);

  void Reflect(platform::Fields& f) override;
  static void Methods(platform::MethodTable<Settings>& m);

 protected:
  void Start() override;

 private:
  platform::Ref<platform::Slider> musicSlider;
  platform::Ref<platform::Text> musicTxt;
  platform::Ref<platform::Slider> sfxSlider;
  platform::Ref<platform::Text> sfxTxt;
  platform::Ref<platform::Slider> sensitivitySlider;
  platform::Ref<platform::Text> sensTxt;
  platform::Ref<platform::Touchpad> touchPad;
  std::vector<platform::Ref<platform::GameObject>> graphicImages;
  platform::Ref<platform::AudioSource> mainSource;
};

}  // namespace lf
