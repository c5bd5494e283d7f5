#pragma once
// Runs the consent service's flow before the first frame: refresh the
// consent information, load the consent form when one is available and
// show it while consent is required; after each dismissal a fresh form is
// loaded and shown again if consent is still required. Any error is logged
// and ends the flow.
#include <memory>

#include "platform/consent/ConsentService.h"
#include "platform/core/Component.h"

namespace lf {

class GDPR : public platform::Behaviour {
  LF_COMPONENT(GDPR)
 public:
  // The tester's device, hashed as the consent service knows it.
  static constexpr const char* kTestDeviceHashedId = "8cF2a41D9e07B35c6A18d4E2f90b7C3A";

  void SetService(platform::consent::ConsentService* service) { service_ = service; }
  const std::shared_ptr<platform::consent::ConsentForm>& form() const { return _consentForm; }

 protected:
  void Start() override;

 private:
  void OnConsentInfoUpdated(platform::consent::FormResult error);
  void LoadConsentForm();
  void OnLoadConsentForm(std::shared_ptr<platform::consent::ConsentForm> consentForm, platform::consent::FormResult error);
  void OnShowForm(platform::consent::FormResult error);
  platform::consent::ConsentService* Service() const;

  std::shared_ptr<platform::consent::ConsentForm> _consentForm;
  platform::consent::ConsentService* service_ = nullptr;
};

}  // namespace lf
