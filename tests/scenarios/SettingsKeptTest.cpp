#include <gtest/gtest.h>

#include <filesystem>

#include "app/runtime/Game.h"
#include "audio/SFX.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "ui/UIManager.h"

namespace lf::test {
namespace {

namespace fs = std::filesystem;

class Session {
 public:
  explicit Session(const std::string& dataDir) {
    app::LaunchOptions o;
    o.headless = true;
    o.seedGiven = true;
    o.seed = 1;
    o.dataDir = dataDir;
    game_ = std::make_unique<app::Game>(o);
    std::string error;
    started_ = game_->Start(error);
    EXPECT_TRUE(started_) << error;
  }
  bool started() const { return started_; }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) game_->Step();
  }
  // Frames until `scene` is up (and has had a frame), at most `limit`.
  bool WaitFor(const std::string& scene, int limit = 400) {
    for (int i = 0; i < limit; ++i) {
      game_->Step();
      if (game_->runtime().activeSceneName() == scene) {
        game_->Step();
        return true;
      }
    }
    return false;
  }
  bool Press(const std::string& path) {
    std::string reason;
    const bool ok = platform::UISystem::PressButton(game_->runtime().Find(path), &reason);
    EXPECT_TRUE(ok) << path << ": " << reason;
    game_->Step();
    return ok;
  }
  template <class T>
  T* Get(const std::string& path) const {
    platform::GameObject* o = game_->runtime().Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }

 private:
  std::unique_ptr<app::Game> game_;
  bool started_ = false;
};

// A new player picks the flat, plays, pauses, turns the music up in the
// settings and leaves for the menu; the next start has the setting back,
// on the slider, the label and the music channel.
TEST(SettingsKept, MusicVolumeSetInALevelIsThereAfterARestart) {
  const fs::path data = fs::temp_directory_path() / ("lf-settings-kept-" + std::to_string(::getpid()));
  fs::remove_all(data);
  {
    Session s(data.string());
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.WaitFor("Menu"));
    ASSERT_TRUE(s.Press("MenuCanvas/Modes/Mode0"));
    ASSERT_TRUE(s.WaitFor("Level"));
    UIManager::ins->StartGame();  // the briefing's button, once the first-run hints are done
    s.Steps(2);
    ASSERT_TRUE(s.Press("HUD/ControlsCanvas/PauseButton"));
    ASSERT_TRUE(s.Press("HUD/PanelsCanvas/PauseCanvas/Card/SettingsButton"));
    auto* slider = s.Get<platform::Slider>("HUD/Settings/SettingsCanvas/Card/Music/Slider");
    ASSERT_NE(slider, nullptr);
    slider->SetValue(0.8f);
    EXPECT_FLOAT_EQ(SFX::ins->Source_bg->volume(), 0.8f);
    ASSERT_TRUE(s.Press("HUD/Settings/SettingsCanvas/Card/DoneButton"));
    ASSERT_TRUE(s.Press("HUD/PanelsCanvas/PauseCanvas/Card/MenuButton"));
    ASSERT_TRUE(s.WaitFor("Menu"));
  }
  {
    Session s(data.string());
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.WaitFor("Menu"));
    EXPECT_FLOAT_EQ(SFX::ins->Source_bg->volume(), 0.8f) << "the menu music plays at the kept volume";
    ASSERT_TRUE(s.Press("MenuCanvas/SettingsButton"));
    EXPECT_FLOAT_EQ(s.Get<platform::Slider>("Settings/SettingsCanvas/Card/Music/Slider")->GetValue(), 0.8f);
    EXPECT_EQ(s.Get<platform::Text>("Settings/SettingsCanvas/Card/Music/Value")->GetText(), "80%");
  }
  fs::remove_all(data);
}

}  // namespace
}  // namespace lf::test
