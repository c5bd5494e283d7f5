#include <gtest/gtest.h>

#include "app/runtime/InputScript.h"
#include "app/runtime/LaunchOptions.h"

namespace lf::app {
namespace {

std::optional<LaunchOptions> Parse(std::vector<std::string> args, std::string* errorOut = nullptr) {
  std::string error;
  auto o = ParseLaunchOptions(args, error);
  if (errorOut) *errorOut = error;
  return o;
}

TEST(LaunchOptionsTest, ReadsEveryFlag) {
  auto o = Parse({"--headless", "--frames", "120", "--dt", "0.02", "--seed", "7", "--dump-state", "-", "--script",
                  "s.json", "--data-dir", "/tmp/x", "--mode", "2", "--progression", "3", "--scene", "Level"});
  ASSERT_TRUE(o);
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(*o->frames, 120);
  EXPECT_FLOAT_EQ(o->dt, 0.02f);
  EXPECT_EQ(o->seed, 7u);
  EXPECT_EQ(o->dumpState, "-");
  EXPECT_EQ(o->script, "s.json");
  EXPECT_EQ(o->dataDir, "/tmp/x");
  EXPECT_EQ(*o->mode, 2);
  EXPECT_EQ(*o->progression, 3);

  auto w = Parse({"--width", "2340", "--height", "1080", "--fullscreen", "--screenshot", "a.png"});
  ASSERT_TRUE(w);
  EXPECT_EQ(w->width, 2340);
  EXPECT_TRUE(w->fullscreen);
  EXPECT_EQ(*w->frames, 30);  // a screenshot without --frames takes frame 30
  EXPECT_EQ(*Parse({"--headless"})->frames, 60);
}

TEST(LaunchOptionsTest, RefusesBadArgumentsByName) {
  struct Case {
    std::vector<std::string> args;
    const char* fragment;
  };
  const Case cases[] = {
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "ten"}, "--frames expects"},
      {{"--frames", "0"}, "--frames expects"},
      {{"--dt", "-1"}, "--dt expects"},
      {{"--mode", "0"}, "--mode counts from 1"},
      {{"--progression", "2"}, "--progression needs --mode"},
      {{"--width", "10"}, "--width expects"},
      {{"--scene", "../etc"}, "--scene expects a scene name"},
      {{"--headless", "--screenshot", "x.png"}, "--screenshot needs a window"},
      {{"--bogus"}, "unknown option \"--bogus\""},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Parse(c.args, &error));
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
  }
}

TEST(InputScriptTest, ParsesEventsInFrameOrder) {
  InputScript s;
  std::string error;
  ASSERT_TRUE(ParseInputScript(R"({"events": [
      {"frame": 9, "hold": "SprintBtn"},
      {"frame": 3, "axis": "Joystick", "value": [0, 1]},
      {"frame": 3, "press": "HUD/Start"},
      {"frame": 12, "drag": "Touchpad", "value": [0.5, -0.25]}]})",
                               "s.json", s, error))
      << error;
  ASSERT_EQ(s.events.size(), 4u);
  EXPECT_EQ(s.events[0].kind, ScriptEvent::Kind::Axis);
  EXPECT_EQ(s.events[1].kind, ScriptEvent::Kind::Press);
  EXPECT_EQ(s.events[1].target, "HUD/Start");
  EXPECT_EQ(s.events[2].frame, 9);
  EXPECT_EQ(s.events[3].value, platform::Vec2(0.5f, -0.25f));
}

TEST(InputScriptTest, BadScriptsNameTheEvent) {
  struct Case {
    const char* text;
    const char* fragment;
  };
  const Case cases[] = {
      {R"({"events": [{"hold": "X"}]})", "s.json: /events/0/frame"},
      {R"({"events": [{"frame": 1, "jump": "X"}]})", "/events/0: unknown key \"jump\""},
      {R"({"events": [{"frame": 1, "axis": "Joystick"}]})", "/events/0/value: expected [x, y]"},
      {R"({"events": [{"frame": 1, "hold": "A", "tap": "B"}]})", "exactly one of"},
      {R"({"events": [{"frame": 1, "hold": "A", "value": [1, 1]}]})", "only axis and drag take a value"},
      {R"({"evts": []})", "expected {\"events\""},
      {R"({"events": [)", "not valid JSON"},
  };
  for (const auto& c : cases) {
    InputScript s;
    std::string error;
    EXPECT_FALSE(ParseInputScript(c.text, "s.json", s, error));
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace lf::app
