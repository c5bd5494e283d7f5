/*
 * Checks how the data directory, and the default database path inside it, follow the override,
 * XDG_DATA_HOME and HOME. The variables and the override belong to the whole process, so EnvVar
 * objects restore the former and the tests clear the latter.
 */
#include "platform/store/DataDirectory.h"
#include "platform/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

namespace lf::platform {
namespace {

// Sets or clears an environment variable for one test and puts it back.
class EnvVar {
 public:
  EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied before the change below, as setenv may invalidate the pointer.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~EnvVar() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Not copied, so the name must outlive the object; the tests pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

struct DirCase {
  const char* name;
  // nullopt means unset, which is tested apart from set but empty.
  std::optional<std::string> xdg;
  std::optional<std::string> home;
  std::string expected;
};

void PrintTo(const DirCase& c, std::ostream* out) { *out << c.name; }

class DataDirectoryCases : public testing::TestWithParam<DirCase> {};

TEST_P(DataDirectoryCases, FollowsEnvironment) {
  const DirCase& c = GetParam();
  // Clears an override left by an earlier test, which would hide the variables.
  DataDirectory::SetOverride("");
  EnvVar xdg("XDG_DATA_HOME", c.xdg);
  EnvVar home("HOME", c.home);
  EXPECT_EQ(DataDirectory::Path(), c.expected);
  EXPECT_EQ(KeyValueStore::DefaultPath(), c.expected + "/progress.db");
}

// A relative XDG_DATA_HOME counts as unset and falls back to HOME. With neither variable the
// directory is ".", so the database path becomes "./progress.db".
INSTANTIATE_TEST_SUITE_P(
    Env, DataDirectoryCases,
    testing::Values(DirCase{"xdg", "/data/x", "/home/p", "/data/x/lightfingers"},
                    DirCase{"xdgUnset", std::nullopt, "/home/p", "/home/p/.local/share/lightfingers"},
                    DirCase{"xdgEmpty", "", "/home/p", "/home/p/.local/share/lightfingers"},
                    DirCase{"xdgRelative", "rel/dir", "/home/p", "/home/p/.local/share/lightfingers"},
                    DirCase{"noHome", std::nullopt, std::nullopt, "."},
                    DirCase{"noHomeButXdg", "/data/x", std::nullopt, "/data/x/lightfingers"}),
    [](const testing::TestParamInfo<DirCase>& info) { return std::string(info.param.name); });

TEST(DataDirectory, OverrideWinsUntilCleared) {
  EnvVar xdg("XDG_DATA_HOME", "/data/x");
  DataDirectory::SetOverride("/tmp/elsewhere");
  EXPECT_EQ(DataDirectory::Path(), "/tmp/elsewhere");
  EXPECT_EQ(KeyValueStore::DefaultPath(), "/tmp/elsewhere/progress.db");
  DataDirectory::SetOverride("");
  EXPECT_EQ(DataDirectory::Path(), "/data/x/lightfingers");
}

}  // namespace
}  // namespace lf::platform
