#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/audio/SpatialSound.h"
#include "platform/core/Runtime.h"

namespace lf::platform {
namespace {

// The listener at the origin with its right along +x (looking down -z);
// full volume within 1.5, silent from 30.
struct SpatialCase {
  const char* name;
  Vec3 source;
  float gain, pan;
};

class Spatial : public ::testing::TestWithParam<SpatialCase> {};

TEST_P(Spatial, GainFallsWithDistanceAndPanFollowsTheSide) {
  const SpatialCase& c = GetParam();
  const SpatialMix m = Spatialize({0, 0, 0}, {1, 0, 0}, c.source, 1.5f, 30);
  EXPECT_NEAR(m.gain, c.gain, 1e-4f);
  EXPECT_NEAR(m.pan, c.pan, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Places, Spatial,
    ::testing::Values(SpatialCase{"AtTheEars", {0, 0, 0}, 1, 0}, SpatialCase{"CloseOnTheRight", {1, 0, 0}, 1, 0.8f},
                      SpatialCase{"ThreeAwayOnTheLeft", {-3, 0, 0}, 0.5f, -0.8f},
                      SpatialCase{"SixAhead", {0, 0, -6}, 0.25f, 0},
                      SpatialCase{"BehindToTheRight", {2, 0, 2}, 1.5f / std::sqrt(8.0f), 0.8f / std::sqrt(2.0f)},
                      SpatialCase{"OverheadIsCentred", {0, 3, 0}, 0.5f, 0},
                      SpatialCase{"AtTheLimit", {0, 0, 30}, 0, 0}, SpatialCase{"FarBeyond", {-100, 0, 0}, 0, -0.8f}),
    [](const auto& info) { return std::string(info.param.name); });

// A source plays at a place: what the device is asked for carries the gain
// of the distance and the pan of the side, seen from the listener as it
// turns.
TEST(SpatialSource, PlaysAtAPlaceAsTheListenerHearsIt) {
  Runtime rt;
  RecordingAudioDevice& device = RecordingAudioDevice::InstallIn(rt);
  auto clip = MakeSoundClip(AudioClip::FromSamples("door", std::vector<float>(64, 0.0f), 1, AudioClip::kSampleRate));
  GameObject* sfx = rt.CreateObject("Effects");
  auto* source = sfx->AddComponent<AudioSource>();
  source->SetVolume(0.8f);

  source->PlayOneShotAt(clip, {-3, 0, 0});
  ASSERT_EQ(device.plays().size(), 1u);
  EXPECT_FLOAT_EQ(device.plays().back().pan, 0) << "no listener: heard as an ordinary effect";
  EXPECT_FLOAT_EQ(device.plays().back().volume, 0.8f);

  GameObject* ears = rt.CreateObject("Camera");
  ears->AddComponent<AudioListener>();
  ears->transform().SetPosition({0, 1.7f, 0});
  source->PlayOneShotAt(clip, {-3, 1.7f, 0}, 0.5f);
  EXPECT_NEAR(device.plays().back().volume, 0.8f * 0.5f * 0.5f, 1e-4f);
  EXPECT_NEAR(device.plays().back().pan, -0.8f, 1e-4f);

  ears->transform().RotateYaw(180);  // turned round: the door is now on the right
  source->PlayOneShotAt(clip, {-3, 1.7f, 0});
  EXPECT_NEAR(device.plays().back().pan, 0.8f, 1e-4f);

  source->PlayOneShotAt(clip, {-40, 1.7f, 0});
  EXPECT_EQ(device.plays().size(), 3u) << "out of earshot: nothing played";
  ears->SetActive(false);
  source->PlayOneShotAt(clip, {-40, 1.7f, 0});
  EXPECT_EQ(device.plays().size(), 4u) << "without an active listener every place is heard";
}

}  // namespace
}  // namespace lf::platform
