// `lightfingers --validate` as a designer runs it: the built game on a scene
// file, its findings on standard output and its exit code.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace lf {
namespace {

// Starts the built game through the shell and judges it by what a caller sees: its printed text
// and its exit code. Validate gathers both into a CommandRun, and the tests search the text for
// expected phrases. In the cases here the code is 0 for a clean scene, 1 for problems found and 2
// for a scene file that cannot be read.
struct CommandRun {
  int exitCode = -1;
  std::string out;  // standard output and error together
};

// The arguments reach the shell as they are, so a caller quotes a path that may hold spaces, as
// the fixture's test does.
CommandRun Validate(const std::string& args) {
  const std::string command = std::string("'") + LF_GAME_BINARY + "' --validate " + args + " 2>&1";
  CommandRun r;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  char buffer[4096];
  // Reads until the pipe ends before closing it, so the child can't stall on a full pipe or lose
  // its last lines.
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) r.out.append(buffer, n);
  const int status = pclose(p);
  // A child ended by a signal has no exit status; it gets -1, like a failed popen, which no test
  // expects.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

size_t Lines(const std::string& text) {
  size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

const std::string kFixture = std::string(LF_TEST_DIR) + "/content/scenes/EyelessGuardAndBlockedWardrobe.json";

TEST(ValidateCommand, NamesTheEyelessGuardAndTheWardrobeThatCannotBeLeft) {
  const CommandRun r = Validate("--scene-file '" + kFixture + "'");
  EXPECT_EQ(r.exitCode, 1) << r.out;
  EXPECT_NE(r.out.find("content/scenes/EyelessGuardAndBlockedWardrobe.json: /objects/1/components/0/fovOriginTransform: "
                       "guard \"Watchman\" has no eyes\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("content/scenes/EyelessGuardAndBlockedWardrobe.json: /objects/2 (HidableItem from "),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("prefabs/Wardrobe.json: /components/0/hidePointStand): hiding spot \"Wardrobe\" cannot be left "
                       "standing"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("lightfingers --validate: 3 problems in 1 scene\n"), std::string::npos) << r.out;
}

struct Case {
  const char* args;
  int exitCode;
  const char* says;
};

TEST(ValidateCommand, ExitsByWhatItFound) {
  const Case cases[] = {
      {"--scene Splash", 0, "lightfingers --validate: 1 scene clean ("},
      {"--scene NoSuchScene", 1, "scenes/NoSuchScene.json: no such scene file"},
      {"--scene-file /nonexistent/Room.json", 2, "/nonexistent/Room.json: cannot read the scene file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const CommandRun r = Validate(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    if (c.exitCode == 0) {
      EXPECT_EQ(Lines(r.out), 1u) << "a clean run says so in one line:\n" << r.out;
    }
  }
}

}  // namespace
}  // namespace lf
