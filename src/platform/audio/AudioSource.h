#pragma once
// A sound source on a scene object. Its own clip plays as a track (from the
// start on Play, looping when `loop` is set, following the source's volume);
// PlayOneShot adds effects that overlap each other and the track. A source
// that is disabled or destroyed falls silent.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace lf::platform {

class AudioSource : public Component {
  LF_COMPONENT(AudioSource)
 public:
  SoundClip clip;
  bool loop = false;
  bool playOnAwake = true;  // plays the clip whenever the source becomes enabled

  void Reflect(Fields& f) override;

  float volume() const { return volume_; }
  // 0 to 1; applies at once to what the source is playing.
  void SetVolume(float volume);

  // Plays `clip` from its start, replacing the track playing.
  void Play();
  // Stops the track and the effects of this source.
  void Stop();
  // Plays `oneShot` once at volume() x volumeScale, on top of everything.
  void PlayOneShot(const SoundClip& oneShot, float volumeScale = 1.0f);
  // The same, as heard from a place in the world: quieter with distance
  // from the scene's AudioListener and panned to its side (as PlayOneShot
  // when the scene has no listener).
  void PlayOneShotAt(const SoundClip& oneShot, const Vec3& position, float volumeScale = 1.0f);
  // The distances of PlayOneShotAt: full volume up to the first, silent
  // from the second.
  float minDistance = 1.5f;
  float maxDistance = 30;
  // Whether the track is playing (effects do not count).
  bool isPlaying() const;

  // The device voice of the track, 0 when none has been started.
  VoiceId trackVoice() const { return track_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Effect {
    VoiceId voice;
    float scale;
  };
  AudioDevice& device() const;
  void ForgetEndedEffects();
  void StartEffect(const SoundClip& oneShot, float volumeScale, float gain, float pan);
  bool Playable() const;

  float volume_ = 1;
  VoiceId track_ = 0;
  std::vector<Effect> effects_;
};

}  // namespace lf::platform
