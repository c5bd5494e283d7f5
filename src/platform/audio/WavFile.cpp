/*
 * Loads a WAV file into memory and decodes it. Read hands the bytes to Parse, which walks the
 * chunks to find the format and the data, checks the format once the walk is over, and then
 * converts sample by sample. The two chunks may come in either order, since nothing is decoded
 * until both are known. `out` is written only after the checks have passed, so a failure leaves it
 * as it was.
 */
#include "platform/audio/WavFile.h"

#include <cstring>
#include <fstream>

#include "platform/core/Format.h"

namespace lf::platform {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint16_t u16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
// The casts come before the shifts: a top byte of 128 or more, shifted by 24 as an int, would run
// into the sign bit.
uint32_t u32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

struct WavFormat {
  uint16_t tag = 0;
  int channels = 0;
  int sampleRate = 0;
  int bits = 0;
  int blockAlign = 0;
};

bool ReadFormat(const uint8_t* p, uint32_t size, WavFormat& f, std::string& error) {
  if (size < 16) {
    error = "its fmt chunk is too short";
    return false;
  }
  f.tag = u16(p);
  f.channels = u16(p + 2);
  f.sampleRate = int(u32(p + 4));
  f.blockAlign = u16(p + 12);
  f.bits = u16(p + 14);
  // The extensible header keeps the real format in the first two bytes of its sub-format GUID.
  if (f.tag == kFormatExtensible && size >= 26) f.tag = u16(p + 24);
  return true;
}

bool CheckFormat(const WavFormat& f, std::string& error) {
  if (f.tag != kFormatPcm && f.tag != kFormatFloat) {
    error = Format("its samples use format tag {} (only PCM and float are read)", f.tag);
    return false;
  }
  if (f.channels < 1 || f.channels > 2) {
    error = Format("it has {} channels (clips are mono or stereo)", f.channels);
    return false;
  }
  // A stored rate above 2147483647 became negative in ReadFormat and is refused by the lower
  // bound.
  if (f.sampleRate < 1000 || f.sampleRate > 384000) {
    error = Format("its sample rate {} Hz is out of range", f.sampleRate);
    return false;
  }
  bool pcmOk = f.tag == kFormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
  bool floatOk = f.tag == kFormatFloat && (f.bits == 32 || f.bits == 64);
  if (!pcmOk && !floatOk) {
    error = Format("it has {}-bit {} samples, which are not read", f.bits,
                                 f.tag == kFormatPcm ? "PCM" : "float");
    return false;
  }
  // Parse counts frames by blockAlign but steps through samples by bits / 8, so the two must agree
  // or the loop could read past the data. For 16-bit stereo that is 2 * 16 / 8 = 4. This also
  // rules out a zero divisor there.
  if (f.blockAlign != f.channels * f.bits / 8) {
    error = Format("its block size {} does not match {} channels of {} bits", f.blockAlign,
                                 f.channels, f.bits);
    return false;
  }
  return true;
}

// Relies on CheckFormat having passed: a float that is not 32-bit is taken as 64-bit, and PCM that
// matches no case as 32-bit.
float Sample(const uint8_t* p, const WavFormat& f) {
  if (f.tag == kFormatFloat) {
    if (f.bits == 32) {
      float v;
      std::memcpy(&v, p, 4);
      return v;
    }
    double v;
    std::memcpy(&v, p, 8);
    return float(v);
  }
  switch (f.bits) {
    // 8-bit samples are unsigned around 128: 0 gives -1, 128 gives 0 and 255 gives about 0.992.
    case 8: return (int(p[0]) - 128) / 128.0f;
    case 16: return int16_t(u16(p)) / 32768.0f;
    // The three bytes fill the top of the word, so the sign bit lands in place and the 32-bit
    // divisor fits: bytes 00 00 40 make 0x40000000, which is 0.5.
    case 24: return int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) / 2147483648.0f;
    default: return int32_t(u32(p)) / 2147483648.0f;
  }
}

}  // namespace

bool WavFile::Read(const std::string& path, WavFile& out, std::string& error, Decode decode) {
  // Opened at the end so that tellg gives the size.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    error = "the file cannot be opened";
    return false;
  }
  // In one read: a music loop is megabytes, too many for a byte-wise copy.
  const std::streamoff size = in.tellg();
  std::vector<uint8_t> bytes(size > 0 ? size_t(size) : 0);
  in.seekg(0);
  if (size < 0 || !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) {
    error = "the file cannot be read";
    return false;
  }
  return Parse(bytes, out, error, decode);
}

bool WavFile::Parse(std::span<const uint8_t> bytes, WavFile& out, std::string& error, Decode decode) {
  const uint8_t* b = bytes.data();
  if (bytes.size() < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
    error = "it is not a WAV file (no RIFF/WAVE header)";
    return false;
  }
  WavFormat f;
  bool haveFormat = false;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  // Each pass has a whole 8-byte chunk header left, so the subtraction for `avail` cannot wrap.
  for (size_t at = 12; at + 8 <= bytes.size();) {
    uint32_t size = u32(b + at + 4);
    size_t avail = bytes.size() - (at + 8);
    // Writers that stream set the size they could not know to the maximum; take what is there.
    size_t body = size > avail ? avail : size;
    if (std::memcmp(b + at, "fmt ", 4) == 0) {
      if (!ReadFormat(b + at + 8, uint32_t(body), f, error)) return false;
      haveFormat = true;
    } else if (std::memcmp(b + at, "data", 4) == 0 && !data) {
      data = b + at + 8;
      dataSize = body;
    }
    // Chunks are padded to an even length: a body of 5 bytes moves on by 8 + 5 + 1 = 14.
    at += 8 + body + (body & 1);
  }
  if (!haveFormat) {
    error = "it has no fmt chunk";
    return false;
  }
  if (!CheckFormat(f, error)) return false;
  if (!data) {
    error = "it has no data chunk";
    return false;
  }
  // A partial frame at the end is dropped: 10 bytes in blocks of 4 give 2 frames.
  size_t frames = dataSize / size_t(f.blockAlign);
  if (frames == 0) {
    error = "it holds no samples";
    return false;
  }
  out.channels = f.channels;
  out.sampleRate = f.sampleRate;
  out.samples.clear();
  out.pcm16.clear();
  if (decode == Decode::KeepPcm16 && f.tag == kFormatPcm && f.bits == 16) {
    out.pcm16.resize(frames * size_t(f.channels));
    for (size_t i = 0; i < out.pcm16.size(); ++i) out.pcm16[i] = int16_t(u16(data + 2 * i));
    return true;
  }
  out.samples.resize(frames * size_t(f.channels));
  const int step = f.bits / 8;
  for (size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = Sample(data + i * size_t(step), f);
  return true;
}

}  // namespace lf::platform
