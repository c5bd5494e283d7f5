/*
 * Checks which audio device gets created and how the SDL one hands out voices. SDL reads its
 * driver from the environment, so the tests set SDL_AUDIODRIVER before opening a device: a name
 * that does not exist forces the fallback, "dummy" runs without hardware, and "disk" writes the
 * mix to a file. The variable has to be in place before the device is opened. Sounds are generated
 * tones, so no content files are needed.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/core/Log.h"

namespace lf::platform {
namespace {

std::shared_ptr<const AudioClip> Tone(const char* name, float seconds) {
  // A quiet mono square wave that changes sign every 50 samples: a period of 100 samples, or 441
  // Hz. A length of 0.1 s gives 4410 samples.
  std::vector<float> s(size_t(seconds * 44100));
  for (size_t i = 0; i < s.size(); ++i) s[i] = (i / 50) % 2 ? 0.1f : -0.1f;
  return AudioClip::FromSamples(name, s, 1, 44100);
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied because setenv may invalidate the pointer getenv returned. had_
    // tells a variable that was unset from one that was set to nothing.
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (had_) setenv(name_, old_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; a string literal does.
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST(AudioDevice, HeadlessPicksTheRecorder) {
  auto d = AudioDevice::Create(true);
  EXPECT_FALSE(d->audible());
  EXPECT_NE(dynamic_cast<RecordingAudioDevice*>(d.get()), nullptr);
}

TEST(AudioDevice, WhenSdlAudioCannotOpenTheRecorderStandsInAndTheLogSaysWhy) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
  // Emptied first, so the error found below must come from this Create.
  Log::Clear();
  auto d = AudioDevice::Create(false);
  ASSERT_TRUE(d);
  EXPECT_FALSE(d->audible());
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "audio"));
  // It still takes plays.
  const VoiceId v = d->Play({Tone("click", 0.1f), AudioChannel::Effects});
  EXPECT_NE(v, 0u);
}

class SdlDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    device = SdlAudioDevice::Open(error);
    ASSERT_TRUE(device) << error;
  }
  // Set while the fixture is constructed, so it is in place when SetUp opens the device. Declared
  // before device, it is restored only after the device is gone.
  ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};  // mixes without hardware
  std::unique_ptr<SdlAudioDevice> device;
};

TEST_F(SdlDevice, TracksLoopUntilStoppedAndTakeVolumeChanges) {
  PlayRequest music{Tone("music_normal", 0.2f), AudioChannel::Music, 0.5f, 1.0f, true, "SFX/Music"};
  const VoiceId v = device->Play(music);
  ASSERT_NE(v, 0u);
  EXPECT_TRUE(device->IsPlaying(v));
  device->SetVolume(v, 0.1f);
  EXPECT_TRUE(device->IsPlaying(v));
  device->Stop(v);
  EXPECT_FALSE(device->IsPlaying(v));
  EXPECT_FALSE(device->IsPlaying(v + 100)) << "an unknown voice is not playing";
}

TEST_F(SdlDevice, ManyOverlappingEffectsEachGetAVoice) {
  // Five seconds, so that no effect ends by itself while the voices are being checked.
  auto clip = Tone("footstep_left", 5.0f);
  std::vector<VoiceId> voices;
  for (int i = 0; i < 80; ++i) voices.push_back(device->Play({clip, AudioChannel::Effects, 0.2f}));
  EXPECT_GE(device->channelCount(), 80);
  for (VoiceId v : voices) {
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(device->IsPlaying(v));
  }
  device->StopAll();
  for (VoiceId v : voices) EXPECT_FALSE(device->IsPlaying(v));
}

TEST_F(SdlDevice, PastTheChannelLimitTheOldestEffectMakesRoomButNoTrackIsCut) {
  auto clip = Tone("grab", 5.0f);
  const VoiceId track = device->Play({clip, AudioChannel::Music, 1.0f, 1.0f, true});
  const VoiceId oldest = device->Play({clip, AudioChannel::Effects});
  // With the first effect this makes 201 effects beside the track, more than the channel limit.
  // The clips are far from over, so the oldest can have stopped only by giving up its channel.
  for (int i = 0; i < 200; ++i) device->Play({clip, AudioChannel::Effects});
  EXPECT_TRUE(device->IsPlaying(track));
  EXPECT_FALSE(device->IsPlaying(oldest));
}

TEST_F(SdlDevice, NothingToPlayGivesNoVoice) {
  EXPECT_EQ(device->Play({nullptr, AudioChannel::Effects}), 0u);
}

// What the mixer really writes: with the disk driver the output lands in a
// file of 16-bit stereo frames, whose two sides can be weighed.
TEST(SdlDevicePanning, APannedEffectSoundsOnItsSideOnly) {
  struct Case {
    const char* name;
    float pan;
    float leftOverRight;  // lower bound of the ratio of the sides' energies (or its inverse)
    bool leftLouder;
  };
  for (const Case& c : {Case{"all left", -1, 20, true}, Case{"all right", 1, 20, false}}) {
    SCOPED_TRACE(c.name);
    const std::string file = ::testing::TempDir() + "lf-pan-" + std::to_string(::getpid()) + ".raw";
    {
      // The block's objects are destroyed in reverse order: the device closes first, then the
      // variables are restored. The file is read only after that, when nothing writes to it any
      // more.
      ScopedEnv driver("SDL_AUDIODRIVER", "disk");
      ScopedEnv out("SDL_DISKAUDIOFILE", file.c_str());
      ScopedEnv delay("SDL_DISKAUDIODELAY", "0");
      std::string error;
      auto device = SdlAudioDevice::Open(error);
      ASSERT_TRUE(device) << error;
      PlayRequest r{Tone("tone", 0.4f), AudioChannel::Effects};
      r.pan = c.pan;
      ASSERT_NE(device->Play(r), 0u);
      // Mixing goes on in SDL's own thread, so the test has to wait for some of the 0.4 s tone to
      // be written.
      SDL_Delay(250);
    }
    FILE* f = std::fopen(file.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    double left = 0, right = 0;
    int16_t frame[2];
    while (std::fread(frame, sizeof frame, 1, f) == 1) {
      // Adds up absolute sample values per side; a partial frame at the end of the file is not
      // counted.
      left += std::abs(frame[0]);
      right += std::abs(frame[1]);
    }
    std::fclose(f);
    std::remove(file.c_str());
    // Silence would fail the comparison below too, since 0 > 20 * 0 is false, but without telling
    // why.
    ASSERT_GT(left + right, 0) << "the mixer wrote nothing";
    if (c.leftLouder) EXPECT_GT(left, c.leftOverRight * right);
    else EXPECT_GT(right, c.leftOverRight * left);
  }
}

}  // namespace
}  // namespace lf::platform
