/*
 * Checks how the command line and JSON input scripts become typed settings, and that what is
 * refused is named in the message. No game is started: text goes into ParseLaunchOptions or
 * ParseInputScript, and out come either the parsed values or an error string. Refusals are matched
 * by a fragment, so the rest of a message can change freely, but the flag or the event's path in
 * it is part of what is promised.
 */
#include <gtest/gtest.h>

#include "app/runtime/InputScript.h"
#include "app/runtime/LaunchOptions.h"

namespace lf::app {
namespace {

// Hands the error out only when a caller asks for it, so the tests of good arguments can leave it
// off. An empty optional means the arguments were refused.
std::optional<LaunchOptions> Parse(std::vector<std::string> args, std::string* errorOut = nullptr) {
  std::string error;
  auto o = ParseLaunchOptions(args, error);
  if (errorOut) *errorOut = error;
  return o;
}

TEST(LaunchOptionsTest, ReadsEveryFlag) {
  // The "-" after --dump-state begins like a flag but has to be taken as that flag's value.
  auto o = Parse({"--headless", "--frames", "120", "--dt", "0.02", "--seed", "7", "--dump-state", "-", "--script",
                  "s.json", "--data-dir", "/tmp/x", "--mode", "2", "--progression", "3", "--scene", "Level"});
  ASSERT_TRUE(o);
  EXPECT_TRUE(o->headless);
  // `frames`, `mode` and `progression` are optionals; reading them with * is valid here because
  // each flag was given.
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
  // With neither --frames nor a screenshot, a headless run gets 60 frames, so it ends by itself.
  EXPECT_EQ(*Parse({"--headless"})->frames, 60);

  auto paced = Parse({"--fps-cap", "0", "--multisample", "4"});
  ASSERT_TRUE(paced);
  // 0 is a legal cap, unlike -1, which the next test sees refused.
  EXPECT_EQ(paced->fpsCap, 0);
  EXPECT_EQ(paced->multisample, 4);
  EXPECT_EQ(Parse({"--fps-cap", "144"})->fpsCap, 144);
  EXPECT_FALSE(Parse({})->fpsCap) << "unset: the display's rate";
  EXPECT_FALSE(Parse({})->multisample) << "unset: chosen by the renderer";
}

TEST(LaunchOptionsTest, RefusesBadArgumentsByName) {
  struct Case {
    std::vector<std::string> args;
    const char* fragment;
  };
  // Several rules meet here: counts start from 1, so 0 is refused for --frames and --mode;
  // --progression means nothing without --mode; a scene is a name and not a path, so "../etc"
  // fails; and an empty string is treated as a value not given.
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
      {{"--fps-cap", "-1"}, "--fps-cap expects frames per second"},
      {{"--fps-cap", "fast"}, "--fps-cap expects frames per second"},
      {{"--multisample", "3"}, "--multisample expects 0, 2, 4 or 8"},
      {{"--data-dir", ""}, "--data-dir needs a value, got \"\""},
      {{"--script", ""}, "--script needs a value, got \"\""},
      {{"--scene-file", ""}, "--scene-file needs a value"},
      {{"--dump-state", ""}, "--dump-state needs a value"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Parse(c.args, &error));
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
  }
}

// Events come out sorted by frame, and those of the same frame keep their written order: frames 9,
// 3, 3, 12 become 3 (axis), 3 (press), 9, 12.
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
  // Stops the test here if the count is wrong, as the lines below index up to 3.
  ASSERT_EQ(s.events.size(), 4u);
  EXPECT_EQ(s.events[0].kind, ScriptEvent::Kind::Axis);
  EXPECT_EQ(s.events[1].kind, ScriptEvent::Kind::Press);
  EXPECT_EQ(s.events[1].target, "HUD/Start");
  EXPECT_EQ(s.events[2].frame, 9);
  // 0.5 and -0.25 are exact in binary, so comparing floats for equality is sound.
  EXPECT_EQ(s.events[3].value, platform::Vec2(0.5f, -0.25f));
}

