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
  // How the samples are handed over: always as floats, or 16-bit PCM files
  // as they are stored (in `pcm16`, `samples` left empty), which the game's
  // own clips are, so loading them converts nothing.
  enum class Decode { Float, KeepPcm16 };

  int channels = 0;
  int sampleRate = 0;
  std::vector<float> samples;  // interleaved
  std::vector<int16_t> pcm16;  // interleaved, with Decode::KeepPcm16 on a 16-bit file

  size_t frames() const {
    return channels ? (pcm16.empty() ? samples.size() : pcm16.size()) / size_t(channels) : 0;
  }

  // False with `error` saying what is wrong (without the file's name).
  static bool Read(const std::string& path, WavFile& out, std::string& error, Decode decode = Decode::Float);
  static bool Parse(std::span<const uint8_t> bytes, WavFile& out, std::string& error,
                    Decode decode = Decode::Float);
};

}  // namespace lf::platform
