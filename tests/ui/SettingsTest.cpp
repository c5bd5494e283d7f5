// The settings panel on a small fixture: the stored values reach the
// sliders, labels, music channel and touchpad before the first frame, and
// every change is stored at once.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "audio/SFX.h"
#include "levels/DB.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/Touchpad.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/Settings.h"

namespace lf::test {
namespace {

using platform::AudioSource;
using platform::KeyValueStore;
using platform::Runtime;
using platform::Slider;

// A panel with every control, or without the sensitivity slider.
std::string SettingsFixture(bool withSensitivitySlider) {
  // Builds one settings row: a slider whose onValueChanged calls the given method on the object
  // named Panel, and a label that starts as "?". A label still reading "?" after loading was
  // therefore not written by the panel.
  auto row = [](const std::string& name, const std::string& method, float lo, float hi) {
    return R"({"name": ")" + name + R"(", "children": [
        {"name": "Slider", "components": [{"type": "RectTransform"}, {"type": "Slider", "minValue": )" +
           std::to_string(lo) + R"(, "maxValue": )" + std::to_string(hi) +
           R"(, "onValueChanged": {"calls": [{"target": "Panel", "method": ")" + method + R"("}]}}]},
        {"name": "Value", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "?"}]}]})";
  };
  // The fragment carries its own trailing comma, so the JSON stays valid whether it is there or
  // not. Without it the Sensitivity row and its slider still stand in the scene; just the panel's
  // reference to the slider is gone.
  std::string sens = withSensitivitySlider ? R"("sensitivitySlider": "Rows/Sensitivity/Slider",)" : "";
  // The starting volumes 0.3 and 0.9 and the touchpad's 7 differ from the fresh-store values 0.5
  // and 1.3. A check that finds 0.5 or 1.3 thus proves that the panel wrote it, and one that finds
  // 7 proves that it did not.
  return R"({"objects": [
    {"name": "Audio", "components": [{"type": "SFX"}],
     "children": [{"name": "Music", "components": [{"type": "AudioSource", "volume": 0.3}]},
                  {"name": "Effects", "components": [{"type": "AudioSource", "volume": 0.9}]}]},
    {"name": "Pad", "components": [{"type": "RectTransform"}, {"type": "Touchpad", "sensitivity": 7}]},
    {"name": "Rows", "children": [)" + row("Music", "SetMusic", 0, 1) + ", " + row("Effects", "SetSFX", 0, 1) +
         ", " + row("Sensitivity", "SetSensitivity", 0.2f, 4) + R"(,
      {"name": "Options", "children": [{"name": "Low"}, {"name": "Medium"}, {"name": "High"}]}]},
    {"name": "Panel", "components": [{"type": "Settings",
       "musicSlider": "Rows/Music/Slider", "musicTxt": "Rows/Music/Value",
       "sfxSlider": "Rows/Effects/Slider", "sfxTxt": "Rows/Effects/Value", )" + sens + R"(
       "sensTxt": "Rows/Sensitivity/Value", "touchPad": "Pad",
       "graphicImages": ["Rows/Options/Low", "Rows/Options/Medium", "Rows/Options/High"]}]}]})";
}

class SettingsPanel : public ::testing::Test {
 protected:
  void SetUp() override { KeyValueStore::SetCurrent(store.get()); }
  void TearDown() override {
    // The current store is a plain pointer to the fixture's member, so it is cleared before that
    // member is destroyed. SFX::ins is static as well and would otherwise carry over from one test
    // into the next.
    KeyValueStore::SetCurrent(nullptr);
    SFX::ins.reset();
  }
  // Loads the fixture and runs one frame. Stored values a test wants the panel to pick up must be
  // written before this call. A second call loads a new scene, so panel is looked up again. The
  // ASSERT leaves this helper, not the test that called it.
  void Open(bool withSensitivitySlider = true) {
    std::string error;
    ASSERT_TRUE(rt.LoadSceneText("Level", SettingsFixture(withSensitivitySlider), &error)) << error;
    rt.Frame(1.0f / 60);
    panel = rt.Find("Panel")->GetComponent<Settings>();
  }
  Slider* SliderOf(const std::string& row) const { return rt.Find("Rows/" + row + "/Slider")->GetComponent<Slider>(); }
  std::string Label(const std::string& row) const {
    return rt.Find("Rows/" + row + "/Value")->GetComponent<platform::Text>()->GetText();
  }
  float Volume(const std::string& source) const { return rt.Find("Audio/" + source)->GetComponent<AudioSource>()->volume(); }
  float PadSensitivity() const { return rt.Find("Pad")->GetComponent<platform::Touchpad>()->sensitivity; }
  bool Marked(const std::string& option) const { return rt.Find("Rows/Options/" + option)->activeSelf(); }

