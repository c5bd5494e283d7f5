#pragma once
// What the game asks of a consent service and of the ad mediation
// adapter's consent settings. Callbacks come on the service's own thread;
// what they do to the scene must go through the runtime's Post.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Subsystem.h"

namespace lf::platform::consent {

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
const char* ConsentStatusName(ConsentStatus status);
enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
  DebugGeography geography = DebugGeography::Disabled;
  std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
  ConsentDebugSettings debugSettings;
};

struct FormError {
  int code = 0;
  std::string message;
  std::string ToString() const { return "consent error " + std::to_string(code) + ": " + message; }
};
using FormResult = std::optional<FormError>;

// The player's own answer, kept by the service between runs.
enum class ConsentChoice { None, Accepted, Declined };

class ConsentForm {
 public:
  virtual ~ConsentForm() = default;
  // Shows the form; `onDismissed` runs once the player has closed it.
  virtual void Show(std::function<void(FormResult)> onDismissed) = 0;
};

class ConsentService : public Subsystem {
 public:
  virtual void Update(const ConsentRequestParameters& params, std::function<void(FormResult)> done) = 0;
  virtual bool IsConsentFormAvailable() const = 0;
  virtual void LoadConsentForm(std::function<void(std::shared_ptr<ConsentForm>, FormResult)> done) = 0;
  virtual ConsentStatus GetConsentStatus() const = 0;
  virtual ConsentChoice choice() const = 0;
  // Called (on the service's thread) whenever the player answers.
  virtual int SubscribeChoice(std::function<void(ConsentChoice)> listener) = 0;
  virtual void UnsubscribeChoice(int id) = 0;
};

// The mediation adapter's consent settings: what the ad network is told.
class MediationConsent {
 public:
  virtual ~MediationConsent() = default;
  virtual void SetConsentStatus(bool optedIn, const std::string& messageVersion) = 0;
  virtual void SetCcpaStatus(bool optedIn) = 0;
};

}  // namespace lf::platform::consent
