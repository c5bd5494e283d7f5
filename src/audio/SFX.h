#pragma once
// The audio manager of a scene: background music on the audio source of its
// first child, effects on the source of its second. Effects overlap; the
// music switches track only when the track's name changes.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace lf {

class SFX : public platform::Behaviour {
  LF_COMPONENT(SFX)
 public:
  static inline platform::Ref<SFX> ins;

  platform::Ref<platform::AudioSource> Source_bg;
  platform::Ref<platform::AudioSource> Source_clips;
  platform::SoundClip normal_music;
  platform::SoundClip alert_music;
  platform::SoundClip grab_clip;
  platform::SoundClip click_clip;
  platform::SoundClip itemCollect_clip;
  platform::SoundClip wrongSound_clip;

  void Reflect(platform::Fields& f) override;

  // Once, on top of other effects, at the scale the stored effects volume gives.
  void Play(const platform::SoundClip& audioClip);
  // Once, on top of other effects, at scale `vol`.
  void Play(const platform::SoundClip& audioClip, float vol);
  // Once, as heard from `position` in the world (doors, guards, cameras):
  // quieter with distance from the player and from its side.
  void PlayAt(const platform::SoundClip& audioClip, const platform::Vec3& position);
  // Starts `audioClip` from its beginning, unless a clip of that name is
  // already set on the music channel. The channel keeps its volume (the
  // player's music setting) whatever `vol` says.
  void ChangeMusic(const platform::SoundClip& audioClip, float vol);

 protected:
  void Awake() override;
};

}  // namespace lf
