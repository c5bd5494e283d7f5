/*
 * Checks the replay file format by writing a Replay as text and reading it back. Sample builds one
 * replay with a wide spread of values, and the tests use it as it is, spoil its text in one place
 * at a time, or send it through a real file. Parsing takes a file name for its messages and the
 * game version the replay must match. A refused text must leave the caller's Replay untouched.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/input/Replay.h"

namespace lf::test {
namespace {

using namespace lf::platform;
using K = InputEvent::Kind;
using P = InputEvent::Phase;

// The replay that the tests share. The fault cases search its written text for exact fragments and
// name events by index, so changing a value or the order of events here means updating them too.
Replay Sample() {
  Replay r;
  r.version = "1.2.3";
  // The largest 64-bit value; a reader that went through a double, exact for whole numbers only up
  // to 2^53, would lose its last digits.
  r.seed = 18446744073709551615ull;
  r.scene = "Level";
  r.sceneText = "{\"objects\": []}";
  r.mode = 3;
  r.progression = 4;
  r.windowWidth = 640;
  r.windowHeight = 360;
  r.screen = {1920, 1080};
  // The flag tells which number counts: GCash is stored as the int 120, GVolume as the float 0.3.
  r.store = {{"GCash", false, 120, 0}, {"GVolume", true, 0, 0.3f}};
  r.houseAds = "{\"fillRate\": 1}";
  // Four frames, so events may name frames 1 to 4. A length of 0 is allowed, while the fault cases
  // show a negative one refused.
  r.frames = {1.0f / 60, 0.0123456789f, 0.1f, 0};
  // One of every kind, with values that only survive an exact round trip.
  r.events = {
      {1, P::Between, {K::Button, "SprintBtn", true, -2, {}}},
      {1, P::Between, {K::Axis, "Joystick", false, -3, {0.1f, -0.7071068f}}},
      {1, P::Begin, {K::Drag, "Touchpad", false, 0, {1e-7f, 3.3f}}},
      {2, P::Between, {K::PointerDown, "", false, 1 << 20, {12.5f, 700}}},
      {2, P::Between, {K::PointerMove, "", false, 3, {13, 701}}},
      {2, P::Begin, {K::PointerUp, "", false, 3, {14, 702}}},
      {2, P::Late, {K::CancelPointers, "", false, 0, {}}},
      {3, P::Between, {K::FocusVisible, "", true, 0, {}}},
      {3, P::Between, {K::Navigate, "", false, 0, {0, -1}}},
      {3, P::Between, {K::Submit, "", false, 0, {}}},
      {3, P::Between, {K::SliderFocus, "", false, -1, {}}},
      {3, P::Between, {K::SliderStep, "", false, 1, {}}},
      {3, P::Between, {K::Device, "", false, 2, {}}},
      {3, P::Begin, {K::Press, "HUD/Start Canvas/Go", false, 0, {}}},
      {4, P::Between, {K::FocusLost, "", false, 0, {}}},
      {4, P::Between, {K::AppState, "", false, 1, {}}},
      {4, P::Between, {K::Fullscreen, "", true, 0, {}}},
      {4, P::Late, {K::Screen, "", false, 0, {1280, 720}}},
  };
  return r;
}

TEST(ReplayFile, EveryKindOfEventAndTheStartSurviveTheFileExactly) {
  const Replay r = Sample();
  Replay back;
  std::string error;
  ASSERT_TRUE(ParseReplay(ReplayText(r), "r.json", "1.2.3", back, error)) << error;
  EXPECT_EQ(back, r);
  // Writing the parsed replay again must give the same text, so saving a loaded replay does not
  // alter it.
  EXPECT_EQ(ReplayText(back), ReplayText(r));
}

TEST(ReplayFile, AReplayOfAnotherVersionIsRefusedNamingBoth) {
  Replay out;
  std::string error;
  // The text is sound and says 1.2.3; the version asked for is the sole reason to refuse it.
  EXPECT_FALSE(ParseReplay(ReplayText(Sample()), "old.json", "1.3.0", out, error));
  EXPECT_NE(error.find("old.json"), std::string::npos) << error;
  EXPECT_NE(error.find("version 1.2.3"), std::string::npos) << error;
  EXPECT_NE(error.find("version 1.3.0"), std::string::npos) << error;
}

// Each case changes one thing in a sound replay's text; the error must name
// the file and where in it.
TEST(ReplayFile, FaultsAreNamedWithTheirPlace) {
  const std::string good = ReplayText(Sample());
  // Replaces the first match only. For example, "n":2 passes over the "n":-2 of event 0 and lands
  // on event 12, the device event.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    const size_t at = t.find(from);
    // A fragment that no longer occurs would leave the text sound, so this points at the stale
    // case rather than at the parser.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) t.replace(at, from.size(), to);
    return t;
  };
  struct Case {
    std::string text;
    std::string expect;
  };
  // Places are written as paths with indexes from 0, though frames count from 1. The values 1e39
  // and 1e40 are valid JSON numbers but beyond a float's range of about 3.4e38, so they are
  // refused instead of becoming infinity.
  const Case cases[] = {
      {"", "not valid JSON"},
      {"[]", "expected a replay object"},
      {good.substr(0, good.size() / 2), "not valid JSON"},
      {with("\"replay\":1", "\"replay\":2"), "/replay: this game reads replays of format 1"},
      {with("\"seed\":18446744073709551615", "\"seed\":-4"), "/seed"},
      {with("\"scene\":\"Level\"", "\"scene\":\"../x\""), "/scene"},
      {with("\"window\":[640,360]", "\"window\":[640]"), "/window"},
      {with("\"window\":[640,360]", "\"window\":[640,1]"), "/window/1"},
      {with("\"screen\":[1920.0,1080.0]", "\"screen\":[0,1080]"), "/screen"},
      {with("\"int\":120", "\"int\":1.5"), "/store/0/int"},
      {with("\"int\":120", "\"int\":120,\"float\":2"), "/store/0"},
      {with("\"key\":\"GVolume\"", "\"key\":\"GCash\""), "/store/1/key"},
      {with("\"frames\":[", "\"frames\":[-1,"), "/frames/0"},
      {with("\"frames\":[", "\"frames\":[\"x\","), "/frames/0"},
      {with("\"frames\":[", "\"frames\":[1e40,"), "/frames/0"},
      {with("{\"at\":\"between\",\"frame\":1,\"kind\":\"button\"", "{\"at\":\"between\",\"frame\":9,\"kind\":\"button\""),
       "/events/0/frame: expected a frame from 1 to 4"},
      {with("\"at\":\"late\"", "\"at\":\"soon\""), "/events/6/at"},
      {with("\"kind\":\"submit\"", "\"kind\":\"teleport\""), "/events/9/kind: unknown kind \"teleport\""},
      {with("\"kind\":\"submit\"", "\"kind\":\"submit\",\"n\":1"), "/events/9/n: a submit event takes no \"n\""},
      {with("\"name\":\"SprintBtn\"", "\"name\":\"\""), "/events/0/name"},
      {with("\"n\":2", "\"n\":7"), "/events/12/n: expected a device from 0 to 2"},
      {with("\"value\":[0.0,-1.0]", "\"value\":[0.0]"), "/events/8/value"},
      {with("\"value\":[0.0,-1.0]", "\"value\":[0.0,1e39]"), "/events/8/value/1"},
      {with("\"kind\":\"focusVisible\",\"on\":true", "\"kind\":\"focusVisible\",\"on\":3"), "/events/7/on"},
      // Out of order: an event of frame 1 after those of frame 4.
      {with("{\"at\":\"late\",\"frame\":4", "{\"at\":\"late\",\"frame\":1"), "/events/17: comes before"},
      {with("\"houseAds\"", "\"houseAdz\""), "/houseAdz: unknown key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expect);
    // The target starts out filled, with a seed unlike the one in the text, so even a parser that
    // copied nearly everything before failing would show up in the comparison.
    Replay out = Sample();
    out.seed = 7;
    const Replay before = out;
    std::string error;
    EXPECT_FALSE(ParseReplay(c.text, "bug.json", "1.2.3", out, error));
    // rfind with position 0 matches just at the start, so the message has to begin with the file
    // name.
    EXPECT_EQ(error.rfind("bug.json", 0), 0u) << error;
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    EXPECT_EQ(out, before) << "a refused replay leaves the target alone";
  }
}

TEST(ReplayFile, ASavedReplayLoadsBackAndAFailedSaveLeavesNothing) {
  const std::string dir = testing::TempDir();
  // The process id keeps test runs going on at the same time from writing to one file.
  const std::string path = dir + "/saved-replay-" + std::to_string(::getpid()) + ".json";
  std::string error;
  ASSERT_TRUE(SaveReplay(path, Sample(), error)) << error;
  Replay back;
  ASSERT_TRUE(LoadReplay(path, "1.2.3", back, error)) << error;
  EXPECT_EQ(back, Sample());
  // Saving does not create a missing folder; it fails with a message that holds the path.
  EXPECT_FALSE(SaveReplay(dir + "/no-such-folder/r.json", Sample(), error));
  EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
  EXPECT_FALSE(LoadReplay(dir + "/missing-replay.json", "1.2.3", back, error));
  EXPECT_NE(error.find("cannot read the replay"), std::string::npos) << error;
}

}  // namespace
}  // namespace lf::test
