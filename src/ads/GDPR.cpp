/*
 * Chains the consent steps through callbacks: Start leads to OnConsentInfoUpdated,
 * LoadConsentForm, OnLoadConsentForm and OnShowForm, which goes back to loading. Each answer is
 * posted to the runtime and dropped if the component is gone by then.
 */
#include "ads/GDPR.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace lf {

using namespace platform;
using namespace platform::consent;

LF_REGISTER_COMPONENT(GDPR)

ConsentService* GDPR::Service() const { return service_ ? service_ : gameObject().runtime().Get<ConsentService>(); }

// Without a consent service nothing is requested and the flow never begins.
void GDPR::Start() {
  ConsentService* service = Service();
  if (!service) return;
  ConsentRequestParameters params;
  params.tagForUnderAgeOfConsent = false;
  params.debugSettings.geography = DebugGeography::EEA;
  params.debugSettings.testDeviceHashedIds = {kTestDeviceHashedId};
  Ref<GDPR> self(this);
  // The runtime is captured separately because the callback needs it to post before self may be
  // resolved.
  Runtime* rt = &gameObject().runtime();
  service->Update(params, [self, rt](FormResult error) {
    rt->Post([self, error] {
      if (GDPR* g = self.get()) g->OnConsentInfoUpdated(error);
    });
  });
}

void GDPR::OnConsentInfoUpdated(FormResult error) {
  if (error) {
    Log::Error("{}", error->ToString());
    return;
  }
  if (ConsentService* service = Service(); service && service->IsConsentFormAvailable()) LoadConsentForm();
}

void GDPR::LoadConsentForm() {
  ConsentService* service = Service();
  if (!service) return;
  Ref<GDPR> self(this);
  Runtime* rt = &gameObject().runtime();
  service->LoadConsentForm([self, rt](std::shared_ptr<ConsentForm> form, FormResult error) {
    rt->Post([self, form, error] {
      if (GDPR* g = self.get()) g->OnLoadConsentForm(form, error);
    });
  });
}

void GDPR::OnLoadConsentForm(std::shared_ptr<ConsentForm> consentForm, FormResult error) {
  if (error) {
    Log::Error("{}", error->ToString());
    return;
  }
  // Stored before the status check, so form() returns the loaded form even when it is not shown.
  _consentForm = std::move(consentForm);
  ConsentService* service = Service();
  // This ends the loop: if the status is still Required after a dismissal the fresh form is shown
  // again, otherwise it is only kept.
  if (!_consentForm || !service || service->GetConsentStatus() != ConsentStatus::Required) return;
  Ref<GDPR> self(this);
  Runtime* rt = &gameObject().runtime();
  _consentForm->Show([self, rt](FormResult dismissed) {
    rt->Post([self, dismissed] {
      if (GDPR* g = self.get()) g->OnShowForm(dismissed);
    });
  });
}

void GDPR::OnShowForm(FormResult error) {
  if (error) {
    Log::Error("{}", error->ToString());
    return;
  }
  LoadConsentForm();
}

}  // namespace lf
