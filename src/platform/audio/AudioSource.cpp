/*
 * Turns component calls into requests to the runtime's audio device and keeps the voice ids it
 * gets back: one for the track, a list for the overlapping effects. Voices start only while the
 * source is active and enabled; later volume changes and stops reach them through the stored ids.
 * Disabling and destroying both end in Stop, which clears that state.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioListener.h"
#include "platform/audio/SpatialSound.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace lf::platform {

LF_REGISTER_COMPONENT(AudioSource)

void AudioSource::Reflect(Fields& f) {
  LF_FIELD(f, clip);
  f.field("volume", volume_);
  LF_FIELD(f, loop);
  LF_FIELD(f, playOnAwake);
  LF_FIELD(f, minDistance);
  LF_FIELD(f, maxDistance);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  AudioDevice& d = device();
  if (track_) d.SetVolume(track_, volume_);
  // Each effect keeps its own scale: at volume 0.5, one with scale 0.4 is set to 0.2.
  for (const Effect& e : effects_) d.SetVolume(e.voice, volume_ * e.scale);
}

void AudioSource::Play() {
  if (!Playable()) return;
  AudioDevice& d = device();
  if (track_) d.Stop(track_);
  // Cleared before the clip check, so a Play without a clip still ends the old track and leaves no
  // stale id.
  track_ = 0;
  if (!clip) {
    Log::Warning("audio: the source on \"{}\" has no clip to play", gameObject().path());
    return;
  }
  PlayRequest r{clip.shared(), AudioChannel::Music, volume_, 1.0f, loop, gameObject().path()};
  track_ = d.Play(r);
}

void AudioSource::Stop() {
  AudioDevice& d = device();
  if (track_) d.Stop(track_);
  track_ = 0;
  for (const Effect& e : effects_) d.Stop(e.voice);
  effects_.clear();
}

void AudioSource::PlayOneShot(const SoundClip& oneShot, float volumeScale) { StartEffect(oneShot, volumeScale, 1, 0); }

void AudioSource::PlayOneShotAt(const SoundClip& oneShot, const Vec3& position, float volumeScale) {
  SpatialMix mix;
  if (AudioListener* ears = AudioListener::Active(gameObject().runtime()))
    mix = Spatialize(ears->transform().position(), ears->transform().right(), position, minDistance, maxDistance);
  // Out of earshot: nothing to play.
  if (mix.gain <= 0) return;
  StartEffect(oneShot, volumeScale, mix.gain, mix.pan);
}

// The gain of distance counts in the scale, so a change of the source's
// volume keeps a far sound as far as it was.
void AudioSource::StartEffect(const SoundClip& oneShot, float volumeScale, float gain, float pan) {
  if (!oneShot) {
    Log::Warning("audio: the source on \"{}\" was asked to play an empty clip", gameObject().path());
    return;
  }
  if (!Playable()) return;
  // Besides Stop, only this shrinks the list; without it, ended voices would pile up.
  ForgetEndedEffects();
  // Negative scales count as 0, but there is no upper limit here: scale 2 at volume 0.25 and full
  // gain requests 0.5.
  const float scale = std::max(0.0f, volumeScale) * gain;
  PlayRequest r{oneShot.shared(), AudioChannel::Effects, volume_ * scale, scale, false, gameObject().path(), pan};
  if (VoiceId v = device().Play(r)) effects_.push_back({v, scale});
}

bool AudioSource::isPlaying() const { return track_ && device().IsPlaying(track_); }

void AudioSource::OnEnable() {
  // Testing the clip here keeps a source without one from logging Play's warning whenever it is
  // enabled.
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

AudioDevice& AudioSource::device() const { return AudioDevice::Of(gameObject().runtime()); }

void AudioSource::ForgetEndedEffects() {
  AudioDevice& d = device();
  std::erase_if(effects_, [&d](const Effect& e) { return !d.IsPlaying(e.voice); });
}

bool AudioSource::Playable() const {
  if (isActiveAndEnabled()) return true;
  Log::Warning("audio: the source on \"{}\" is disabled and cannot play", gameObject().path());
  return false;
}

}  // namespace lf::platform

