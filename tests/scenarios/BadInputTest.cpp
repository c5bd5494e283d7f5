/*
 * Feeds the game broken launch input and checks that Start returns false with an error naming the
 * place. Each refusal case fills LaunchOptions, builds its own app::Game and looks for a fragment
 * of the error, so the text around it may vary. The last test is the exception: its input is
 * accepted, and the complaint is looked for in the log.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sys/stat.h>

#include "platform/core/Log.h"

#include "ScenarioRun.h"

namespace lf::test {
namespace {

// The process id keeps test processes running side by side apart. Within one process a repeated
// name overwrites the earlier file, so a case must be done with its file before the next one
// writes.
std::string WriteTemp(const std::string& name, const std::string& text) {
  auto path = std::filesystem::temp_directory_path() / ("lf-bad-" + std::to_string(::getpid()) + "-" + name);
  // The unnamed stream closes at the end of this statement, so the text is on disk before the path
  // is handed out.
  std::ofstream(path) << text;
  return path.string();
}

// The game refuses to start on a broken scene or script and says exactly
// what is wrong and where, instead of crashing or running half a level.
TEST(BadInput, RefusedWithTheFileAndPlaceNamed) {
  struct Case {
    std::string scene, script, fragment;
  };
  const std::string goodScene = R"({"objects": [{"name": "A"}]})";
  // The first three cases break the scene and give no script; the last pairs a good scene with a
  // bad script, so its error has to come from the script.
  const Case cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "Teleporter"}]}]})", "",
       "/objects/0/components/0/type: unknown component type \"Teleporter\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "CashItem", "minValue": "lots"}]}]})", "",
       "/objects/0/components/0/minValue: expected a whole number"},
      {R"({"objects": [{"name": "A", "components": [{"type": "GameManager", "playerController": "Nobody"}]}]})",
       "", "/objects/0/components/0/playerController: dangling reference"},
      {goodScene, R"({"events": [{"frame": 0, "tap": "JumpBtn"}]})", "/events/0/frame"},
  };
  for (const auto& c : cases) {
    app::LaunchOptions o;
    o.headless = true;
    o.frames = 1;
    o.dataDir = (std::filesystem::temp_directory_path() / ("lf-bad-data-" + std::to_string(::getpid()))).string();
    o.sceneFile = WriteTemp("scene.json", c.scene);
    if (!c.script.empty()) o.script = WriteTemp("script.json", c.script);
    app::Game game(o);
    std::string error;
    EXPECT_FALSE(game.Start(error)) << c.fragment;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
  }
}

app::LaunchOptions Headless() {
  app::LaunchOptions o;
  o.headless = true;
  o.frames = 1;
  o.dataDir = (std::filesystem::temp_directory_path() / ("lf-bad-data-" + std::to_string(::getpid()))).string();
  return o;
}

// Input files that are endless, blocking or far too large are refused before
// a byte of them is read into memory.
TEST(BadInput, FilesThatAreNotPlainFilesOrTooLargeAreRefused) {
  const std::string fifo = WriteTemp("fifo", "");
  // mkfifo fails on a path that already exists, so the file WriteTemp made to get a unique path
  // has to go first.
  std::filesystem::remove(fifo);
  // Nothing ever opens the writing end, so a plain blocking open for reading would hang the test
  // instead of failing it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string big = WriteTemp("big.json", "");
  // 16u << 20 is 16,777,216 bytes; the extra one puts the file just past 16 MiB.
  std::filesystem::resize_file(big, (16u << 20) + 1);
  const std::string goodScene = WriteTemp("good.json", R"({"objects": [{"name": "A"}]})");
  struct Case {
    std::string sceneFile, script, fragment;
  };
  // Script cases use the good scene, so that the scene cannot be what is refused.
  const Case cases[] = {
      {"/dev/zero", "", "/dev/zero: cannot read the scene file: not a regular file"},
      {fifo, "", fifo + ": cannot read the scene file: not a regular file"},
      {big, "", big + ": cannot read the scene file: too large"},
      {goodScene, "/dev/zero", "/dev/zero: cannot read the input script: not a regular file"},
      {goodScene, fifo, fifo + ": cannot read the input script: not a regular file"},
      {goodScene, big, big + ": cannot read the input script: too large"},
      {goodScene, "/nonexistent/script.json", "/nonexistent/script.json: cannot read the input script: no such file"},
  };
  for (const auto& c : cases) {
    app::LaunchOptions o = Headless();
    o.sceneFile = c.sceneFile;
    o.script = c.script;
    app::Game game(o);
    std::string error;
    EXPECT_FALSE(game.Start(error));
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
  }
  std::filesystem::remove(fifo);
  std::filesystem::remove(big);
}

// --mode beyond the scene's modes is refused with the range that exists.
TEST(BadInput, ModeOutsideTheSceneIsRefusedWithTheRange) {
  struct Case {
    int mode;
    bool starts;
  };
  // The scene has a single mode and modes count from 1: 1 is the whole range, 2 the first value
  // beyond it.
  const Case cases[] = {{1, true}, {2, false}, {4, false}};
  for (const auto& c : cases) {
    app::LaunchOptions o = Headless();
    o.sceneFile = LF_TEST_DIR "/scenarios/CollectRoom.json";
    o.mode = c.mode;
    app::Game game(o);
    std::string error;
    EXPECT_EQ(game.Start(error), c.starts) << c.mode << ": " << error;
    if (!c.starts) {
      EXPECT_NE(error.find("--mode " + std::to_string(c.mode) + " is outside the modes of scene \"CollectRoom\": 1 to 1"),
                std::string::npos)
          << error;
    }
  }
}

TEST(BadInput, ScriptEventsAfterTheLastFrameAreReported) {
  // The log outlives a single test, so an earlier warning could otherwise satisfy the check below.
  platform::Log::Clear();
  app::LaunchOptions o = Headless();
  o.frames = 5;
  o.sceneFile = WriteTemp("good.json", R"({"objects": [{"name": "A"}]})");
  // With five frames, the event at frame 5 still counts as in time, leaving 9 and 6 late. The
  // first is picked by frame and not by position: /events/2 at frame 6 comes before /events/1 at
  // frame 9.
  o.script = WriteTemp("late.json", R"({"events": [{"frame": 5, "tap": "JumpBtn"}, {"frame": 9, "tap": "JumpBtn"},
                                                    {"frame": 6, "hold": "SprintBtn"}]})");
  app::Game game(o);
  std::string error;
  // Late events do not stop the start, and the warning is already logged when Start returns, as no
  // frame is stepped here.
  ASSERT_TRUE(game.Start(error)) << error;
  EXPECT_TRUE(platform::Log::Contains(platform::LogLevel::Warning,
                                      "2 event(s) come after the last frame 5 and will not run (the first: /events/2 at frame 6)"));
}

}  // namespace
}  // namespace lf::test