TEST(InputScriptTest, BadScriptsNameTheEvent) {
  struct Case {
    const char* text;
    const char* fragment;
  };
  // The path in a message counts events from 0 in the order they are written in the file.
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

// Scripts are held to the controls that exist and to values a player could
// produce; every refusal names the event.
TEST(InputScriptTest, RefusesTyposAndAbsurdValuesNamingTheEvent) {
  struct Case {
    const char* text;
    const char* fragment;
  };
  // The limits apply at different stages. 1e400 does not fit a double, so the JSON reader stops
  // it; 1e308 does fit, but not a float, and the range check stops it. A frame of 1.0 is refused
  // although it is whole, because it is not written as an integer. 18446744073709551615 is 2^64 -
  // 1, an integer but no usable frame number. A key given twice is an error, so neither value
  // silently wins.
  const Case cases[] = {
      {R"({"events": [{"frame": 1, "axis": "Joystick", "value": [1e400, 0]}]})",
       "s.json: not valid JSON at /events/0/value/0: number overflow"},
      {R"({"events": [{"frame": 1, "drag": "Touchpad", "value": [1e308, 1e308]}]})",
       "s.json: /events/0/value/0: 1e+308 is beyond any control's range"},
      {R"({"events": [{"frame": 1, "tap": "JumpBtn"}, {"frame": 2, "drag": "Touchpad", "value": [0, -5000]}]})",
       "s.json: /events/1/value/1: a drag of -5000 in one frame is beyond 1000"},
      {R"({"events": [{"frame": 1, "hold": "SprintButton"}]})",
       "s.json: /events/0/hold: unknown button \"SprintButton\" (buttons: SprintBtn, CrouchBtn, JumpBtn, Interact, Pause)"},
      {R"({"events": [{"frame": 1, "tap": "Joystick"}]})", "/events/0/tap: unknown button \"Joystick\""},
      {R"({"events": [{"frame": 1, "axis": "Joystik", "value": [0, 1]}]})",
       "/events/0/axis: unknown control \"Joystik\" (two-axis controls: Joystick, Touchpad)"},
      {R"({"events": [{"frame": 1, "drag": "SprintBtn", "value": [0, 1]}]})", "/events/0/drag: unknown control"},
      {R"({"events": [], "frames": 10})", "s.json: /frames: unknown key \"frames\""},
      {R"({"events": [{"frame": 1.0, "tap": "JumpBtn"}]})",
       "s.json: /events/0/frame: expected a whole frame number (an integer of at least 1), got 1.0"},
      {R"({"events": [{"frame": 18446744073709551615, "tap": "JumpBtn"}]})", "/events/0/frame: expected a frame number from 1"},
      {R"({"events": [{"frame": 1, "tap": "JumpBtn", "tap": "CrouchBtn"}]})", "/events/0/tap: key given twice"},
  };
  for (const auto& c : cases) {
    InputScript s;
    std::string error;
    EXPECT_FALSE(ParseInputScript(c.text, "s.json", s, error)) << c.text;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
  }
}

// Each axis is clamped by itself, without scaling the other: (-3, 0.5) becomes (-1, 0.5). The
// corner (1, 1) is allowed, so a diagonal may be longer than 1.
TEST(InputScriptTest, AxesAreClampedToTheUnitSquare) {
  struct Case {
    float x, y;
    platform::Vec2 want;
  };
  const Case cases[] = {{1e30f, 1e30f, {1, 1}}, {-3, 0.5f, {-1, 0.5f}}, {0.25f, -2, {0.25f, -1}}, {0, 0, {0, 0}}};
  for (const auto& c : cases) {
    InputScript s;
    std::string error;
    // std::to_string writes plain decimals with six places: 0.25 becomes 0.250000 and loses
    // nothing, and 1e30 is written out in full digits.
    std::string text = R"({"events": [{"frame": 1, "axis": "Joystick", "value": [)" + std::to_string(c.x) + ", " +
                       std::to_string(c.y) + "]}]}";
    ASSERT_TRUE(ParseInputScript(text, "s.json", s, error)) << error;
    EXPECT_EQ(s.events[0].value, c.want) << text;
  }
}

}  // namespace
}  // namespace lf::app
