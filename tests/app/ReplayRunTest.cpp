/*
 * Checks that a recorded run plays back to exactly the state it ended in, and that a run which
 * cannot go on says why. Most tests start the built game as a child process inside a temporary
 * directory and judge it by its exit code, its stderr and the files it leaves there. The usual
 * path is to prepare the stored progress, record a run and dump its state, replay the recording,
 * and compare the dumps byte for byte. One test drives Game within this process instead, and the
 * last only parses options.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/runtime/Game.h"
#include "app/runtime/LaunchOptions.h"
#include "platform/core/Runtime.h"
#include "platform/store/StateWriter.h"
#include "platform/core/AppVersion.h"
#include "platform/input/Replay.h"
#include "platform/store/KeyValueStore.h"

namespace lf::app {
namespace {

namespace fs = std::filesystem;
using platform::Replay;

// Reads in binary so that comparisons see the exact bytes. A file that cannot be opened gives an
// empty string and no error, so a caller must check for empty before trusting that two files
// match.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The built game, run as a player would; stderr is kept in `log`.
struct GameRun {
  // Stays -1 when the command did not exit normally, which no expected code equals.
  int code = -1;
  std::string log;
};

// The shell changes into `dir` first, so relative paths in `args` land there. `args` is pasted in
// unquoted for the shell to split, so a value with spaces needs its own quotes. Each launch
// overwrites stderr.txt, and the log holds that run alone.
GameRun Launch(const std::string& args, const fs::path& dir, bool window = false) {
  const fs::path log = dir / "stderr.txt";
  std::string cmd = std::string("cd '") + dir.string() + "' && ";
  if (window) {
    // The tests run with the dummy video driver; this run wants a real window.
    cmd += "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ";
    // With no display to use, a virtual one is started around the game; -a picks a free server
    // number, so runs side by side do not collide.
    if (!std::getenv("DISPLAY")) cmd += "xvfb-run -a -s '-screen 0 1280x720x24' ";
  }
  cmd += std::string("'") + LF_GAME_BINARY + "' " + args + " 2>'" + log.string() + "' >/dev/null";
  GameRun r;
  // std::system returns a wait status and not the exit code, so it has to be unpacked.
  const int status = std::system(cmd.c_str());
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.log = Slurp(log);
  return r;
}

// Must accept the same two ways to a window that Launch uses: a display already there, or xvfb-run
// to make one.
bool CanOpenAWindow() {
  return std::getenv("DISPLAY") || std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

// A scene change that cannot be made (here to a scene that is not there, as
// with a damaged or missing file) stops the run with its reason, instead of
// leaving the player before a full loading bar with nothing said.
TEST(GameRun, AFailedSceneChangeStopsTheRunNamingWhatFailed) {
  const fs::path dir = fs::path(testing::TempDir()) / ("scene-change-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  std::ofstream(dir / "Leave.json") << R"({"objects": [{"name": "Loading", "components": [
      {"type": "Loading", "loadScene": true, "SceneToLoad": "NoSuchScene", "fillSpeed": 50}]}]})";
  // 600 frames is only an upper bound, so that the run ends even if the failed change does not
  // stop it; the exit code of 1 tells the two apart.
  const GameRun run = Launch("--headless --frames 600 --data-dir data --scene-file Leave.json", dir);
  EXPECT_EQ(run.code, 1) << run.log;
  EXPECT_NE(run.log.find("scene change to \"NoSuchScene\" failed"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("NoSuchScene.json"), std::string::npos) << "names the file: " << run.log;
  fs::remove_all(dir);
}

class ReplayRun : public testing::Test {
 protected:
  void SetUp() override {
    // Test name and process id together give each test its own directory, even when tests run in
    // parallel. It is emptied first in case an earlier run was cut off before TearDown.
    dir = fs::path(testing::TempDir()) / ("replay-run-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                                                std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

// Starts the first level, walks, looks, sprints, jumps and pauses.
constexpr const char* kWalk = R"({"events": [
  {"frame": 3, "press": "HUD/PanelsCanvas/StartCanvas/Card/StartButton"},
  {"frame": 8, "axis": "Joystick", "value": [0, 1]},
  {"frame": 15, "drag": "Touchpad", "value": [0.4, -0.1]},
  {"frame": 20, "hold": "SprintBtn"},
  {"frame": 45, "release": "SprintBtn"},
  {"frame": 50, "tap": "JumpBtn"},
  {"frame": 60, "axis": "Joystick", "value": [0.6, -0.4]},
  {"frame": 80, "tap": "Pause"}]})";

TEST_F(ReplayRun, AWindowedRunReplaysWithoutAWindowBitForBit) {
  if (!CanOpenAWindow()) GTEST_SKIP() << "no X display and no xvfb-run";
  std::ofstream(dir / "walk.json") << kWalk;
  // A player past the tutorial: the start panel comes up at once. The
  // replay must start from this stored value to press it too.
  platform::KeyValueStore::Open((dir / "data" / "progress.db").string())->SetInt("GTutorialStep", 1);
  // Recording and state dump come from one run, so recorded.json is the state the replay has to
  // reach. Mode, progression and window size are given only here; the replay must take them from
  // run.json.
  const GameRun recorded = Launch(
      "--frames 90 --mode 1 --progression 1 --data-dir data --script walk.json --record run.json "
      "--dump-state recorded.json --width 320 --height 180 --fps-cap 0",
      dir, true);
  ASSERT_EQ(recorded.code, 0) << recorded.log;

  Replay replay;
  std::string error;
  // The loader is given this build's version because a replay made by another version is refused.
  ASSERT_TRUE(platform::LoadReplay((dir / "run.json").string(), platform::AppVersion(), replay, error)) << error;
  // One frame time is kept for each frame, 90 in all. Stopping here on a wrong count also keeps
  // frames[0] below from reading an empty list.
  ASSERT_EQ(replay.frames.size(), 90u);
  float shortest = replay.frames[0], longest = replay.frames[0];
  for (float dt : replay.frames) shortest = std::min(shortest, dt), longest = std::max(longest, dt);
  // If all frame times were equal, a replay that ignored them and used a fixed step could still
  // match; uneven ones make the comparison mean something.
  EXPECT_LT(shortest, longest) << "a window runs on the clock's frame times";
  EXPECT_EQ(replay.windowWidth, 320);
  bool pressed = false;
  for (const auto& e : replay.events) pressed = pressed || e.event.kind == platform::InputEvent::Kind::Press;
  EXPECT_TRUE(pressed) << "the start button's press is in the replay";

  // The replay keeps its run's writes away from the player's data.
  fs::create_directories(dir / "player");
  // Given an empty data directory, so the stored tutorial step can only come from the recording,
  // and anything the replay wrote there would show in the check below.
  const GameRun replayed =
      Launch("--headless --replay run.json --data-dir player --dump-state replayed.json", dir);
  ASSERT_EQ(replayed.code, 0) << replayed.log;
  const std::string a = Slurp(dir / "recorded.json"), b = Slurp(dir / "replayed.json");
  // Two missing dumps would both read as empty and compare equal, so one is required to have
  // content.
  ASSERT_FALSE(a.empty());
  // Compared as a bool so that a failure prints this message and not two whole dumps.
  EXPECT_TRUE(a == b) << "the state at the end of the replay differs from the recorded run's";
  EXPECT_TRUE(fs::is_empty(dir / "player"));

  // Without its inputs the same start makes another run, so the dumps do tell runs apart.
  replay.events.clear();
  // The control: same start and frame times, no inputs. If this dump matched as well, equal dumps
  // would prove nothing about the replayed inputs.
  ASSERT_TRUE(platform::SaveReplay((dir / "still.json").string(), replay, error)) << error;
  const GameRun still = Launch("--headless --replay still.json --dump-state still-state.json", dir);
  ASSERT_EQ(still.code, 0) << still.log;
  EXPECT_NE(Slurp(dir / "still-state.json"), a);
}

TEST_F(ReplayRun, ABadReplayIsRefusedWithWhatAndWhere) {
  // The smallest replay that runs: this build's version, a scene, a mode and two frames. It is
  // played once to show it works, so the refusals below come from what each case changes.
  Replay r;
  r.version = std::string(platform::AppVersion());
  r.scene = "Level";
  r.mode = 1;
  r.frames = {0.016f, 0.016f};
  std::string error;
  ASSERT_TRUE(platform::SaveReplay((dir / "good.json").string(), r, error)) << error;
  const GameRun good = Launch("--headless --replay good.json --dump-state s.json", dir);
  ASSERT_EQ(good.code, 0) << good.log;

  r.version = "0.0.1";
  ASSERT_TRUE(platform::SaveReplay((dir / "old.json").string(), r, error)) << error;
  // `r` carries the old version by now, but half of its text is not valid JSON, so that error
  // comes before any version can be read.
  std::string text = platform::ReplayText(r);
  std::ofstream(dir / "cut.json") << text.substr(0, text.size() / 2);
  // Written by hand because a Replay holds typed events and could not carry the kind "warp". It
  // uses the current version, so the loader gets past that check and as far as the event.
  std::ofstream(dir / "odd.json") << "{\"replay\": 1, \"version\": \"" << platform::AppVersion()
                                  << "\", \"seed\": 1, \"scene\": \"Level\", \"window\": [320, 180], "
                                     "\"screen\": [320, 180], \"store\": [], \"frames\": [0.1], "
                                     "\"events\": [{\"frame\": 1, \"at\": \"begin\", \"kind\": \"warp\"}]}";
  struct Case {
    std::string args;
    int code;
    std::string fragment;
  };
  // Exit code 2 is for options that contradict each other before any file is read; 1 is for a
  // replay that cannot be used. Asking for 5 frames of a replay that holds 2 gives 1, since the
  // count is known only from the file.
  const Case cases[] = {
      {"--headless --replay old.json", 1, "old.json: made by version 0.0.1"},
      {"--headless --replay cut.json", 1, "cut.json: not valid JSON"},
      {"--headless --replay odd.json", 1, "odd.json: /events/0/kind: unknown kind \"warp\""},
      {"--headless --replay missing.json", 1, "missing.json: cannot read the replay"},
      {"--headless --replay good.json --frames 5", 1, "holds 2 frames"},
      {"--headless --replay good.json --seed 3", 2, "cannot be combined with --seed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const GameRun run = Launch(c.args, dir);
    EXPECT_EQ(run.code, c.code) << run.log;
    EXPECT_NE(run.log.find(c.fragment), std::string::npos) << run.log;
  }
}

// What F9 does: the run so far, kept in the data directory, plays back to
// the state the run was in when it was kept.
TEST_F(ReplayRun, TheRunSoFarIsKeptInTheDataDirectoryAndReplaysToItsState) {
  std::ofstream(dir / "walk.json") << kWalk;
  platform::KeyValueStore::Open((dir / "data" / "progress.db").string())->SetInt("GTutorialStep", 1);
  LaunchOptions o;
  o.headless = true;
  o.mode = 1;
  o.dataDir = (dir / "data").string();
  o.script = (dir / "walk.json").string();
  o.record = (dir / "unused.json").string();
  std::string kept, state, error;
  {
    Game game(o);
    ASSERT_TRUE(game.Start(error)) << error;
    // An empty path means nothing was saved.
    EXPECT_EQ(game.SaveReplayNow(error), "") << "nothing to keep before the first frame";
    // 70 steps take in the walk, the jump and the turn at frame 60 but stop before the pause at
    // frame 80, so the kept state is of a level in play.
    for (int i = 0; i < 70; ++i) game.Step();
    kept = game.SaveReplayNow(error);
    ASSERT_FALSE(kept.empty()) << error;
    // Taken before any further step, so it is the state at the very frame where the kept replay
    // ends.
    state = platform::StateJson(game.runtime(), game.store());
    const std::string second = game.SaveReplayNow(error);
    EXPECT_NE(second, kept) << "a second press in the same second keeps its own file";
  }
  EXPECT_EQ(fs::path(kept).parent_path(), dir / "data" / "replays");
  LaunchOptions r;
  r.headless = true;
  r.replay = kept;
  r.dumpState = (dir / "replayed.json").string();
  {
    // The first game is already destroyed at the end of its block. Run() plays the frames the
    // replay holds and then writes the dump.
    Game replay(r);
    ASSERT_EQ(replay.Run(), 0);
  }
  // The dump file ends in a newline that StateJson does not add.
  EXPECT_TRUE(Slurp(dir / "replayed.json") == state + "\n");
}

TEST(ReplayOptions, AReplayTakesItsStartFromTheFileAlone) {
  // Every value here is one its flag could take by itself, so the refusal has to be about the
  // combination. --data-dir and --dump-state are absent because a replay may be given them, as the
  // tests above do.
  const std::pair<const char*, const char*> others[] = {
      {"--record", "x.json"}, {"--script", "s.json"}, {"--seed", "3"}, {"--dt", "0.02"}, {"--scene", "Level"},
      {"--scene-file", "a.json"}, {"--mode", "2"}, {"--width", "800"}, {"--height", "600"}};
  for (const auto& [other, value] : others) {
    SCOPED_TRACE(other);
    std::string error;
    EXPECT_FALSE(ParseLaunchOptions({"--replay", "r.json", other, value}, error));
    EXPECT_NE(error.find(std::string("cannot be combined with ") + other), std::string::npos) << error;
  }
  std::string error;
  // The pair is refused with --headless too; the next two calls give each flag without the other
  // and must pass, which pins the refusal on the pair.
  auto o = ParseLaunchOptions({"--replay", "r.json", "--headless", "--record", "x.json"}, error);
  EXPECT_FALSE(o);
  o = ParseLaunchOptions({"--record", "x.json", "--headless"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->record, "x.json");
  o = ParseLaunchOptions({"--replay", "r.json", "--headless"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->replay, "r.json");
  EXPECT_FALSE(o->frames) << "a replay runs the frames it holds";
}

}  // namespace
}  // namespace lf::app
