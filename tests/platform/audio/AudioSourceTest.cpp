/*
 * Checks what an audio source asks of its device, by running it in a Runtime whose device records
 * each play. The tests start tracks and one-shots, move time on with frames, then read the
 * recorded plays, the voices still playing and the loudest volume at which a voice was heard. The
 * newest play is at the back of the record, so a one-shot's voice id is taken from there before
 * the next play. The closing tests add a loader that brings a scene up inside a frame, because a
 * track started there must stay silent until its scene's start-up has run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/core/Asset.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace lf::platform {
namespace {

// A clip of `seconds` of silence, named `name`.
SoundClip Silence(const std::string& name, float seconds) {
  // One mono sample per tick of the clip rate, so 0.5 seconds gives half of kSampleRate samples.
  // The cast drops any fraction of a sample.
  std::vector<float> samples(size_t(seconds * AudioClip::kSampleRate), 0.0f);
  return MakeSoundClip(AudioClip::FromSamples(name, samples, 1, AudioClip::kSampleRate));
}

class AudioSourceTest : public ::testing::Test {
 protected:
  // The log is shared by the whole process, and an earlier test's warning could satisfy a later
  // Log::Contains.
  void SetUp() override { Log::Clear(); }

  // Builds the source under SFX, so one named Clips has the path SFX/Clips. Activation comes last:
  // with playOnAwake set, the play is already recorded when this returns, without a frame.
  AudioSource* MakeSource(const std::string& name, SoundClip clip = {}, bool playOnAwake = false) {
    GameObject* o = rt.CreateObject(name, parent);
    o->SetActive(false);  // fields are set before the source wakes, as a scene file does
    auto* s = o->AddComponent<AudioSource>();
    s->clip = std::move(clip);
    s->playOnAwake = playOnAwake;
    o->SetActive(true);
    return s;
  }
  // Moves time on by n * dt seconds; five default frames make up the length of a 0.5 s effect.
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) rt.Frame(dt);
  }

  // Members are initialised in the order they are declared. The device and the SFX object need
  // `rt` to exist, so it stays first.
  Runtime rt;
  RecordingAudioDevice& device = RecordingAudioDevice::InstallIn(rt);
  GameObject* parent = rt.CreateObject("SFX");
  SoundClip click = Silence("click", 0.5f);
  SoundClip grab = Silence("grab", 0.5f);
  SoundClip music = Silence("music_normal", 2.0f);
};

TEST_F(AudioSourceTest, OneShotsOverlapAndRecordTheirScale) {
  AudioSource* s = MakeSource("Clips");
  s->SetVolume(0.8f);
  s->PlayOneShot(click, 0.5f);
  s->PlayOneShot(grab, 1.0f);
  s->PlayOneShot(click, 0.1f);

  // No frame runs between the three calls, so the plays must carry the same frame number and their
  // voices must still sound.
  const auto& plays = device.plays();
  ASSERT_EQ(plays.size(), 3u);
  const struct {
    const char* clip;
    float scale;
  } expected[] = {{"click", 0.5f}, {"grab", 1.0f}, {"click", 0.1f}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(plays[i].clip, expected[i].clip);
    EXPECT_EQ(plays[i].channel, AudioChannel::Effects);
    EXPECT_STREQ(AudioChannelName(plays[i].channel), "effects");
    EXPECT_FLOAT_EQ(plays[i].volumeScale, expected[i].scale);
    // The source's volume times the scale: 0.8 * 0.5 = 0.4 for the first click, 0.8 * 0.1 = 0.08
    // for the last.
    EXPECT_FLOAT_EQ(plays[i].volume, 0.8f * expected[i].scale);
    EXPECT_FALSE(plays[i].loop);
    EXPECT_EQ(plays[i].source, "SFX/Clips");
    EXPECT_EQ(plays[i].frame, plays[0].frame);
    // A later play never cuts an earlier one.
    EXPECT_TRUE(device.IsPlaying(plays[i].voice));
  }
  EXPECT_FALSE(s->isPlaying()) << "one-shots are not the source's track";
}

TEST_F(AudioSourceTest, OneShotsEndAfterTheirLength) {
  AudioSource* s = MakeSource("Clips");
  s->PlayOneShot(click);
  const VoiceId v = device.plays().back().voice;
  Frames(4);  // 0.4 s of a 0.5 s clip
  EXPECT_TRUE(device.IsPlaying(v));
  // Now 0.6 s in, past the clip's 0.5 s.
  Frames(2);
  EXPECT_FALSE(device.IsPlaying(v));
}

TEST_F(AudioSourceTest, PlayRestartsTheTrackAndSwitchingClipsIsRecorded) {
  AudioSource* bg = MakeSource("Music", music);
  bg->loop = true;
  bg->SetVolume(0.5f);
  bg->Play();
  // Kept because trackVoice() names the new track's voice once Play runs again.
  const VoiceId first = bg->trackVoice();
  EXPECT_TRUE(bg->isPlaying());

  bg->clip = Silence("music_alert", 1.0f);
  bg->Play();
  EXPECT_FALSE(device.IsPlaying(first)) << "a source plays one track at a time";
  EXPECT_TRUE(bg->isPlaying());

  // The record keeps the track that was cut, so both plays are there in the order they began.
  const auto tracks = device.PlaysOn(AudioChannel::Music);
  ASSERT_EQ(tracks.size(), 2u);
  EXPECT_EQ(tracks[0].clip, "music_normal");
  EXPECT_EQ(tracks[1].clip, "music_alert");
  // Loop and volume belong to the source and still hold for the clip put in later.
  for (const auto& t : tracks) {
    EXPECT_TRUE(t.loop);
    EXPECT_FLOAT_EQ(t.volume, 0.5f);
    EXPECT_STREQ(AudioChannelName(t.channel), "music");
  }
  Frames(50);  // far past the clip's length: a loop goes on
  EXPECT_TRUE(bg->isPlaying());
  bg->Stop();
  EXPECT_FALSE(bg->isPlaying());
}

TEST_F(AudioSourceTest, ATrackWithoutLoopEnds) {
  AudioSource* s = MakeSource("Siren", click);
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  Frames(6);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, VolumeAppliesAtOnceToTrackAndEffects) {
  AudioSource* s = MakeSource("Music", music);
  s->loop = true;
  s->Play();
  s->PlayOneShot(click, 0.5f);
  const VoiceId effect = device.plays().back().voice;
  s->SetVolume(0.25f);
  EXPECT_FLOAT_EQ(s->volume(), 0.25f);
  EXPECT_FLOAT_EQ(device.VolumeOf(s->trackVoice()), 0.25f);
  // 0.25 * 0.5 = 0.125: the new source volume is multiplied by the scale given when the effect
  // began.
  EXPECT_FLOAT_EQ(device.VolumeOf(effect), 0.125f) << "an effect keeps its scale";
  // Above the range, the volume is cut to 1.
  s->SetVolume(3.0f);
  EXPECT_FLOAT_EQ(s->volume(), 1.0f);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheClipWhenEnabled) {
  AudioSource* s = MakeSource("Music", music, true);
  ASSERT_EQ(device.plays().size(), 1u);
  EXPECT_EQ(device.plays()[0].clip, "music_normal");
  EXPECT_TRUE(s->isPlaying());

  // A clip alone starts nothing, so the count stays at the one play from before.
  MakeSource("Quiet", music, false);
  EXPECT_EQ(device.plays().size(), 1u);
}

TEST_F(AudioSourceTest, DisablingOrDestroyingSilencesTheSource) {
  AudioSource* s = MakeSource("Music", music, true);
  s->loop = true;
  s->PlayOneShot(click);
  // Both ids are taken while the source is enabled, so that each voice can be asked about
  // afterwards.
  const VoiceId track = s->trackVoice(), effect = device.plays().back().voice;
  s->SetEnabled(false);
  EXPECT_FALSE(device.IsPlaying(track));
  EXPECT_FALSE(device.IsPlaying(effect));

  s->SetEnabled(true);  // plays on awake again
  const VoiceId again = s->trackVoice();
  EXPECT_TRUE(device.IsPlaying(again));
  // Destroying takes effect when the frame ends, hence the frame before the check.
  rt.Destroy(&s->gameObject());
  Frames(1);
  EXPECT_FALSE(device.IsPlaying(again));
}

TEST_F(AudioSourceTest, ADisabledSourceOrAnEmptyClipPlaysNothingAndSaysSo) {
  AudioSource* s = MakeSource("Clips");
  s->PlayOneShot(SoundClip());
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "SFX/Clips"));
  s->Play();  // no clip set
  s->SetEnabled(false);
  // Emptied so that the next match must come from the call on the disabled source.
  Log::Clear();
  s->PlayOneShot(click);
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "disabled"));
  EXPECT_TRUE(device.plays().empty());
}

// Sets the volume of the source beside it in Start, as the settings panel
// does with the stored music volume.
class VolumeOnStart : public Behaviour {
  LF_COMPONENT(VolumeOnStart)
 public:
  float volume = 1;
  void Reflect(Fields& f) override { LF_FIELD(f, volume); }
  // Needs an AudioSource on the same object. Start comes after the source has woken and begun its
  // play-on-awake track, which is the order under test.
  void Start() override { gameObject().GetComponent<AudioSource>()->SetVolume(volume); }
};
// Makes the type known by name, so the scene text can ask for a "VolumeOnStart".
LF_REGISTER_COMPONENT(VolumeOnStart)

// Brings a scene up inside a frame, before the frame ends, as a scene
// change does.
class LoadsInFrame : public Subsystem {
 public:
  // The scene to load in the next frame; empty when there is nothing to load.
  std::string text;
  void Animate(Runtime& rt, float) override {
    if (text.empty()) return;
    std::string error;
    EXPECT_TRUE(rt.LoadSceneText("Scene", text, &error)) << error;
    // One load per request, else each later frame would load the scene again.
    text.clear();
  }
};

// A play-on-awake track is first heard at the volume the scene's start-up
// gave it, never at the scene file's for a moment before.
TEST(PlayOnAwake, IsFirstHeardAtTheVolumeItsSceneStartUpSets) {
  const struct Case {
    const char* name;
    const char* setter;  // the VolumeOnStart beside the source, or ""
    bool midFrame;       // the scene comes up inside a frame rather than before the first
    float heard;
  } cases[] = {
      {"start-up silences it", R"(, {"type": "VolumeOnStart", "volume": 0})", false, 0.0f},
      {"start-up silences it at a scene change", R"(, {"type": "VolumeOnStart", "volume": 0})", true, 0.0f},
      {"start-up sets half", R"(, {"type": "VolumeOnStart", "volume": 0.5})", true, 0.5f},
      {"nothing sets it", "", true, 0.8f},
  };
  // The scene names its clip as an asset, so the content root is set before any scene loads.
  Runtime::SetContentRoot(LF_CONTENT_DIR);
  Assets::ClearCache();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime rt;
    RecordingAudioDevice& device = RecordingAudioDevice::InstallIn(rt);
    LoadsInFrame& loader = rt.Install(std::make_unique<LoadsInFrame>());
    // The setter text begins with a comma and lands after the AudioSource in the components list,
    // so an empty one still leaves valid JSON.
    const std::string scene = std::string(R"({"objects": [{"name": "Music", "components": [
        {"type": "AudioSource", "clip": "music_normal", "volume": 0.8, "loop": true, "playOnAwake": true})") +
                              c.setter + "]}]}";
    if (c.midFrame) {
      rt.Frame(0.02f);
      loader.text = scene;
      rt.Frame(0.02f);
    } else {
      std::string error;
      ASSERT_TRUE(rt.LoadSceneText("Scene", scene, &error)) << error;
    }
    auto* source = rt.Find("Music")->GetComponent<AudioSource>();
    ASSERT_NE(source->trackVoice(), 0u);
    EXPECT_TRUE(source->isPlaying()) << "a held track counts as playing";
    // In the mid-frame cases a frame has already ended since the track began, and the voice must
    // have been held silent through it.
    EXPECT_FLOAT_EQ(device.LoudestHeard(source->trackVoice()), 0.0f) << "nothing is heard before the start-up ran";
    for (int i = 0; i < 3; ++i) rt.Frame(0.02f);
    EXPECT_TRUE(source->isPlaying());
    // The loudest value so far also shows a brief slip: a moment at 0.8 before the drop to 0.5
    // would leave 0.8 here.
    EXPECT_FLOAT_EQ(device.LoudestHeard(source->trackVoice()), c.heard);
  }
}

// Effects started in a frame sound once that frame ends; stopped before, never.
TEST_F(AudioSourceTest, AnEffectIsHeardFromTheEndOfItsFrameAndAStoppedOneNever) {
  AudioSource* s = MakeSource("Clips");
  s->SetVolume(0.6f);
  Frames(1);
  s->PlayOneShot(click);
  const VoiceId heard = device.plays().back().voice;
  EXPECT_FLOAT_EQ(device.LoudestHeard(heard), 0.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(device.LoudestHeard(heard), 0.6f);

  s->PlayOneShot(grab);
  const VoiceId cut = device.plays().back().voice;
  // Stop reaches one-shots as well as the track, and comes before the frame end that would let the
  // effect sound.
  s->Stop();
  Frames(1);
  EXPECT_FLOAT_EQ(device.LoudestHeard(cut), 0.0f);
}

}  // namespace
}  // namespace lf::platform
