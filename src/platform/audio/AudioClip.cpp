/*
 * Turns WAV files and float samples into clips in the mixer's format. Load checks the name and
 * builds the path, and LoadFile reads the file. Samples already 16-bit at the mixer's rate are
 * laid out directly; the rest pass through FromSamples as floats, which resamples them when the
 * rate differs. Load is also registered as the loader for this asset kind.
 */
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

// The cast drops the fraction, so a half is added away from zero first: 0.5 scales to 16383.5 and
// becomes 16384, and -0.5 becomes -16384. Clamping keeps the result within 32767 either way, so
// the cast cannot overflow.
int16_t ToPcm(float v) {
  const float scaled = std::clamp(v, -1.0f, 1.0f) * 32767.0f;
  // Round half away from zero without a library call per sample.
  return int16_t(scaled < 0 ? scaled - 0.5f : scaled + 0.5f);
}

// Interleaved mono or stereo samples, one frame at a time, into the
// mixer's stereo layout (mono goes to both sides).
template <class Sample, class Convert>
void ToStereo(const std::vector<Sample>& in, int channels, std::vector<int16_t>& out, Convert convert) {
  // `channels` must be at least 1. An incomplete last frame is dropped, so five stereo samples
  // give two frames, and channels past the second are ignored.
  const size_t frames = in.size() / size_t(channels);
  out.resize(frames * AudioClip::kChannels);
  for (size_t f = 0; f < frames; ++f) {
    const int16_t left = convert(in[f * size_t(channels)]);
    out[2 * f] = left;
    out[2 * f + 1] = channels > 1 ? convert(in[f * size_t(channels) + 1]) : left;
  }
}

std::shared_ptr<AudioClip> NamedClip(std::string name) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  return clip;
}

// Call it once the samples are in place, since the length comes from their count: 88200 samples
// are 44100 frames, one second.
void SetLength(AudioClip& clip) { clip.length = float(double(clip.frames()) / AudioClip::kSampleRate); }

// The variable exists so that the lambda runs during static initialisation. The loader hands out
// an untyped pointer, which has to be cast back to AudioClip.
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
  if (!WavFile::Read(path, wav, why, WavFile::Decode::KeepPcm16)) {
    error = Format("sound clip \"{}\" ({}): {}", name, path, why);
    return nullptr;
  }
  // With no 16-bit samples kept, the floats in `samples` are the source.
  if (wav.pcm16.empty()) return FromSamples(std::string(name), wav.samples, wav.channels, wav.sampleRate);
  if (wav.sampleRate != kSampleRate) {
    std::vector<float> floats(wav.pcm16.size());
    // Dividing by 32768 maps the lowest value, -32768, to exactly -1.
    for (size_t i = 0; i < floats.size(); ++i) floats[i] = wav.pcm16[i] / 32768.0f;
    return FromSamples(std::string(name), floats, wav.channels, wav.sampleRate);
  }
  // Already the mixer's rate and depth: the samples are only laid out in stereo.
  auto clip = NamedClip(std::string(name));
  ToStereo(wav.pcm16, wav.channels, clip->samples, [](int16_t v) { return v; });
  SetLength(*clip);
  return clip;
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, const std::vector<float>& interleaved,
                                                        int channels, int sampleRate) {
  auto clip = NamedClip(std::move(name));
  // Gives a named clip with no samples and zero length rather than null, and keeps ToStereo from
  // dividing by zero channels.
  if (channels < 1 || sampleRate < 1) return clip;
  if (sampleRate == kSampleRate) ToStereo(interleaved, channels, clip->samples, ToPcm);
  else ToStereo(ResampleLooped(interleaved, channels, sampleRate, kSampleRate), channels, clip->samples, ToPcm);
  SetLength(*clip);
  return clip;
}

}  // namespace lf::platform
