/*
 * Checks that a WatchedList's version number rises on the ways of changing it listed here and
 * holds still while it is read. One test runs a table of small actions, giving each a fresh list
 * and comparing the version before and after. The other looks at copy assignment, where two lists
 * could end up with the same number.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "FieldAccess.h"
#include "platform/core/WatchedList.h"

namespace lf::test {
namespace {

using platform::WatchedList;

struct Step {
  const char* what;
  std::function<void(WatchedList<std::string>&)> act;
  bool edits;
};

TEST(WatchedList, EveryWayToChangeItMovesItsVersionAndReadingDoesNot) {
  // The reads go through std::as_const so that the const overloads are chosen; the editing rows
  // use the list as mutable.
  const std::vector<Step> steps = {
      {"const read of an item", [](auto& l) { (void)std::as_const(l)[0]; }, false},
      {"const iteration", [](auto& l) { for (const auto& s : std::as_const(l)) (void)s; }, false},
      {"size, empty and view", [](auto& l) { (void)(l.size() + l.empty() + l.view().size()); }, false},
      {"an item changed through []", [](auto& l) { l[1] = "walk"; }, true},
      {"an item changed through an iterator", [](auto& l) { *l.begin() = "rest"; }, true},
      {"front and back", [](auto& l) { l.back() += "!"; }, true},
      {"push_back", [](auto& l) { l.push_back("run"); }, true},
      {"emplace_back", [](auto& l) { l.emplace_back("swing"); }, true},
      {"erase", [](auto& l) { l.erase(l.view().begin()); }, true},
      {"assigned the same size", [](auto& l) { l = {"a", "b", "c"}; }, true},
      {"assigned a vector", [](auto& l) { l = std::vector<std::string>{"x"}; }, true},
      {"assigned another list", [](auto& l) { l = WatchedList<std::string>{"y", "z"}; }, true},
      {"resize", [](auto& l) { l.resize(7); }, true},
      {"clear", [](auto& l) { l.clear(); }, true},
      {"visited by reflection", [](auto& l) {
         // A reflection visit has to count as an edit even though this reader changes no item.
         FieldAccess<int> reader("other", std::nullopt);  // reads, writes nothing
         reader.field("list", l);
       }, true},
  };
  for (const Step& step : steps) {
    // Three items, so the row assigning "a", "b", "c" leaves the size as it was and a version
    // derived from size would miss it.
    WatchedList<std::string> list{"idle", "aim", "hit"};
    const uint64_t before = list.version();
    step.act(list);
    if (step.edits) EXPECT_GT(list.version(), before) << step.what;
    else EXPECT_EQ(list.version(), before) << step.what;
  }
}

TEST(WatchedList, ACopyAssignedOverAnotherNeverReadsAsTheOldVersion) {
  WatchedList<int> a{1, 2}, b{3, 4};
  const uint64_t seen = a.version();
  // Both lists were built alike, so their versions may be equal here; taking over b's number could
  // leave a looking unchanged to whoever remembered `seen`.
  a = b;
  EXPECT_NE(a.version(), seen);
  EXPECT_NE(a.version(), b.version()) << "two lists never share a version by being copied";
  EXPECT_EQ(a.view(), (std::vector<int>{3, 4}));
}

}  // namespace
}  // namespace lf::test
