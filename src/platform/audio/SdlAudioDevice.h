#pragma once
// The backend that sounds: SDL_mixer on the default audio driver (so
// SDL_AUDIODRIVER=disk writes the mix to a file). Each voice takes a mixer
// channel of its own; more channels are allocated when all are busy, and
// past the limit the oldest effect gives its channel up.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

struct Mix_Chunk;

namespace lf::platform {

class SdlAudioDevice final : public AudioDevice {
 public:
  // Null with `error` set when SDL audio cannot be opened.
  static std::unique_ptr<SdlAudioDevice> Open(std::string& error);
  ~SdlAudioDevice() override;

  VoiceId Play(const PlayRequest& request) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;
  void StopAll() override;
  bool audible() const override { return true; }

  int channelCount() const { return int(channels_.size()); }

 private:
  SdlAudioDevice() = default;
  void ReleaseHeld() override;
  struct Channel {
    VoiceId voice = 0;
    std::shared_ptr<const AudioClip> clip;  // kept alive while the mixer reads it
    Mix_Chunk* chunk = nullptr;
    bool effect = false;
    uint64_t startedOrder = 0;
    bool held = false;  // paused and silent until the frame ends
    float volume = 1;   // what it sounds at once released
  };
  int ChannelOf(VoiceId voice) const;
  int FreeChannel();
  void Release(int channel);

  std::vector<Channel> channels_;
  VoiceId next_ = 1;
  uint64_t order_ = 0;
};

}  // namespace lf::platform
