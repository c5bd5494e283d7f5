#pragma once
// The silent backend: remembers every play, and keeps each voice "playing"
// for its clip's length of real (unscaled) runtime time, or until stopped
// when it loops. Headless runs use it, and tests read what was played.
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace lf::platform {

struct AudioPlay {
  VoiceId voice = 0;
  std::string clip;  // the clip's name
  AudioChannel channel = AudioChannel::Effects;
  float volume = 1;
  float volumeScale = 1;
  bool loop = false;
  std::string source;
  long frame = 0;     // runtime frame of the play
  double time = 0;    // unscaled runtime seconds of the play
  float pan = 0;
};

class RecordingAudioDevice final : public AudioDevice {
 public:
  // A new recorder installed as the audio device of `runtime`.
  static RecordingAudioDevice& InstallIn(Runtime& runtime);

  VoiceId Play(const PlayRequest& request) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;
  void StopAll() override;
  bool audible() const override { return false; }

  // Every play since the start or the last Clear(), oldest first.
  const std::vector<AudioPlay>& plays() const { return plays_; }
  std::vector<AudioPlay> PlaysOn(AudioChannel channel) const;
  // The current volume of a voice (after SetVolume), or -1 for an unknown one.
  float VolumeOf(VoiceId voice) const;
  // The loudest a voice has sounded since it was let out of its frame's
  // hold (0 while held or when stopped before), or -1 for an unknown one.
  float LoudestHeard(VoiceId voice) const;
  void Clear() { plays_.clear(); }

 private:
  void ReleaseHeld() override;
  struct Voice {
    VoiceId id = 0;
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    float volume = 1;
    double startedAt = 0;
    bool stopped = false;
    bool held = false;
    float loudestHeard = 0;
  };
  const Voice* Find(VoiceId id) const;
  Voice* Find(VoiceId id) { return const_cast<Voice*>(static_cast<const RecordingAudioDevice*>(this)->Find(id)); }
  void DropEnded();

  std::vector<AudioPlay> plays_;
  std::vector<Voice> voices_;
  VoiceId next_ = 1;
};

}  // namespace lf::platform
