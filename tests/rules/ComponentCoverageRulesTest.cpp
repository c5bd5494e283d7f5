// The round trip of every registered component (ReflectionRoundTripTest)
// covers every component of the source only if each component class is in
// the registry under its own name. Read from the headers under src/: every
// class that names itself with LF_COMPONENT is registered, and no class
// derives from a named component without naming itself (it would dump and
// load as its base, and lose its own fields on the way).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "platform/core/ComponentRegistry.h"

namespace lf::test {
namespace {

namespace fs = std::filesystem;

const fs::path kSourceRoot = fs::path(LF_TEST_DIR).parent_path() / "src";

struct ClassDecl {
  std::string name, base, file;
  bool named = false;  // carries LF_COMPONENT(name)
};

// The classes of one header's text: name, first base, and whether the body
// names the class with LF_COMPONENT.
std::vector<ClassDecl> ReadClasses(const std::string& text, const std::string& file) {
  static const std::regex kClass(R"(\bclass\s+(\w+)\s*(?:final\s*)?:\s*public\s+(?:\w+::)*(\w+))");
  std::vector<ClassDecl> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kClass); it != std::sregex_iterator(); ++it) {
    ClassDecl c{(*it)[1], (*it)[2], file};
    const size_t from = size_t(it->position()), next = text.find("\nclass ", from + 1);
    const std::string body = text.substr(from, next == std::string::npos ? std::string::npos : next - from);
    c.named = body.find("LF_COMPONENT(" + c.name + ")") != std::string::npos;
    out.push_back(c);
  }
  return out;
}

std::vector<ClassDecl> SourceClasses() {
  std::vector<ClassDecl> out;
  for (const auto& entry : fs::recursive_directory_iterator(kSourceRoot)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".h") continue;
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (ClassDecl& c : ReadClasses(text, entry.path().lexically_relative(kSourceRoot).generic_string()))
      out.push_back(std::move(c));
  }
  return out;
}

TEST(ComponentCoverage, TheReaderFindsClassesAndTheirNames) {
  const auto classes = ReadClasses(
      "class Door : public Item {\n  LF_COMPONENT(Door)\n};\nclass Gate final : public lf::Door {\n};\n", "x.h");
  ASSERT_EQ(classes.size(), 2u);
  EXPECT_EQ(classes[0].name, "Door");
  EXPECT_EQ(classes[0].base, "Item");
  EXPECT_TRUE(classes[0].named);
  EXPECT_EQ(classes[1].name, "Gate");
  EXPECT_EQ(classes[1].base, "Door");
  EXPECT_FALSE(classes[1].named);
}

TEST(ComponentCoverage, EveryComponentClassIsRegisteredUnderItsOwnName) {
  const auto classes = SourceClasses();
  const auto names = platform::ComponentRegistry::Names();
  const std::set<std::string> registered(names.begin(), names.end());
  std::set<std::string> named;
  for (const ClassDecl& c : classes)
    if (c.named) named.insert(c.name);
  ASSERT_GT(named.size(), 40u) << "the headers under " << kSourceRoot << " were not read";
  for (const ClassDecl& c : classes) {
    if (c.named)
      EXPECT_TRUE(registered.count(c.name)) << "src/" << c.file << ": " << c.name
                                            << " is a component but not registered (LF_REGISTER_COMPONENT), so no scene "
                                               "can hold it and the round trip never sees it";
    else if (named.count(c.base))
      ADD_FAILURE() << "src/" << c.file << ": " << c.name << " derives from the component " << c.base
                    << " without LF_COMPONENT(" << c.name << "): it would be dumped and loaded as a " << c.base;
  }
  // And nothing is registered that the source does not declare (a stale name).
  for (const std::string& r : registered) EXPECT_TRUE(named.count(r)) << r << " is registered but declared nowhere";
}

}  // namespace
}  // namespace lf::test
