#pragma once
// The samples of a WAV file as floats in [-1, 1]. Reads the RIFF/WAVE
// container with PCM (8, 16, 24, 32-bit) or IEEE float (32, 64-bit) data,
// plain or in the extensible header, one or two channels.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lf::platform {

struct WavFile {
  int channels = 0;
  int sampleRate = 0;
  std::vector<float> samples;  // interleaved

  size_t frames() const { return channels ? samples.size() / channels : 0; }

  // False with `error` saying what is wrong (without the file's name).
  static bool Read(const std::string& path, WavFile& out, std::string& error);
  static bool Parse(std::span<const uint8_t> bytes, WavFile& out, std::string& error);
};

}  // namespace lf::platform
