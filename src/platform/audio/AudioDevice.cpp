/*
 * Picks the output backend, installs it as a runtime service and decides at the end of a frame
 * whether held voices may sound. Install turns holding on, SceneLoaded puts the release off, and
 * the next BeginFrame allows it again.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/audio/RecordingAudioDevice.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace lf::platform {

const char* AudioChannelName(AudioChannel channel) {
  return channel == AudioChannel::Music ? "music" : "effects";
}

std::unique_ptr<AudioDevice> AudioDevice::Create(bool headless) {
  if (headless) return std::make_unique<RecordingAudioDevice>();
  std::string error;
  if (auto sdl = SdlAudioDevice::Open(error)) return sdl;
  Log::Error("audio: {}; the game goes on without sound", error);
  return std::make_unique<RecordingAudioDevice>();
}

AudioDevice& AudioDevice::Install(Runtime& runtime, std::unique_ptr<AudioDevice> device) {
  // Set only here, so the fallback in Of never holds voices.
  device->holding_ = true;
  return runtime.Install<AudioDevice>(std::move(device));
}

void AudioDevice::EndFrame(Runtime&) {
  if (holding_ && !sceneCameUp_) ReleaseHeld();
}

AudioDevice& AudioDevice::Of(Runtime& runtime) {
  if (AudioDevice* d = runtime.Get<AudioDevice>()) return *d;
  // One recorder serves every runtime that has no device, so their sounds are recorded together.
  static RecordingAudioDevice fallback;
  static bool warned = false;
  if (!warned) {
    warned = true;
    Log::Warning("audio: no audio device is installed; sounds are only recorded");
  }
  return fallback;
}

}  // namespace lf::platform
