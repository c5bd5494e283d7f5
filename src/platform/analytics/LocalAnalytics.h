#pragma once
// Analytics kept on this device and never sent anywhere: events, user
// properties and sessions go to analytics.db in the data directory, in
// tables of their own, each row with its time stamp (seconds since
// 1970, UTC) and its session:
//
//   analytics_sessions(id, started_at, last_active_at)
//   analytics_events(id, session_id, at, name)
//   analytics_properties(name, value, set_at, session_id)
//
// A new session starts when the service opens and whenever more than the
// session timeout has passed since the last event. While collection is
// off, events are dropped. `lightfingers --analytics-report` prints the
// counts (AnalyticsReport).
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/analytics/AnalyticsService.h"

struct sqlite3;

namespace lf::platform::analytics {

class LocalAnalytics : public AnalyticsService {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  // Opens (or creates) the file; ":memory:" keeps everything in memory. A
  // file that cannot be used is reported in the log and the service keeps
  // its records in memory instead: the game goes on.
  explicit LocalAnalytics(const std::string& path, Clock clock = {});
  ~LocalAnalytics() override;

  // The result the dependency check reports (a device that cannot run the
  // service, in tests).
  void SetDependencyResult(DependencyStatus status) { dependency_ = status; }

  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) override;
  void SetAnalyticsCollectionEnabled(bool enabled) override;
  void SetUserProperty(std::string_view name, std::string_view value) override;
  void SetSessionTimeoutDuration(std::chrono::seconds timeout) override;
  void LogEvent(std::string_view name) override;
  const char* UserPropertySignUpMethod() const override { return "sign_up_method"; }
  const char* ParameterCampaign() const override { return "campaign"; }

  // ---- reading back (tests, the report) --------------------------------------
  bool collectionEnabled() const;
  std::chrono::seconds sessionTimeout() const;
  long long sessionId() const;
  std::vector<std::string> EventNames() const;
  std::string Property(std::string_view name) const;
  const std::string& path() const { return path_; }
  // Waits for the dependency checks started so far.
  void WaitForChecks();

  static constexpr const char* kFileName = "analytics.db";

 private:
  bool Exec(const char* sql);
  void StartSession(long long now);
  long long Now() const;

  mutable std::mutex mutex_;
  sqlite3* db_ = nullptr;
  std::string path_;
  Clock clock_;
  bool collection_ = true;
  std::chrono::seconds timeout_{30 * 60};
  long long session_ = 0;
  long long lastActive_ = 0;
  DependencyStatus dependency_ = DependencyStatus::Available;
  std::vector<std::thread> checks_;
};

}  // namespace lf::platform::analytics