  // An in-memory store, new with the fixture object that gtest builds for each test. It is
  // declared before rt, so it is destroyed after it.
  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(":memory:");
  Runtime rt;
  platform::RecordingAudioDevice& device = platform::RecordingAudioDevice::InstallIn(rt);
  Settings* panel = nullptr;
};

// With nothing stored, the absent values show: 0.5 for both volumes, 1.3 for the sensitivity and
// option 0 for the quality. The source and the touchpad must agree with the labels, not keep the
// fixture's 0.3 and 7.
TEST_F(SettingsPanel, FreshStoreReadsHalfHalfAndOnePointThreeWithTheFirstOptionMarked) {
  Open();
  EXPECT_EQ(Label("Music"), "50%");
  EXPECT_EQ(Label("Effects"), "50%");
  EXPECT_EQ(Label("Sensitivity"), "1.3");
  EXPECT_FLOAT_EQ(SliderOf("Music")->GetValue(), 0.5f);
  EXPECT_FLOAT_EQ(Volume("Music"), 0.5f);
  EXPECT_FLOAT_EQ(PadSensitivity(), 1.3f);
  EXPECT_TRUE(Marked("Low"));
  EXPECT_FALSE(Marked("Medium"));
  EXPECT_FALSE(Marked("High"));
}

TEST_F(SettingsPanel, StoredValuesComeBackInTheNextScene) {
  // The DB functions write when given an argument and read when given none. These writes go to the
  // store SetUp made current, and they come before Open so that the panel finds them while
  // loading.
  DB::musicVolume(0.25f);
  DB::sfxVolume(1.0f);
  DB::sensitivity(3.0f);
  DB::qualityLevel(1);
  Open();
  EXPECT_EQ(Label("Music"), "25%");
  EXPECT_EQ(Label("Effects"), "100%");
  EXPECT_EQ(Label("Sensitivity"), "3.0");
  EXPECT_FLOAT_EQ(Volume("Music"), 0.25f);
  EXPECT_FLOAT_EQ(PadSensitivity(), 3.0f);
  EXPECT_TRUE(Marked("Medium"));
}

TEST_F(SettingsPanel, MovingTheMusicSliderSetsTheChannelStoresAndShowsIt) {
  Open();
  // Moving the slider runs the whole chain: onValueChanged calls SetMusic on the panel, which sets
  // the source, the store and the label. No frame runs before the checks, so the change has to
  // take effect within this call.
  SliderOf("Music")->SetValue(0.8f);
  EXPECT_FLOAT_EQ(Volume("Music"), 0.8f);
  EXPECT_FLOAT_EQ(DB::musicVolume(), 0.8f);
  EXPECT_EQ(Label("Music"), "80%");
}

TEST_F(SettingsPanel, TheEffectsSliderChangesNoSource) {
  Open();
  // Both volumes are read after Open, because opening already moves the music source from 0.3 to
  // the stored value. The comparison below then covers the slider's effect alone.
  const float music = Volume("Music"), effects = Volume("Effects");
  SliderOf("Effects")->SetValue(0.2f);
  EXPECT_FLOAT_EQ(DB::sfxVolume(), 0.2f);
  EXPECT_EQ(Label("Effects"), "20%");
  EXPECT_FLOAT_EQ(Volume("Music"), music);
  EXPECT_FLOAT_EQ(Volume("Effects"), effects);
}

TEST_F(SettingsPanel, SensitivityIsStoredAsItIsAndShownWithOneDecimal) {
  Open();
  // 2.25 has an exact binary form, so the stored value can be compared with plain equality. It is
  // also an exact tie between 2.2 and 2.3: the label rounds the half up, while the touchpad gets
  // the unrounded 2.25.
  SliderOf("Sensitivity")->SetValue(2.25f);
  EXPECT_EQ(DB::sensitivity(), 2.25f);
  EXPECT_EQ(Label("Sensitivity"), "2.3");
  EXPECT_FLOAT_EQ(PadSensitivity(), 2.25f);
}

