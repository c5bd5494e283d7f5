// Each reflected field is written once: a field named after its member goes
// through LF_FIELD, which takes the name from the member, so a rename cannot
// leave the scene format and the code disagreeing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace lf::test {
namespace {

namespace fs = std::filesystem;

const fs::path kSourceRoot = fs::path(LF_TEST_DIR).parent_path() / "src";

// A field call that spells out the member's own name as its label.
bool SpellsOutMemberName(const std::string& line) {
  static const std::regex kCall(R"re(\.field\(\s*"(\w+)"\s*,\s*(\w+)\s*\))re");
  for (std::sregex_iterator it(line.begin(), line.end(), kCall), end; it != end; ++it)
    if ((*it)[1] == (*it)[2]) return true;
  return false;
}

TEST(FieldNamesRules, TheCheckTellsCallsApart) {
  struct Case {
    const char* line;
    bool flagged;
  };
  const Case cases[] = {
      {R"(  f.field("speed", speed);)", true},
      {R"(  fields.field( "radius" , radius );)", true},
      {R"(  LF_FIELD(f, speed);)", false},
      {R"(  f.field("volume", volume_);)", false},
      {R"(  f.field("itemType", type);)", false},
      {R"(  f.field("", list_[i]);)", false},
  };
  for (const auto& c : cases) EXPECT_EQ(SpellsOutMemberName(c.line), c.flagged) << c.line;
}

TEST(FieldNamesRules, NoFieldSpellsOutItsMembersName) {
  int filesRead = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kSourceRoot)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    ++filesRead;
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
      if (SpellsOutMemberName(line))
        ADD_FAILURE() << entry.path().lexically_relative(kSourceRoot).generic_string() << ":"
                      << number << ": write it as LF_FIELD(f, member)";
  }
  EXPECT_GT(filesRead, 100);
}

}  // namespace
}  // namespace lf::test
