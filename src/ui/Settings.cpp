#include "ui/Settings.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <string_view>

#include "audio/SFX.h"
#include "levels/DB.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/input/Touchpad.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/StoredRange.h"

namespace lf {

LF_REGISTER_COMPONENT(Settings)

void Settings::Reflect(platform::Fields& f) {
  LF_FIELD(f, musicSlider);
  LF_FIELD(f, musicTxt);
  LF_FIELD(f, sfxSlider);
  LF_FIELD(f, sfxTxt);
  LF_FIELD(f, sensitivitySlider);
  LF_FIELD(f, sensTxt);
  LF_FIELD(f, touchPad);
  LF_FIELD(f, graphicImages);
  LF_FIELD(f, mainSource);
}

void Settings::Methods(platform::MethodTable<Settings>& m) {
  m.add("SetMusic", &Settings::SetMusic);
  m.add("SetSFX", &Settings::SetSFX);
  m.add("SetSensitivity", &Settings::SetSensitivity);
  m.add("SetQuality", &Settings::SetQuality);
}

std::string Settings::Percent(float volume) {
  return std::to_string(std::lround(double(volume) * 100)) + "%";
}

std::string Settings::OneDecimal(float value) {
  // Rounded here rather than by printf, which rounds the binary value and
  // would show 2.25 as 2.2.
  const double tenths = std::round(double(value) * 10);
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", tenths / 10);
  return text;
}

namespace {

// The stored value as `slider` can show it: a damaged one (out of the
// slider's range, or not a number) is named in a warning and taken as the
// nearest end of the range, or the key's absent value.
float SliderStart(const platform::Slider& slider, const char* key, float stored) {
  float absent = stored;
  for (const DB::Key& k : DB::Keys())
    if (std::string_view(k.key) == key) absent = k.absent;
  return StoredRange::Float(key, stored, std::min(slider.minValue, slider.maxValue),
                            std::max(slider.minValue, slider.maxValue), absent);
}

}  // namespace

void Settings::Start() {
  mainSource = SFX::ins ? SFX::ins->Source_bg : nullptr;
  if (musicSlider) {
    musicSlider->SetValueWithoutNotify(SliderStart(*musicSlider, "musicVolume", DB::musicVolume()));
    SetMusic();
  }
  if (sfxSlider) {
    sfxSlider->SetValueWithoutNotify(SliderStart(*sfxSlider, "sfxVolume", DB::sfxVolume()));
    SetSFX();
  }
  if (sensitivitySlider) {
    sensitivitySlider->SetValueWithoutNotify(SliderStart(*sensitivitySlider, "sensitivity", DB::sensitivity()));
    SetSensitivity();
    if (touchPad) touchPad->SetSensitivity(DB::sensitivity());
  }
  if (!graphicImages.empty()) SetQuality(DB::qualityLevel());
}

void Settings::SetMusic() {
  if (!musicSlider) return;
  const float v = musicSlider->GetValue();
  if (mainSource) mainSource->SetVolume(v);
  DB::musicVolume(v);
  if (musicTxt) musicTxt->SetText(Percent(DB::musicVolume()));
}

void Settings::SetSFX() {
  if (!sfxSlider) return;
  // No source changes: the audio manager reads the stored value at every effect.
  DB::sfxVolume(sfxSlider->GetValue());
  if (sfxTxt) sfxTxt->SetText(Percent(DB::sfxVolume()));
}

void Settings::SetSensitivity() {
  if (!sensitivitySlider) return;
  DB::sensitivity(sensitivitySlider->GetValue());
  if (sensTxt) sensTxt->SetText(OneDecimal(DB::sensitivity()));
  if (touchPad) touchPad->SetSensitivity(DB::sensitivity());
}

void Settings::SetQuality(int qualityLevel) {
  DB::qualityLevel(qualityLevel);
  for (size_t i = 0; i < graphicImages.size(); ++i)
    if (graphicImages[i]) graphicImages[i]->SetActive(int(i) == qualityLevel);
}

}  // namespace lf
