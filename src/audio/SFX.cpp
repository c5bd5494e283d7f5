#include "audio/SFX.h"

#include <algorithm>
#include <cmath>

#include "levels/DB.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

namespace lf {

using platform::AudioSource;

LF_REGISTER_COMPONENT(SFX)

void SFX::Reflect(platform::Fields& f) {
  LF_FIELD(f, Source_bg);
  LF_FIELD(f, Source_clips);
  LF_FIELD(f, normal_music);
  LF_FIELD(f, alert_music);
  LF_FIELD(f, grab_clip);
  LF_FIELD(f, click_clip);
  LF_FIELD(f, itemCollect_clip);
  LF_FIELD(f, wrongSound_clip);
}

void SFX::Awake() {
  if (!ins) ins = this;
  auto sourceOn = [this](size_t index) -> platform::Ref<AudioSource> {
    platform::GameObject* child = gameObject().child(index);
    return child ? child->GetComponent<AudioSource>() : nullptr;
  };
  Source_bg = sourceOn(0);
  Source_clips = sourceOn(1);
}

namespace {
// Effects play at the player's setting: the slider's 20% is a fifth of full
// scale, as its label says (a stored value outside 0..1 is held to it).
float EffectsScale() {
  const float v = DB::sfxVolume();
  return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}
}  // namespace

void SFX::Play(const platform::SoundClip& audioClip) { Play(audioClip, EffectsScale()); }

void SFX::PlayAt(const platform::SoundClip& audioClip, const platform::Vec3& position) {
  if (Source_clips) Source_clips->PlayOneShotAt(audioClip, position, EffectsScale());
}

void SFX::Play(const platform::SoundClip& audioClip, float vol) {
  if (Source_clips) Source_clips->PlayOneShot(audioClip, vol);
}

// The music channel's volume is the player's music setting (the settings
// panel sets it), so a change of track never touches it: `vol` is what the
// caller read from the channel and is not written back. A caller that read
// a stale value would otherwise undo the player's choice.
void SFX::ChangeMusic(const platform::SoundClip& audioClip, float /*vol*/) {
  if (!Source_bg) return;
  if (Source_bg->clip.name() == audioClip.name()) return;
  Source_bg->clip = audioClip;
  Source_bg->Play();
}

}  // namespace lf
