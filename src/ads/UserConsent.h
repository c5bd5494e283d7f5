#pragma once
// Tells the ad mediation adapter and the progress store the player's own
// answer to the consent question: opted in after Accept, opted out after
// Decline, for both consent and CCPA. Until the player has answered nothing
// is reported and ad requests stay non-personalised. A player who answered
// on an earlier run has the answer reported again at every start.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"

namespace lf::platform::consent {
class ConsentService;
class MediationConsent;
}  // namespace lf::platform::consent

namespace lf {

class UserConsent : public platform::Behaviour {
  LF_COMPONENT(UserConsent)
 public:
  // What DB.UserConsent holds once the player has answered.
  static constexpr int kAccepted = 1;
  static constexpr int kDeclined = 2;
  static constexpr const char* kMessageVersion = "1.0.0";

  platform::Ref<platform::GameObject> ads;
  platform::Ref<platform::GameObject> consentPanel;
  platform::Ref<platform::GameObject> loadingPanel;

  // The player said yes / no.
  void Accept();
  void Decline();
  // For a button: opens an http(s) address in the browser.
  void OpenUrl(std::string url);

  void SetServices(platform::consent::ConsentService* consent, platform::consent::MediationConsent* adapter) {
    consent_ = consent;
    adapter_ = adapter;
  }
  void Reflect(platform::Fields& f) override;
  static void Methods(platform::MethodTable<UserConsent>& m);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void CheckConsent();
  void Report(bool optedIn, int stored);
  platform::consent::ConsentService* Consent() const;
  platform::consent::MediationConsent* Adapter() const;

  platform::consent::ConsentService* consent_ = nullptr;
  platform::consent::MediationConsent* adapter_ = nullptr;
  int subscription_ = 0;
};

}  // namespace lf
