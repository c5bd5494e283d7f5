/*
 * Checks the path from WAV bytes to a clip ready for mixing, one stage at a time. The first tests
 * build WAV files byte by byte and give them to the parser in memory, then load some from a
 * temporary directory as clips. The resampler is tested by itself on loops whose right output can
 * be worked out beforehand. The last group loads the game's own sounds by name, directly and
 * through a scene file, so those tests need the content directory that LF_CONTENT_DIR gives.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Resample.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"

namespace lf::platform {
namespace {

constexpr double kPi = 3.14159265358979323846;

// ---- WAV bytes for the parser table --------------------------------------

void Put(std::vector<uint8_t>& b, uint32_t v, int bytes) {
  // Low byte first, as RIFF stores its numbers: v = 0x1234 with bytes = 2 appends 0x34, then 0x12.
  // Higher bytes of v that do not fit are dropped.
  for (int i = 0; i < bytes; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
// Copies four characters without looking for the terminator, so a shorter tag must be padded with
// spaces, as "fmt " is.
void Tag(std::vector<uint8_t>& b, const char* t) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(t[i]));
}

// Writes the header from the arguments as given and does not check that they agree with each other
// or with data; the refusal cases rely on that to make bad files. Clearing withFmt or withData
// leaves that whole chunk out.
std::vector<uint8_t> Wav(uint16_t format, int channels, int rate, int bits, const std::vector<uint8_t>& data,
                         bool withFmt = true, bool withData = true) {
  std::vector<uint8_t> b;
  Tag(b, "RIFF");
  Put(b, 0, 4);  // size left unchecked by readers
  Tag(b, "WAVE");
  if (withFmt) {
    Tag(b, "fmt ");
    Put(b, 16, 4);
    Put(b, format, 2);
    Put(b, uint32_t(channels), 2);
    Put(b, uint32_t(rate), 4);
    // Bytes per second, then bytes per frame: 22050 Hz 16-bit stereo gives 22050 * 2 * 16 / 8 =
    // 88200, and 2 * 16 / 8 = 4.
    Put(b, uint32_t(rate * channels * bits / 8), 4);
    Put(b, uint32_t(channels * bits / 8), 2);
    Put(b, uint32_t(bits), 2);
  }
  Tag(b, "LIST");  // a chunk readers must step over
  // The size says 3 but four bytes follow, because RIFF pads odd chunks to an even length. A
  // reader that steps only 3 bytes would look for the next tag one byte too early and miss "data".
  Put(b, 3, 4);
  b.insert(b.end(), {'a', 'b', 'c', 0});
  if (withData) {
    Tag(b, "data");
    Put(b, uint32_t(data.size()), 4);
    b.insert(b.end(), data.begin(), data.end());
  }
  return b;
}

TEST(WavFile, ReadsEveryPlainSampleFormat) {
  auto f32 = [](float v) {
    std::vector<uint8_t> b(4);
    std::memcpy(b.data(), &v, 4);
    return b;
  };
  // 8-bit samples are unsigned around 0x80, so 0xC0 is (192 - 128) / 128 = 0.5. The wider ones are
  // signed, low byte first: 00 40 is 0x4000 / 32768 = 0.5, and 00 00 E0 is -0x200000 / 0x800000 =
  // -0.25. Format tag 3 marks float samples, which keep their value.
  const struct {
    const char* label;
    std::vector<uint8_t> bytes;
    int channels;
    std::vector<float> expected;
  } cases[] = {
      {"8-bit", Wav(1, 1, 8000, 8, {0x80, 0xC0, 0x00}), 1, {0.0f, 0.5f, -1.0f}},
      {"16-bit stereo", Wav(1, 2, 22050, 16, {0x00, 0x40, 0x00, 0xC0}), 2, {0.5f, -0.5f}},
      {"24-bit", Wav(1, 1, 44100, 24, {0x00, 0x00, 0x40, 0x00, 0x00, 0xE0}), 1, {0.5f, -0.25f}},
      {"32-bit", Wav(1, 1, 44100, 32, {0x00, 0x00, 0x00, 0x20}), 1, {0.25f}},
      {"float", Wav(3, 1, 48000, 32, f32(-0.75f)), 1, {-0.75f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    WavFile w;
    std::string error;
    ASSERT_TRUE(WavFile::Parse(c.bytes, w, error)) << error;
    EXPECT_EQ(w.channels, c.channels);
    // Stops here on a wrong count, since the loop below indexes samples by the expected size.
    ASSERT_EQ(w.samples.size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_FLOAT_EQ(w.samples[i], c.expected[i]);
  }
}

TEST(WavFile, BadFilesAreRefusedWithTheReason) {
  const std::vector<uint8_t> pcm = {0, 0, 0, 0};
  // The reason is only a fragment that the error must contain, so the words around it may change.
  // The compressed case also has an odd depth of 4 bits, yet its error has to name the format tag.
  const struct {
    const char* label;
    std::vector<uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"not RIFF", std::vector<uint8_t>{'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0}, "not a WAV file"},
      {"too short", std::vector<uint8_t>{'R', 'I'}, "not a WAV file"},
      {"compressed", Wav(2, 1, 44100, 4, pcm), "format tag 2"},
      {"six channels", Wav(1, 6, 44100, 16, std::vector<uint8_t>(12)), "6 channels"},
      {"12-bit", Wav(1, 1, 44100, 12, pcm), "12-bit"},
      {"no fmt", Wav(1, 1, 44100, 16, pcm, false), "no fmt chunk"},
      {"no data", Wav(1, 1, 44100, 16, pcm, true, false), "no data chunk"},
      {"empty data", Wav(1, 1, 44100, 16, {}), "no samples"},
      {"zero rate", Wav(1, 1, 0, 16, pcm), "sample rate 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    WavFile w;
    std::string error;
    EXPECT_FALSE(WavFile::Parse(c.bytes, w, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(WavFile, ATruncatedDataChunkYieldsTheWholeFramesThatArePresent) {
  auto bytes = Wav(1, 2, 44100, 16, {0x00, 0x40, 0x00, 0x40, 0x00});  // one frame and a stray byte
  WavFile w;
  std::string error;
  ASSERT_TRUE(WavFile::Parse(bytes, w, error)) << error;
  // Two channels of two bytes make a 4-byte frame, so five bytes hold one frame and the fifth is
  // dropped.
  EXPECT_EQ(w.frames(), 1u);
}

// The game's own clips are 16-bit at the mixer's rate: those load as they
// are stored, sample for sample; anything else still goes through floats
// (and the resampler when the rate differs).
TEST(AudioClipFile, SixteenBitClipsAtTheMixerRateLoadExactly) {
  // Clips hold two samples per frame, so each mono sample is expected twice: FE FF is -2 on both
  // sides. The 8-bit 0xC0 goes through 0.5 and becomes 0.5 * 32768 = 16384. In the last case 200
  // bytes are 100 frames, which double to 200 when 22050 Hz becomes 44100 Hz.
  const struct {
    const char* label;
    std::vector<uint8_t> bytes;
    std::vector<int16_t> stereo;  // expected frames, or empty when only counted
    size_t frames;
  } cases[] = {
      {"16-bit mono at 44.1 kHz", Wav(1, 1, 44100, 16, {0x34, 0x12, 0xFE, 0xFF, 0x00, 0x80}),
       {0x1234, 0x1234, -2, -2, -32768, -32768}, 3},
      {"16-bit stereo at 44.1 kHz", Wav(1, 2, 44100, 16, {0x01, 0x00, 0xFF, 0x7F, 0x00, 0x00, 0x00, 0xC0}),
       {1, 32767, 0, -16384}, 2},
      {"8-bit mono at 44.1 kHz", Wav(1, 1, 44100, 8, {0x80, 0xC0}), {0, 0, 16384, 16384}, 2},
      {"16-bit mono at 22.05 kHz is converted", Wav(1, 1, 22050, 16, std::vector<uint8_t>(200, 0)), {}, 200},
  };
  // The process id keeps test runs going on at the same time out of each other's files.
  const auto dir = std::filesystem::temp_directory_path() / ("lf-clip-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string path = (dir / "clip.wav").string();
    {
      // The inner block closes the stream, so all bytes are written before LoadFile opens the
      // path. The same path serves each case, hence the truncation.
      std::ofstream f(path, std::ios::binary | std::ios::trunc);
      f.write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
    }
    std::string error;
    auto clip = AudioClip::LoadFile(path, "clip", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->frames(), c.frames);
    EXPECT_NEAR(clip->length, float(c.frames) / AudioClip::kSampleRate, 1e-6);
    if (!c.stereo.empty()) EXPECT_EQ(clip->samples, c.stereo);
  }
  std::filesystem::remove_all(dir);
}

// ---- resampling ----------------------------------------------------------

// A loop of whole sine cycles must come out as the same sine at the new
// rate everywhere, the seam included; zero padding would dent both ends.
TEST(Resample, ALoopKeepsItsSeam) {
  const int from = 22050, to = 44100, n = 2205;  // 0.1 s, 44 whole cycles of 440 Hz
  std::vector<float> in(n);
  // A cosine is at its peak on both sides of the seam, where zero padding would hurt most.
  for (int i = 0; i < n; ++i) in[size_t(i)] = float(0.8 * std::cos(2 * kPi * 440.0 * i / from));
  const auto out = ResampleLooped(in, 1, from, to);
  // Twice the rate over the same 0.1 s: 2205 frames in, 4410 out.
  ASSERT_EQ(out.size(), size_t(2 * n));
  double worst = 0;
  // Output frame j stands at time j / to, so it is compared with the cosine at that time. Only the
  // largest error is kept, and the frames at both ends count like the rest.
  for (size_t j = 0; j < out.size(); ++j)
    worst = std::max(worst, std::fabs(out[j] - 0.8 * std::cos(2 * kPi * 440.0 * double(j) / to)));
  EXPECT_LT(worst, 0.01);
}

TEST(Resample, KeepsLevelAndLengthAtCommonRates) {
  for (int from : {8000, 11025, 22050, 32000, 48000, 96000}) {
    SCOPED_TRACE(from);
    // Each rate divides by 5, so the input is exactly 0.2 s and the output 0.2 * 44100 = 8820
    // frames. A constant level shows a filter whose weights do not add up to one, and any dip at
    // the ends.
    std::vector<float> in(size_t(from / 5), 0.5f);  // 0.2 s of a constant level
    const auto out = ResampleLooped(in, 1, from, 44100);
    EXPECT_EQ(out.size(), 8820u);
    for (float v : out) ASSERT_NEAR(v, 0.5f, 1e-3);
  }
}

// A loop has no start: turning it round by some frames turns the output
// round by the same time, so frames near the ends (whose taps wrap) and in
// the middle (whose taps do not) are filtered alike.
TEST(Resample, TurningALoopRoundTurnsItsOutputRound) {
  struct Case {
    int channels, from, to, frames, shift;
  };
  // Each output rate is a whole multiple of the input rate, so a shift in input frames is a whole
  // number of output frames: 40 frames at 11025 Hz are 160 at 44100 Hz. Otherwise the two outputs
  // could not be compared frame by frame.
  const Case cases[] = {{1, 22050, 44100, 500, 100}, {2, 22050, 44100, 301, 7}, {1, 11025, 44100, 97, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    std::vector<float> in(size_t(c.frames * c.channels)), turned(in.size());
    for (size_t i = 0; i < in.size(); ++i) in[i] = float(std::sin(double(i) * 0.37) * std::cos(double(i) * 0.051));
    // Frame f of the turned loop is frame f + shift of the original, wrapped: with 500 frames and
    // a shift of 100, frame 450 comes from frame 50. Whole frames move, so the channels keep their
    // places.
    for (int f = 0; f < c.frames; ++f)
      for (int ch = 0; ch < c.channels; ++ch)
        turned[size_t(f * c.channels + ch)] = in[size_t(((f + c.shift) % c.frames) * c.channels + ch)];
    const auto a = ResampleLooped(in, c.channels, c.from, c.to);
    const auto b = ResampleLooped(turned, c.channels, c.from, c.to);
    ASSERT_EQ(a.size(), b.size());
    const int ratio = c.to / c.from, outFrames = int(a.size()) / c.channels;
    for (int j = 0; j < outFrames; ++j)
      for (int ch = 0; ch < c.channels; ++ch)
        ASSERT_NEAR(b[size_t(j * c.channels + ch)],
                    a[size_t(((j + c.shift * ratio) % outFrames) * c.channels + ch)], 1e-6)
            << j;
  }
}

TEST(Resample, StereoChannelsStaySeparate) {
  std::vector<float> in;
  for (int i = 0; i < 100; ++i) in.insert(in.end(), {0.25f, -0.5f});
  // The sides differ in sign and size, so swapping or blending them shows in the output. 100
  // frames become 200, which is 400 samples.
  const auto out = ResampleLooped(in, 2, 22050, 44100);
  ASSERT_EQ(out.size(), 400u);
  for (size_t i = 0; i < out.size(); i += 2) {
    ASSERT_NEAR(out[i], 0.25f, 1e-3);
    ASSERT_NEAR(out[i + 1], -0.5f, 1e-3);
  }
}

// ---- clips from the game's content ------------------------------------------

class ContentClips : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set again before each test, with the cache emptied, so that a test does not depend on clips
    // an earlier one loaded.
    Runtime::SetContentRoot(LF_CONTENT_DIR);
    Assets::ClearCache();
  }
};

TEST_F(ContentClips, GeneratedClipsLoadByNameInTheMixerFormat) {
  const struct {
    const char* name;
    float seconds;
  } cases[] = {{"click", 0.06f}, {"footstep_left", 0.22f}, {"music_normal", 21.3333f}, {"siren", 2.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    auto clip = AudioClip::Load(c.name, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name, c.name);
    EXPECT_NEAR(clip->length, c.seconds, 1e-3);
    EXPECT_EQ(clip->samples.size(), clip->frames() * 2);
    EXPECT_NEAR(double(clip->frames()) / AudioClip::kSampleRate, c.seconds, 1e-3);
    int peak = 0;
    // Taken as an int, -32768 has the positive counterpart 32768, which the upper limit below then
    // catches.
    for (int16_t s : clip->samples) peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 1000) << "a clip that loads as silence";
    // -1 dBFS is 32768 * 10^(-1/20), about 29204.5.
    EXPECT_LT(peak, 29205) << "peak above -1 dBFS";
  }
}

// After conversion to the mixer's rate, the step from a loop's last sample
// back to its first is no larger than the loop's ordinary steps.
// Every shipped clip is already at the rate the game mixes at, so no
// launch spends time converting one.
TEST_F(ContentClips, EveryClipFileIsAtTheMixerRate) {
  // Counted so that a folder with hardly any clips in it cannot pass by giving the loop nothing to
  // check.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(LF_CONTENT_DIR) + "/sounds")) {
    if (entry.path().extension() != ".wav") continue;
    SCOPED_TRACE(entry.path().filename().string());
    WavFile w;
    std::string error;
    // KeepPcm16 asks for the stored integers, so an empty pcm16 afterwards tells that the file had
    // another sample format.
    ASSERT_TRUE(WavFile::Read(entry.path().string(), w, error, WavFile::Decode::KeepPcm16)) << error;
    EXPECT_EQ(w.sampleRate, AudioClip::kSampleRate);
    EXPECT_FALSE(w.pcm16.empty()) << "not 16-bit PCM";
    ++files;
  }
  EXPECT_GE(files, 20);
}

TEST_F(ContentClips, LoopsJoinWithoutAJumpOnceLoaded) {
  for (const char* name : {"music_normal", "music_alert", "siren"}) {
    SCOPED_TRACE(name);
    std::string error;
    auto clip = AudioClip::Load(name, error);
    ASSERT_TRUE(clip) << error;
    const auto& s = clip->samples;
    std::vector<int> steps;
    // Looks at the left side only: samples alternate left and right, so i and i - 2 are
    // neighbouring frames of one channel.
    for (size_t i = 2; i < s.size(); i += 2) steps.push_back(std::abs(s[i] - s[i - 2]));
    // The bar is the step that 99.9% of steps do not exceed, not the largest, so a few sharp
    // attacks cannot hide a click at the seam. For the 2 s siren, with about 88200 steps, some 88
    // may lie above it. nth_element puts only that one position in order, which is all that is
    // read.
    std::nth_element(steps.begin(), steps.begin() + long(steps.size() * 999 / 1000), steps.end());
    const int ordinary = steps[steps.size() * 999 / 1000];
    EXPECT_LE(std::abs(s[s.size() - 2] - s[0]), ordinary);
  }
}

TEST_F(ContentClips, AMissingOrBadlyNamedClipGivesAnErrorNamingIt) {
  // One name has no file, one climbs out of the sounds folder, and one is empty. The error must
  // quote each name as given, so the empty one shows up as a bare pair of quotes.
  for (const char* name : {"no_such_clip", "../scenes/Level", ""}) {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_FALSE(AudioClip::Load(name, error));
    EXPECT_NE(error.find(std::string("\"") + name + "\""), std::string::npos) << error;
  }
  std::string error;
  SoundClip asset;
  EXPECT_FALSE(asset.Load("no_such_clip", error));
  EXPECT_FALSE(asset);
  EXPECT_NE(error.find("sounds/no_such_clip.wav"), std::string::npos) << error;
}

TEST_F(ContentClips, SceneFilesNameClipsOfAudioSources) {
  Runtime rt;
  SceneLoader loader(rt);
  // Owns the loaded objects. Declared after the runtime, so they are destroyed before it.
  std::vector<std::unique_ptr<GameObject>> out;
  std::string error;
  const char* good = R"({"objects": [{"name": "Music", "components": [
      {"type": "AudioSource", "clip": "music_alert", "volume": 0.4, "loop": true, "playOnAwake": false}]}]})";
  ASSERT_TRUE(loader.LoadText(good, "scenes/Good.json", out, error)) << error;
  auto* s = out[0]->GetComponent<AudioSource>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->clip.name(), "music_alert");
  ASSERT_TRUE(s->clip);
  EXPECT_NEAR(s->clip->length, 12.8f, 1e-3);
  EXPECT_FLOAT_EQ(s->volume(), 0.4f);
  EXPECT_TRUE(s->loop);
  EXPECT_FALSE(s->playOnAwake);

  // Destroys the first scene's objects, so s must not be used from here on, and the failing load
  // starts with an empty list.
  out.clear();
  const char* bad = R"({"objects": [{"name": "Music", "components": [{"type": "AudioSource", "clip": "musik"}]}]})";
  EXPECT_FALSE(loader.LoadText(bad, "scenes/Bad.json", out, error));
  // A designer needs both the scene file and the misspelt clip name to find the mistake, so the
  // error has to carry the two together.
  EXPECT_NE(error.find("scenes/Bad.json"), std::string::npos) << error;
  EXPECT_NE(error.find("\"musik\""), std::string::npos) << error;
}

}  // namespace
}  // namespace lf::platform
