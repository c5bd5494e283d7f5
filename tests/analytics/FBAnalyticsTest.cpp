/*
 * Runs the analytics component inside a real Runtime against an in-memory event store, then checks
 * the store's file form on its own. The fixture installs the service before a scene is loaded, so
 * the component has it when Start() loads the scene and steps one frame. The component's
 * dependency check finishes on a worker, so a test that reads what the check sets calls
 * WaitForChecks() first. Time comes from a variable the test holds. The last test uses no fixture:
 * it writes a database to disk, closes it and reads it back through AnalyticsReport.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "analytics/FBAnalytics.h"
#include "platform/analytics/AnalyticsReport.h"
#include "platform/analytics/LocalAnalytics.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace lf::test {
namespace {

using namespace platform::analytics;

class Analytics : public ::testing::Test {
 protected:
  void SetUp() override {
    // A plain assignment would build the new runtime while the old one still lived; resetting
    // first means the two never overlap.
    rt.reset();
    rt = std::make_unique<platform::Runtime>();
    // The runtime takes ownership, so `service` is only borrowed and lasts as long as `rt`. The
    // downcast holds because the object handed over is a LocalAnalytics.
    service = static_cast<LocalAnalytics*>(
        &rt->Install<AnalyticsService>(std::make_unique<LocalAnalytics>(":memory:", [this] { return now; })));
    // `ins` is static and outlives a runtime, so a value left by an earlier test has to be cleared
    // before this test's first instance can claim it.
    FBAnalytics::ins.reset();
    platform::Log::Clear();
  }
  // ASSERT_TRUE returns from this function only: after a failed load the calling test still goes
  // on.
  void Start() {
    std::string error;
    ASSERT_TRUE(rt->LoadSceneText(
        "A", R"({"objects": [{"name": "Analytics", "components": [{"type": "FBAnalytics"}]}]})", &error))
        << error;
    rt->Frame(1.0f / 60);
  }

  // Declared before `rt` and so destroyed after it: the service's clock callback reads this member
  // for as long as the runtime lives.
  std::chrono::system_clock::time_point now{std::chrono::hours(500000)};
  std::unique_ptr<platform::Runtime> rt;
  LocalAnalytics* service = nullptr;
};

// The level number is joined on as it stands, sign included, so -3 gives "LevelEnter_-3".
// LevelUpEvent is the one whose logged name differs from its method: "LevelComplete_3".
TEST_F(Analytics, EventNames) {
  Start();
  FBAnalytics* a = FBAnalytics::ins.get();
  ASSERT_NE(a, nullptr);
  struct Case {
    std::function<void()> call;
    const char* name;
  } cases[] = {
      {[&] { a->LevelFailEvent(0); }, "LevelFailed_0"},
      {[&] { a->LevelStartEvent(12); }, "LevelStart_12"},
      {[&] { a->LevelEnterEvent(-3); }, "LevelEnter_-3"},
      {[&] { a->LevelUpEvent(3); }, "LevelComplete_3"},
      {[&] { a->WatchVideo_FreeCoins_Clicked_Event(); }, "WatchVideo_FreeCoins_Clicked"},
      {[&] { a->WatchVideo_FreeCoins_Rewarded_Event(); }, "WatchVideo_FreeCoins_Rewarded"},
      {[&] { a->WatchVideo_2xCoins_Clicked_Event(); }, "WatchVideo_2xCoins_Clicked"},
      {[&] { a->WatchVideo_2xCoins_Rewarded_Event(); }, "WatchVideo_2xCoins_Rewarded"},
  };
  for (const auto& c : cases) {
    c.call();
    ASSERT_FALSE(service->EventNames().empty());
    EXPECT_EQ(service->EventNames().back(), c.name);
  }
  // One event for each call and no more, which also shows that start-up logs no event of its own.
  EXPECT_EQ(service->EventNames().size(), std::size(cases));
}

TEST_F(Analytics, StartUpSetsCollectionPropertiesAndTimeoutOffTheMainThread) {
  // Both settings begin at values start-up has to change, so the checks below cannot pass on
  // defaults.
  service->SetAnalyticsCollectionEnabled(false);
  service->SetSessionTimeoutDuration(std::chrono::seconds(5));
  Start();
  service->WaitForChecks();
  EXPECT_TRUE(service->collectionEnabled());
  EXPECT_EQ(service->Property("sign_up_method"), FBAnalytics::kProvider);
  EXPECT_EQ(service->Property("campaign"), FBAnalytics::kProvider);
  EXPECT_EQ(service->sessionTimeout(), std::chrono::minutes(30));
  EXPECT_TRUE(rt->Find("Analytics")->persistent());
}

TEST_F(Analytics, AnEventBeforeTheCheckHasFinishedIsStillSent) {
  Start();
  FBAnalytics::ins->LevelEnterEvent(1);  // the check's worker may not have run yet
  service->WaitForChecks();
  // Comparing the whole list shows the event was neither lost nor sent twice, whichever of the
  // event and the check came first.
  EXPECT_EQ(service->EventNames(), std::vector<std::string>{"LevelEnter_1"});
}

TEST_F(Analytics, AFailedCheckLogsOnceAndSetsNothing) {
  service->SetDependencyResult(DependencyStatus::UnavailableMissing);
  // Collection off and a five-second timeout are marks: a check that fails must leave both as they
  // are here.
  service->SetAnalyticsCollectionEnabled(false);
  service->SetSessionTimeoutDuration(std::chrono::seconds(5));
  Start();
  service->WaitForChecks();
  int errors = 0;
  for (const auto& l : platform::Log::Lines())
    if (l.level == platform::LogLevel::Error) {
      ++errors;
      EXPECT_NE(l.text.find("UnavailableMissing"), std::string::npos) << l.text;
    }
  EXPECT_EQ(errors, 1);
  EXPECT_FALSE(service->collectionEnabled());
  EXPECT_EQ(service->sessionTimeout(), std::chrono::seconds(5));
  EXPECT_EQ(service->Property("sign_up_method"), "");
}

TEST_F(Analytics, ASecondInstanceLeavesInsButChecksAgain) {
  std::string error;
  ASSERT_TRUE(rt->LoadSceneText("A", R"({"objects": [{"name": "One", "components": [{"type": "FBAnalytics"}]},
                                                    {"name": "Two", "components": [{"type": "FBAnalytics"}]}]})",
                                &error))
      << error;
  rt->Frame(1.0f / 60);
  service->WaitForChecks();
  // The first object in the scene keeps `ins`; the second must not replace it, yet is still made
  // persistent.
  EXPECT_EQ(FBAnalytics::ins.get(), rt->Find("One")->GetComponent<FBAnalytics>());
  EXPECT_TRUE(rt->Find("Two")->persistent());
}

TEST(LocalAnalyticsStore, SessionsTimeStampsAndTheReport) {
  // The process id keeps test runs going on at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("lf-analytics-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = (dir / LocalAnalytics::kFileName).string();
  auto now = std::chrono::system_clock::time_point(std::chrono::hours(400000));
  {
    // The clock captures `now` by reference, so adding to `now` below moves the store's time.
    LocalAnalytics a(path, [&] { return now; });
    a.SetSessionTimeoutDuration(std::chrono::minutes(30));
    const long long first = a.sessionId();
    a.LogEvent("LevelEnter_1");
    // 29 minutes is under the 30-minute timeout, so the session goes on; the 31 minutes added
    // later are over it and open a second one.
    now += std::chrono::minutes(29);
    a.LogEvent("LevelStart_1");
    EXPECT_EQ(a.sessionId(), first);
    now += std::chrono::minutes(31);  // quiet for longer than the timeout
    a.LogEvent("LevelStart_1");
    EXPECT_GT(a.sessionId(), first);
    a.SetAnalyticsCollectionEnabled(false);
    a.LogEvent("Dropped");
    // The names cover both sessions: one event before the pause of 29 minutes, two after it, and
    // none for the dropped one.
    EXPECT_EQ(a.EventNames().size(), 3u);
  }
  std::string report, error;
  // The block above has ended, so the store is closed before the report opens the same file.
  ASSERT_TRUE(AnalyticsReport(path, report, error)) << error;
  EXPECT_NE(report.find("sessions: 2"), std::string::npos) << report;
  EXPECT_NE(report.find("events: 3"), std::string::npos) << report;
  EXPECT_NE(report.find("  2  LevelStart_1"), std::string::npos) << report;
  EXPECT_NE(report.find("  1  LevelEnter_1"), std::string::npos) << report;
  EXPECT_EQ(report.find("Dropped"), std::string::npos) << report;
  // No file, or not ours: a clear error naming the file.
  EXPECT_FALSE(AnalyticsReport((dir / "absent.db").string(), report, error));
  EXPECT_NE(error.find("absent.db"), std::string::npos);
  std::FILE* f = std::fopen((dir / "junk.db").c_str(), "w");
  std::fputs("not a database at all, just text", f);
  std::fclose(f);
  EXPECT_FALSE(AnalyticsReport((dir / "junk.db").string(), report, error));
  EXPECT_NE(error.find("junk.db"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lf::test
