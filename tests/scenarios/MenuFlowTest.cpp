#include <gtest/gtest.h>

#include <filesystem>

#include "ScenarioRun.h"

namespace lf::test {
namespace {

namespace fs = std::filesystem;

// The game's own content, with a small three-room level in place of the
// real one, so that a headless player can win it by walking straight ahead.
std::string ContentWithRoomLevel(const fs::path& folder) {
  fs::remove_all(folder);
  fs::create_directories(folder / "scenes");
  for (const auto& entry : fs::directory_iterator(LF_CONTENT_DIR))
    if (entry.path().filename() != "scenes") fs::create_directory_symlink(entry.path(), folder / entry.path().filename());
  for (const char* scene : {"Splash.json", "Menu.json"})
    fs::create_symlink(fs::path(LF_CONTENT_DIR) / "scenes" / scene, folder / "scenes" / scene);
  fs::copy_file(LF_TEST_DIR "/scenarios/ThreeRooms.json", folder / "scenes" / "Level.json");
  return folder.string();
}

// From the splash through the menu into the third building, a win there,
// and back to the menu through the end screen: the cash and the building's
// first star are there.
TEST(MenuFlow, SplashMenuLevelWinAndBackToTheMenu) {
  app::LaunchOptions options;
  options.contentDir = ContentWithRoomLevel(fs::temp_directory_path() / ("lf-menu-flow-" + std::to_string(::getpid())));
  // The splash is done after 11 frames, each loading screen after 151. With
  // the ad manager up, the end screen's buttons come 2.2 s after the win.
  auto run = ScenarioRun::Play("menu-flow", 700, R"({"events": [
      {"frame": 15,  "press": "MenuCanvas/Modes/Mode2"},
      {"frame": 170, "press": "HUD/PanelsCanvas/StartCanvas/Card/StartButton"},
      {"frame": 172, "axis": "Joystick", "value": [0, 1]},
      {"frame": 267, "axis": "Joystick", "value": [0, 0]},
      {"frame": 272, "hold": "Interact"},
      {"frame": 530, "press": "HUD/PanelsCanvas/EndResults/MenuButton"}]})",
                               [](platform::KeyValueStore& s) {
                                 s.SetInt("GTutorialStep", 1);
                                 s.SetInt("UnlockedModes", 2);
                                 s.SetInt("Cash", 40);
                               },
                               options);
  fs::remove_all(options.contentDir);
  platform::Runtime::SetContentRoot(LF_CONTENT_DIR);  // the content root is the process's
  ASSERT_TRUE(run.scriptFailures.empty()) << run.scriptFailures.front();
  EXPECT_EQ(run.state["scene"], "Menu");
  EXPECT_EQ(run.StoreInt("GModeID"), 2);
  EXPECT_EQ(run.StoreInt("Cash"), 40 + 60);
  EXPECT_EQ(run.StoreInt("GModeProgress2"), 1);
  EXPECT_EQ(run.StoreInt("GTotalModes"), 3);
  EXPECT_EQ((*run.Fields("MenuCanvas/Cash/Value", "Text"))["text"], "100");
  EXPECT_TRUE(run.Active("MenuCanvas/Modes/Mode2/Markers/Star0/Lit"));
  EXPECT_FALSE(run.Active("MenuCanvas/Modes/Mode2/Markers/Star1/Lit"));
  EXPECT_FALSE(run.Active("MenuCanvas/Modes/Mode0/Markers/Star0/Lit"));
  EXPECT_EQ(run.state["timeScale"], 1.0);
}

// Esc in the menu asks nothing and changes nothing; with the settings
// panel open it closes the panel, as its Done button does.
TEST(MenuFlow, EscInTheMenuOnlyClosesTheSettings) {
  app::LaunchOptions options;
  options.scene = "Menu";
  auto plain = ScenarioRun::Play("menu-esc", 12, R"({"events": [
      {"frame": 3, "tap": "Pause"}, {"frame": 6, "tap": "Pause"}]})", {}, options);
  ASSERT_TRUE(plain.scriptFailures.empty()) << plain.scriptFailures.front();
  EXPECT_EQ(plain.state["scene"], "Menu");
  EXPECT_FALSE(plain.Active("Loading"));
  EXPECT_FALSE(plain.Active("Settings/SettingsCanvas"));
  EXPECT_EQ(plain.state["timeScale"], 1.0);
  EXPECT_EQ(plain.state["store"].find("GModeID"), plain.state["store"].end());

  auto open = ScenarioRun::Play("menu-esc-settings", 12, R"({"events": [
      {"frame": 2, "press": "MenuCanvas/SettingsButton"}, {"frame": 6, "tap": "Pause"}]})", {}, options);
  ASSERT_TRUE(open.scriptFailures.empty()) << open.scriptFailures.front();
  EXPECT_FALSE(open.Active("Settings/SettingsCanvas"));
  EXPECT_EQ(open.state["scene"], "Menu");

  auto still = ScenarioRun::Play("menu-settings-open", 12, R"({"events": [
      {"frame": 2, "press": "MenuCanvas/SettingsButton"}]})", {}, options);
  EXPECT_TRUE(still.Active("Settings/SettingsCanvas"));
}

}  // namespace
}  // namespace lf::test
