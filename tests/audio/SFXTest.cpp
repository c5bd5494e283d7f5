/*
 * Runs the SFX component inside a Runtime whose audio device records plays, and judges it by those
 * records and by the state of its two sources. The fixture builds one manager per test, and its
 * music source starts on waking, so the music record already holds one play when a test body
 * begins. Effects go through Play, which takes its scale from the current KeyValueStore unless the
 * caller passes one. Music goes through ChangeMusic, which tells tracks apart by clip name and
 * leaves the source's volume alone. SFX::ins and the current store outlive a single test, so the
 * fixture resets both around each one.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "audio/SFX.h"
#include "levels/DB.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/StateDump.h"
#include "platform/store/KeyValueStore.h"

namespace lf {
namespace {

using platform::AudioChannel;
using platform::AudioSource;
using platform::GameObject;
using platform::KeyValueStore;
using platform::RecordingAudioDevice;
using platform::SoundClip;
using platform::VoiceId;

// The records are compared by clip name, so the name matters more than the samples. The length
// still has to outlast the frames a test runs: alert lasts 12 s, so it is still playing after a
// frame of 0.5 s.
SoundClip Silence(const std::string& name, float seconds) {
  std::vector<float> samples(size_t(seconds * platform::AudioClip::kSampleRate), 0.0f);
  return platform::MakeSoundClip(platform::AudioClip::FromSamples(name, samples, 1, platform::AudioClip::kSampleRate));
}

// An audio manager as a scene holds it: SFX with a music child and an effects child.
class SFXTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A live manager keeps its place when another wakes, so one left over from an earlier test
    // would stop this one from registering.
    SFX::ins.reset();
    KeyValueStore::SetCurrent(store.get());
    sfx = MakeManager("SFX");
  }
  void TearDown() override {
    KeyValueStore::SetCurrent(nullptr);
    SFX::ins.reset();
  }

  SFX* MakeManager(const std::string& name) {
    GameObject* root = rt.CreateObject(name);
    // The root stays inactive while it is put together, so that the manager wakes with its
    // children and clips in place.
    root->SetActive(false);
    auto* bg = rt.CreateObject("Music", root)->AddComponent<AudioSource>();
    bg->clip = normal;
    bg->loop = true;
    bg->SetVolume(0.5f);
    // The effects source has no clip of its own and must not start by itself. The music source
    // keeps the default and does start, which gives the one music play that the tests count from.
    rt.CreateObject("Clips", root)->AddComponent<AudioSource>()->playOnAwake = false;
    auto* m = root->AddComponent<SFX>();
    m->normal_music = normal;
    m->alert_music = alert;
    root->SetActive(true);
    return m;
  }
  std::vector<platform::AudioPlay> Tracks() const { return device.PlaysOn(AudioChannel::Music); }
  std::vector<platform::AudioPlay> Effects() const { return device.PlaysOn(AudioChannel::Effects); }

  // Members are built in this order and destroyed in reverse: the store outlives the runtime, and
  // the runtime must exist before the device can be installed in it.
  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(":memory:");
  platform::Runtime rt;
  RecordingAudioDevice& device = RecordingAudioDevice::InstallIn(rt);
  SoundClip normal = Silence("music_normal", 20);
  SoundClip alert = Silence("music_alert", 12);
  SoundClip click = Silence("click", 0.1f);
  // Points into an object created through rt, so it is not deleted here.
  SFX* sfx = nullptr;
};

TEST_F(SFXTest, TakesTheSingletonAndTheSourcesOfItsChildren) {
  EXPECT_EQ(SFX::ins.get(), sfx);
  EXPECT_EQ(sfx->Source_bg.get(), rt.Find("SFX/Music")->GetComponent<AudioSource>());
  EXPECT_EQ(sfx->Source_clips.get(), rt.Find("SFX/Clips")->GetComponent<AudioSource>());
  ASSERT_EQ(Tracks().size(), 1u) << "the music channel starts on the scene's clip";
  EXPECT_EQ(Tracks()[0].clip, "music_normal");

  // A second manager keeps the live one in place but still finds its own sources.
  SFX* second = MakeManager("SFX2");
  EXPECT_EQ(SFX::ins.get(), sfx);
  EXPECT_EQ(second->Source_clips.get(), rt.Find("SFX2/Clips")->GetComponent<AudioSource>());

  // Once the first is destroyed (as with its scene), the next one registers.
  rt.Destroy(rt.Find("SFX"));
  // A frame runs after Destroy so that the removal has been carried out before the handle is
  // checked. The handle must then read as empty without anyone resetting it.
  rt.Frame(0.016f);
  EXPECT_FALSE(SFX::ins);
  SFX* third = MakeManager("SFX3");
  EXPECT_EQ(SFX::ins.get(), third);
}

// Effects play at the stored setting itself, so every step of the slider
// is heard (above a tenth they once all played at full scale).
TEST_F(SFXTest, EffectScaleFollowsTheStoredVolumeRule) {
  // `set` tells a volume never written, which gives 0.5, from a stored 0, which gives silence.
  // Values outside 0 to 1 are clamped: 7.5 plays at 1 and -2 at 0.
  const struct {
    const char* label;
    bool set;
    float stored;
    float scale;
  } cases[] = {
      {"never set", false, 0, 0.5f},   {"0.5", true, 0.5f, 0.5f},      {"exactly 0.1", true, 0.1f, 0.1f},
      {"0.11", true, 0.11f, 0.11f},     {"0.05", true, 0.05f, 0.05f},   {"0 is silent", true, 0.0f, 0.0f},
      {"full", true, 1.0f, 1.0f},       {"0.2 is a fifth", true, 0.2f, 0.2f},
      {"above full", true, 7.5f, 1.0f}, {"below silent", true, -2.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case gets its own store, so that no volume carries over from the case before.
    auto fresh = KeyValueStore::Open(":memory:");
    KeyValueStore::SetCurrent(fresh.get());
    if (c.set) DB::sfxVolume(c.stored);
    device.Clear();
    sfx->Play(click);
    ASSERT_EQ(Effects().size(), 1u);
    EXPECT_EQ(Effects()[0].clip, "click");
    EXPECT_EQ(Effects()[0].source, "SFX/Clips");
    EXPECT_FLOAT_EQ(Effects()[0].volumeScale, c.scale);
    EXPECT_FLOAT_EQ(sfx->Source_clips->volume(), 1.0f) << "the effects channel's own volume is never changed";
    // The fresh store dies at the end of this round, so the fixture's store becomes current again
    // first.
    KeyValueStore::SetCurrent(store.get());
  }
}

TEST_F(SFXTest, TwoPlaysInOneFrameSoundTogether) {
  SoundClip grab = Silence("grab", 0.3f);
  sfx->Play(click);
  sfx->Play(grab);
  const auto fx = Effects();
  ASSERT_EQ(fx.size(), 2u);
  // No frame runs between the two calls, so both records carry the same frame number. Both voices
  // must be alive: the second effect may not cut off the first.
  EXPECT_EQ(fx[0].frame, fx[1].frame);
  EXPECT_TRUE(device.IsPlaying(fx[0].voice));
  EXPECT_TRUE(device.IsPlaying(fx[1].voice));
}

TEST_F(SFXTest, PlayAtAGivenScaleIgnoresTheStore) {
  // With 0 stored, Play without a scale would be silent, so a recorded 0.7 can come only from the
  // argument.
  DB::sfxVolume(0);
  sfx->Play(click, 0.7f);
  ASSERT_EQ(Effects().size(), 1u);
  EXPECT_FLOAT_EQ(Effects()[0].volumeScale, 0.7f);
}

TEST_F(SFXTest, ChangeMusicToThePlayingTrackNeitherRestartsItNorChangesItsVolume) {
  sfx->Source_bg->SetVolume(0.3f);  // the player's music setting
  sfx->ChangeMusic(alert, 0.3f);
  ASSERT_EQ(Tracks().size(), 2u);
  const VoiceId playing = sfx->Source_bg->trackVoice();
  // Time moves on before the repeated call, so that it meets a track already under way. A restart
  // would show as a third play and a new voice.
  rt.Frame(0.5f);

  sfx->ChangeMusic(alert, 0.9f);
  EXPECT_EQ(Tracks().size(), 2u);
  EXPECT_EQ(sfx->Source_bg->trackVoice(), playing);
  EXPECT_TRUE(device.IsPlaying(playing));
  EXPECT_FLOAT_EQ(sfx->Source_bg->volume(), 0.3f);
  EXPECT_FLOAT_EQ(device.VolumeOf(playing), 0.3f);
}

TEST_F(SFXTest, SwitchingTracksRestartsEachFromItsBeginningAtTheGivenVolume) {
  const float vol = sfx->Source_bg->volume();
  sfx->ChangeMusic(alert, vol);
  // Taken before the next change, because trackVoice then names the voice of the new track.
  const VoiceId alertVoice = sfx->Source_bg->trackVoice();
  sfx->ChangeMusic(normal, vol);
  const auto tracks = Tracks();
  // The three plays are normal from the fixture, then alert, then normal again.
  ASSERT_EQ(tracks.size(), 3u);
  EXPECT_EQ(tracks[1].clip, "music_alert");
  EXPECT_EQ(tracks[2].clip, "music_normal");
  EXPECT_NE(tracks[2].voice, tracks[0].voice) << "normal starts again, not resumed";
  EXPECT_FALSE(device.IsPlaying(alertVoice));
  EXPECT_TRUE(sfx->Source_bg->isPlaying());
  for (const auto& t : tracks) EXPECT_FLOAT_EQ(t.volume, 0.5f);
  EXPECT_EQ(sfx->Source_bg->clip.get(), normal.get());
}

TEST_F(SFXTest, ATrackChangeKeepsThePlayersMusicVolumeWhateverTheCallerPasses) {
  const struct {
    const char* label;
    float setting;  // what the settings panel gave the channel
    float passed;   // what the caller of ChangeMusic passes
  } cases[] = {
      {"the caller read the setting", 0.2f, 0.2f},
      {"a stale full volume", 0.2f, 1.0f},
      {"a stale silence", 0.7f, 0.0f},
      {"music off stays off", 0.0f, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    sfx->Source_bg->SetVolume(c.setting);
    // The channel holds normal when a case begins, from the fixture or from the round before.
    // Taking alert first and normal second makes both calls real changes; a call for the current
    // track would do nothing and prove nothing.
    for (const SoundClip* track : {&alert, &normal}) {
      sfx->ChangeMusic(*track, c.passed);
      ASSERT_EQ(sfx->Source_bg->clip.name(), track->name());
      const VoiceId voice = sfx->Source_bg->trackVoice();
      ASSERT_TRUE(device.IsPlaying(voice));
      EXPECT_FLOAT_EQ(sfx->Source_bg->volume(), c.setting);
      // The source and the device are asked separately, since a right setting on the source does
      // not show what the voice plays at. The recorded volume then catches a track that starts at
      // the passed value and is corrected afterwards.
      EXPECT_FLOAT_EQ(device.VolumeOf(voice), c.setting);
      EXPECT_FLOAT_EQ(Tracks().back().volume, c.setting) << "the new track starts at the setting";
    }
  }
}

TEST_F(SFXTest, TwoDistinctClipsWithTheSameNameAreTheSameTrack) {
  SoundClip otherNormal = Silence("music_normal", 3);
  // Different clip objects, so only the shared name can make them the same track. The channel then
  // keeps its first clip, and the 0.2 passed along has no effect on its 0.5.
  ASSERT_NE(otherNormal.get(), normal.get());
  sfx->ChangeMusic(otherNormal, 0.2f);
  EXPECT_EQ(Tracks().size(), 1u);
  EXPECT_EQ(sfx->Source_bg->clip.get(), normal.get());
  EXPECT_FLOAT_EQ(sfx->Source_bg->volume(), 0.5f);
}

TEST_F(SFXTest, AnEmptyMusicChannelTakesTheFirstTrack) {
  sfx->Source_bg->Stop();
  // With no clip there is no name to match. The play from the fixture stays on record, so the new
  // track is the second entry.
  sfx->Source_bg->clip = SoundClip();
  sfx->ChangeMusic(alert, 0.4f);
  ASSERT_EQ(Tracks().size(), 2u);
  EXPECT_EQ(Tracks()[1].clip, "music_alert");
  EXPECT_TRUE(sfx->Source_bg->isPlaying());
}

TEST_F(SFXTest, AManagerWithoutChildSourcesPlaysNothingAndDoesNotFail) {
  SFX* bare = rt.CreateObject("Bare")->AddComponent<SFX>();
  EXPECT_FALSE(bare->Source_bg);
  EXPECT_FALSE(bare->Source_clips);
  // Drops the music play of the fixture's own manager, so that an empty record speaks for the bare
  // one.
  device.Clear();
  bare->Play(click);
  bare->ChangeMusic(alert, 1);
  EXPECT_TRUE(device.plays().empty());
}

TEST_F(SFXTest, SceneFilesNameTheClipsAndTheDumpShowsThem) {
  // The clip names in the scene text are looked up under the content root, so it has to be set
  // before loading.
  platform::Runtime::SetContentRoot(LF_CONTENT_DIR);
  platform::SceneLoader loader(rt);
  std::vector<std::unique_ptr<GameObject>> out;
  std::string error;
  const char* text = R"({"objects": [{"name": "SFX", "components": [{"type": "SFX",
      "normal_music": "music_normal", "alert_music": "music_alert", "grab_clip": "grab",
      "click_clip": "click", "itemCollect_clip": "itemCollect", "wrongSound_clip": "wrong"}]}]})";
  ASSERT_TRUE(loader.LoadText(text, "scenes/Audio.json", out, error)) << error;
  // `out` owns the loaded objects, so this pointer is good only while `out` lives.
  auto* m = out[0]->GetComponent<SFX>();
  ASSERT_NE(m, nullptr);
  for (const SoundClip* c : {&m->normal_music, &m->alert_music, &m->grab_clip, &m->click_clip,
                             &m->itemCollect_clip, &m->wrongSound_clip})
    EXPECT_TRUE(*c) << c->name();
  // A clip is dumped as its name, and a source appears even though the scene text does not mention
  // it.
  const auto fields = platform::DumpFields(*m);
  EXPECT_EQ(fields["click_clip"], "click");
  EXPECT_EQ(fields["alert_music"], "music_alert");
  EXPECT_TRUE(fields.contains("Source_bg"));
}

}  // namespace
}  // namespace lf
