// The settings panel's edge-smoothing button: each press moves the stored
// anti-aliasing choice on and the caption follows, saying that the change
// waits for the next start (the window is made with it).
#include <gtest/gtest.h>

#include <string>

#include "levels/DB.h"
#include "platform/core/Runtime.h"
#include "platform/render/Window.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"
#include "ui/EdgeSmoothingOption.h"

namespace lf::test {
namespace {

using platform::KeyValueStore;
using platform::Runtime;

// The label starts as "?", so any real caption a test reads must have been written by the option,
// which reaches the label through the path in its "caption" field.
constexpr const char* kFixture = R"({"objects": [
  {"name": "Edges", "components": [{"type": "EdgeSmoothingOption", "caption": "Edges/Label"}],
   "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "?"}]}]}]})";

// gtest builds a new fixture object for each test, so every test starts with its own empty
// in-memory store and its own runtime.
class EdgeSmoothing : public ::testing::Test {
 protected:
  void SetUp() override { KeyValueStore::SetCurrent(store.get()); }
  // Runs before the members are destroyed, so the current store never points at a freed one.
  void TearDown() override { KeyValueStore::SetCurrent(nullptr); }
  // Can be called again in one test: the load replaces the scene, so `option` is fetched anew each
  // time. The one frame lets the component start and write its caption.
  void Open() {
    std::string error;
    ASSERT_TRUE(rt.LoadSceneText("Level", kFixture, &error)) << error;
    rt.Frame(1.0f / 60);
    option = rt.Find("Edges")->GetComponent<EdgeSmoothingOption>();
  }
  std::string Caption() const { return rt.Find("Edges/Label")->GetComponent<platform::Text>()->GetText(); }

  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(":memory:");
  Runtime rt;
  EdgeSmoothingOption* option = nullptr;
};

TEST_F(EdgeSmoothing, AFreshStoreShowsAutoWithoutTheNextStartNote) {
  Open();
  EXPECT_EQ(DB::appMultisample(), platform::kAutoMultisample);
  EXPECT_EQ(Caption(), "Edges: Auto");
}

TEST_F(EdgeSmoothing, PressesCycleAutoSmoothSharpAndStoreEachAtOnce) {
  Open();
  struct Step {
    int stored;
    const char* caption;
  };
  // The fourth press proves the cycle wraps. The note stays even on the third press, where the
  // choice is back at the Auto it began with.
  const Step steps[] = {{4, "Edges: Smooth\n(next start)"},
                        {0, "Edges: Sharp\n(next start)"},
                        {platform::kAutoMultisample, "Edges: Auto\n(next start)"},
                        {4, "Edges: Smooth\n(next start)"}};
  for (const Step& s : steps) {
    option->Next();
    EXPECT_EQ(DB::appMultisample(), s.stored) << s.caption;
    EXPECT_EQ(Caption(), s.caption);
  }
}

// The second load brings a new option component, so the note has to be remembered somewhere that
// outlasts the component.
TEST_F(EdgeSmoothing, TheNextStartNoteOutlivesTheSceneItWasMadeIn) {
  Open();
  option->Next();
  ASSERT_EQ(Caption(), "Edges: Smooth\n(next start)");
  Open();  // the next scene's settings panel, in the same run
  EXPECT_EQ(Caption(), "Edges: Smooth\n(next start)");
}

TEST_F(EdgeSmoothing, StoredChoicesReadAsThePlayerLeftThem) {
  struct Case {
    int stored;
    const char* caption;
  };
  // 0 alone reads as Sharp. Positive counts the button itself never stores, such as 2 and 8, read
  // as Smooth, and negative values as Auto. Passing false leaves the note off.
  const Case cases[] = {{0, "Edges: Sharp"}, {2, "Edges: Smooth"}, {8, "Edges: Smooth"}, {-1, "Edges: Auto"},
                        {-7, "Edges: Auto"}};
  for (const Case& c : cases) EXPECT_EQ(EdgeSmoothingOption::CaptionFor(c.stored, false), c.caption) << c.stored;
  // With an argument this stores the choice, without one it reads it. It must come before Open(),
  // as the caption is drawn when the option starts.
  DB::appMultisample(0);
  Open();
  EXPECT_EQ(Caption(), "Edges: Sharp");
  option->Next();
  EXPECT_EQ(DB::appMultisample(), platform::kAutoMultisample) << "from Sharp the next choice is Auto";
}

}  // namespace
}  // namespace lf::test
