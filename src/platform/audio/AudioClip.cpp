#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Resample.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Format.h"
#include "platform/core/Runtime.h"

namespace lf::platform {

namespace {

// Clip names are plain file names: a scene must not reach outside sounds/.
bool PlainName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
         name != "." && name != "..";
}

int16_t ToPcm(float v) {
  const float scaled = std::clamp(v, -1.0f, 1.0f) * 32767.0f;
  return int16_t(std::lround(scaled));
}

[[maybe_unused]] const bool registered = [] {
  Assets::RegisterKind(AudioClip::kAssetKind, [](std::string_view name, std::string& error) {
    return std::static_pointer_cast<const void>(AudioClip::Load(name, error));
  });
  return true;
}();

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view name, std::string& error) {
  if (!PlainName(name)) {
    error = Format("sound clip \"{}\": a clip is named by its file name in sounds/, without folders", name);
    return nullptr;
  }
  const std::string path = Runtime::ContentRoot() + "/sounds/" + std::string(name) + ".wav";
  return LoadFile(path, name, error);
}

std::shared_ptr<const AudioClip> AudioClip::LoadFile(const std::string& path, std::string_view name,
                                                     std::string& error) {
  WavFile wav;
  std::string why;
  if (!WavFile::Read(path, wav, why)) {
    error = Format("sound clip \"{}\" ({}): {}", name, path, why);
    return nullptr;
  }
  return FromSamples(std::string(name), wav.samples, wav.channels, wav.sampleRate);
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, const std::vector<float>& interleaved,
                                                        int channels, int sampleRate) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  if (channels < 1 || sampleRate < 1) return clip;
  const std::vector<float> converted = ResampleLooped(interleaved, channels, sampleRate, kSampleRate);
  const size_t frames = converted.size() / size_t(channels);
  clip->samples.resize(frames * kChannels);
  for (size_t f = 0; f < frames; ++f) {
    const float left = converted[f * size_t(channels)];
    const float right = channels > 1 ? converted[f * size_t(channels) + 1] : left;
    clip->samples[2 * f] = ToPcm(left);
    clip->samples[2 * f + 1] = ToPcm(right);
  }
  clip->length = float(double(frames) / kSampleRate);
  return clip;
}

}  // namespace lf::platform
