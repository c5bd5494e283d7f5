/*
 * Plays one level twice, first with the autopilot while recording, then from the recording alone,
 * and compares the two state dumps. The runs are linked only through files in a temporary
 * directory, so the first must finish before the second starts.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/runtime/Game.h"

namespace lf::test {
namespace {

// A file that cannot be opened reads as an empty string.
std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The bot's hands are recorded like a player's: its run, played back from
// the recording without it, ends in the same state.
TEST(AutopilotReplay, ARecordedAutopilotRunPlaysBackToTheSameState) {
  // The process id keeps test processes running at once out of each other's files.
  const auto dir = std::filesystem::temp_directory_path() / ("lf-autopilot-replay-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "data");
  app::LaunchOptions o;
  o.headless = true;
  o.mode = 2;
  o.progression = 1;
  o.autopilot = "patient";
  o.seed = 3;
  o.seedGiven = true;
  o.frames = 3 * 60 * 60;
  o.dataDir = (dir / "data").string();
  o.autopilotReport = (dir / "report.txt").string();
  o.record = (dir / "run.json").string();
  o.dumpState = (dir / "recorded.json").string();
  {
    app::Game game(o);
    ASSERT_EQ(game.Run(), 0);
  }
  ASSERT_NE(Slurp(dir / "report.txt").find("result=won"), std::string::npos) << Slurp(dir / "report.txt");

  // Mode, seed and autopilot are left unset here.
  app::LaunchOptions r;
  r.headless = true;
  r.replay = o.record;
  r.dumpState = (dir / "replayed.json").string();
  {
    app::Game game(r);
    EXPECT_EQ(game.Run(), 0);
  }
  const std::string recorded = Slurp(dir / "recorded.json"), replayed = Slurp(dir / "replayed.json");
  // Two missing dumps would compare equal, so an empty one fails first.
  EXPECT_FALSE(recorded.empty());
  EXPECT_EQ(recorded, replayed);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace lf::test
