/*
 * Writes a Clip as a 16-bit mono PCM WAV file and reads 16-bit WAV files back into float samples.
 * The writer builds the whole file in memory from little-endian helpers; the reader loads the
 * whole file and walks its chunks until it meets the data. Both return false and set `error` on
 * failure.
 */
#include "Wav.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace soundgen {

namespace {
void Put16(std::string& out, uint32_t v) {
  out += char(v & 0xFF);
  out += char((v >> 8) & 0xFF);
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
uint32_t Get16(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t Get32(const unsigned char* p) { return Get16(p) | Get16(p + 2) << 16; }
}  // namespace

bool WriteWav(const std::string& path, const Clip& clip, std::string& error) {
  const uint32_t dataBytes = uint32_t(clip.samples.size() * 2);
  std::string out;
  out += "RIFF";
  // The size counts what follows this field: 4 for the form name, 24 for the format chunk, 8 for
  // the data header, then the samples.
  Put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, uint32_t(clip.rate));
  Put32(out, uint32_t(clip.rate * 2));
  Put16(out, 2);
  Put16(out, 16);
  out += "data";
  Put32(out, dataBytes);
  Rng dither(0xD17E5);
  for (float v : clip.samples) {
    const double tpdf = (dither.Uniform() - dither.Uniform());  // +-1 LSB, triangular
    // Dither can push a full-scale sample to 32768, which would wrap to -32768 without the clamp.
    const double q = std::clamp(std::round(v * 32767.0 + tpdf), -32768.0, 32767.0);
    Put16(out, uint32_t(int32_t(q)) & 0xFFFF);
  }
  std::ofstream f(path, std::ios::binary);
  f.write(out.data(), std::streamsize(out.size()));
  if (!f) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

// `samples` is replaced only on success, but `rate` may already have changed when false is
// returned.
bool ReadWav(const std::string& path, int& rate, std::vector<float>& samples, std::string& error) {
  std::ifstream f(path, std::ios::binary);
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    error = path + ": not a WAV file";
    return false;
  }
  int channels = 0, bits = 0;
  for (size_t at = 12; at + 8 <= b.size();) {
    // A data chunk claiming more than the file holds is read up to the file's end.
    const uint32_t size = std::min<uint32_t>(Get32(&b[at + 4]), uint32_t(b.size() - at - 8));
    const unsigned char* body = &b[at + 8];
    if (std::memcmp(&b[at], "fmt ", 4) == 0) {
      channels = int(Get16(body + 2));
      rate = int(Get32(body + 4));
      bits = int(Get16(body + 14));
    } else if (std::memcmp(&b[at], "data", 4) == 0) {
      // `bits` is still 0 if no format chunk came first, so that order is refused too.
      if (bits != 16 || channels < 1) {
        error = path + ": not 16-bit PCM";
        return false;
      }
      samples.clear();
      // Steps by whole frames and keeps the first channel; an incomplete last frame is dropped.
      for (uint32_t i = 0; i + 2 * uint32_t(channels) <= size; i += 2 * uint32_t(channels))
        samples.push_back(float(int16_t(Get16(body + i))) / 32768.0f);
      return true;
    }
    // Chunks are padded to even length: a size of 5 moves on by 14.
    at += 8 + size + (size & 1);
  }
  error = path + ": no data chunk";
  return false;
}

}  // namespace soundgen
