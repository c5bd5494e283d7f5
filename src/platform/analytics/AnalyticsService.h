#pragma once
// What the game asks of an analytics service: a dependency check that
// completes asynchronously (its continuation runs on a worker thread), the
// collection switch, user properties, the session timeout and named
// events. Every operation is safe from any thread.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace lf::platform::analytics {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdateRequired,
  UnavailableUpdating,
  UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;

  // Checks that the service can run; `continuation` gets the result on a
  // worker thread, never on the caller's.
  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) = 0;
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
  virtual void SetSessionTimeoutDuration(std::chrono::seconds timeout) = 0;
  virtual void LogEvent(std::string_view name) = 0;

  // The service's own names of two predefined user properties.
  virtual const char* UserPropertySignUpMethod() const = 0;
  virtual const char* ParameterCampaign() const = 0;
};

}  // namespace lf::platform::analytics
