#pragma once
// The sound output, as a runtime service (runtime.Get<AudioDevice>()).
// Sources start voices on it: a track (a source's own clip, one at a time
// per source, looping or not, its volume following the source) or an
// effect (a one-shot that overlaps everything else). Two backends: the
// SDL_mixer one that really sounds, and a recorder that only notes what was
// played, for headless runs and tests.
//
// A device installed in a runtime holds the voices started during a frame
// silent until the frame ends, so what the rest of the frame does to them
// (a volume that a scene's Start sets from the settings) is what is heard
// first. Voices started while a scene comes up wait until the end of the
// next frame, when that scene's Start calls have run. A held voice counts
// as playing. A device used on its own plays at once.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/core/Subsystem.h"

namespace lf::platform {

class Runtime;

enum class AudioChannel { Music, Effects };
// "music" or "effects", as records and logs spell them.
const char* AudioChannelName(AudioChannel channel);

using VoiceId = uint64_t;  // 0 is no voice

struct PlayRequest {
  std::shared_ptr<const AudioClip> clip;
  AudioChannel channel = AudioChannel::Effects;
  float volume = 1;       // what the voice sounds at, 0 to 1
  float volumeScale = 1;  // of an effect: the scale asked for on top of its source's volume
  bool loop = false;
  std::string source;     // path of the source's scene object, for records and messages
  float pan = 0;          // -1 all left, 0 centre, 1 all right
};

class AudioDevice : public Subsystem {
 public:
  virtual ~AudioDevice() = default;

  // A new voice, or 0 when nothing can be played (no clip).
  virtual VoiceId Play(const PlayRequest& request) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  // False once the voice has ended, been stopped or never existed.
  virtual bool IsPlaying(VoiceId voice) const = 0;
  virtual void StopAll() = 0;
  // True for the backend that makes sound.
  virtual bool audible() const = 0;

  // The recorder when `headless`, else SDL_mixer on the default audio
  // driver; when that cannot open, an error goes to the log and the
  // recorder stands in.
  static std::unique_ptr<AudioDevice> Create(bool headless);
  // Installs `device` as the runtime's audio service (found by Of()).
  static AudioDevice& Install(Runtime& runtime, std::unique_ptr<AudioDevice> device);
  // The device installed in `runtime`; when none is, a shared recorder
  // (with a warning the first time), so sources always have somewhere to play.
  static AudioDevice& Of(Runtime& runtime);

  // Whether new voices wait for the frame's end (set when installed).
  bool holdsNewVoices() const { return holding_; }
  void BeginFrame(Runtime&) override { sceneCameUp_ = false; }
  void SceneLoaded(Runtime&) override { sceneCameUp_ = true; }
  void EndFrame(Runtime&) override;

 protected:
  // Lets every held voice sound, at its volume of now.
  virtual void ReleaseHeld() = 0;

 private:
  bool holding_ = false;
  bool sceneCameUp_ = false;
};

}  // namespace lf::platform
