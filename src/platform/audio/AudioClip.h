#pragma once
// A sound clip: a name and its samples, already in the format the mixer
// plays (44.1 kHz, 16-bit, interleaved stereo), so playing never converts.
// Scene files name clips; they load from content/sounds/<name>.wav.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"

namespace lf::platform {

struct AudioClip {
  static constexpr const char* kAssetKind = "sound";
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 2;

  std::string name;
  std::vector<int16_t> samples;  // interleaved left, right
  float length = 0;              // seconds

  size_t frames() const { return samples.size() / kChannels; }

  // content/sounds/<name>.wav under the runtime's content root. Null with
  // `error` naming the clip and the file when it cannot be had.
  static std::shared_ptr<const AudioClip> Load(std::string_view name, std::string& error);
  // Any WAV file (PCM 8/16/24/32-bit or float, mono or stereo, any rate);
  // the clip is called `name`.
  static std::shared_ptr<const AudioClip> LoadFile(const std::string& path, std::string_view name,
                                                   std::string& error);
  // Mono or stereo samples in [-1, 1] at `sampleRate`, converted to the
  // mixer's format. Clips are resampled as if they repeat, so a loop joins
  // without a click and a clip that starts and ends silent is unaffected.
  static std::shared_ptr<const AudioClip> FromSamples(std::string name, const std::vector<float>& interleaved,
                                                      int channels, int sampleRate);
};

// A clip field of a component; empty when no clip is set.
using SoundClip = Asset<AudioClip>;

// A clip field holding `clip`, named after it.
inline SoundClip MakeSoundClip(std::shared_ptr<const AudioClip> clip) {
  std::string name = clip ? clip->name : std::string();
  return SoundClip(std::move(name), std::move(clip));
}

}  // namespace lf::platform