TEST_F(SettingsPanel, LabelFormats) {
  struct Case {
    float value;
    const char* percent;
    const char* oneDecimal;
  };
  // Halves round up: 0.125 is 12.5 percent and shows as 13%, and 2.25 shows as 2.3. The two
  // formats round separately, so 0.994 reads 99% but 1.0. Values above 1 are not capped, hence
  // 130%.
  const Case cases[] = {{0, "0%", "0.0"},        {0.5f, "50%", "0.5"},    {0.8f, "80%", "0.8"},
                        {0.125f, "13%", "0.1"},  {0.994f, "99%", "1.0"},   {1, "100%", "1.0"},
                        {1.3f, "130%", "1.3"},   {2.25f, "225%", "2.3"},  {3.95f, "395%", "4.0"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Settings::Percent(c.value), c.percent) << c.value;
    EXPECT_EQ(Settings::OneDecimal(c.value), c.oneDecimal) << c.value;
  }
}

TEST_F(SettingsPanel, QualityMarksOneOptionAndAnOutOfRangeOneNone) {
  Open();
  panel->SetQuality(2);
  EXPECT_EQ(DB::qualityLevel(), 2);
  EXPECT_FALSE(Marked("Low"));
  EXPECT_FALSE(Marked("Medium"));
  EXPECT_TRUE(Marked("High"));

  // Written straight to the store, past the panel. Index 5 matches none of the three options, so
  // the reopened panel marks nothing, and it leaves the stored 5 as it is instead of replacing it.
  DB::qualityLevel(5);
  Open();
  EXPECT_FALSE(Marked("Low"));
  EXPECT_FALSE(Marked("Medium"));
  EXPECT_FALSE(Marked("High"));
  EXPECT_EQ(DB::qualityLevel(), 5);
}

TEST_F(SettingsPanel, WithoutASensitivitySliderTheTouchpadIsLeftAlone) {
  DB::sensitivity(2.0f);
  Open(false);
  // The fixture's own 7 survives although 2.0 is stored: without its slider the panel applies no
  // sensitivity at all, neither to the touchpad nor to the label.
  EXPECT_FLOAT_EQ(PadSensitivity(), 7.0f);
  EXPECT_EQ(Label("Sensitivity"), "?");
  EXPECT_EQ(Label("Music"), "50%");  // the rest still works
}

// A stored setting the panel could never have written (edited by hand, or
// damaged): the slider shows the nearest end of its range, or the key's
// absent value for what is not a number, and a warning names the key.
TEST_F(SettingsPanel, ADamagedStoredSettingIsNamedAndShownAsASoundOne) {
  const float inf = std::numeric_limits<float>::infinity();
  // Finite values go to the nearest end: 7.5 becomes 1 and reads 100%, -2 becomes 0, 1e30 becomes
  // 4. The infinities count as not a number, so they give the absent value, 1.3 or 50%, and not an
  // end of the range. The last case is a sound value and must log no warning.
  const struct {
    const char* key;
    float stored;
    const char* row;
    const char* label;
    bool warned;
  } cases[] = {
      {"musicVolume", 7.5f, "Music", "100%", true},
      {"sfxVolume", -2.0f, "Effects", "0%", true},
      {"sensitivity", 1e30f, "Sensitivity", "4.0", true},
      {"sensitivity", inf, "Sensitivity", "1.3", true},
      {"musicVolume", -inf, "Music", "50%", true},
      {"musicVolume", 0.8f, "Music", "80%", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
    // A new store for each case keeps an earlier damaged key from lingering. The assignment
    // destroys the old store, to which the current pointer still points, so SetCurrent has to
    // follow before anything reads a setting.
    store = KeyValueStore::Open(":memory:");
    KeyValueStore::SetCurrent(store.get());
    store->SetFloat(c.key, c.stored);
    // Cleared before Open because the log is shared by the cases: the last one expects no warning
    // about musicVolume, a key that earlier cases did warn about.
    platform::Log::Clear();
    Open();
    EXPECT_EQ(Label(c.row), c.label);
    EXPECT_EQ(platform::Log::Contains(platform::LogLevel::Warning, std::string("\"") + c.key + "\""), c.warned);
  }
}

}  // namespace
}  // namespace lf::test
