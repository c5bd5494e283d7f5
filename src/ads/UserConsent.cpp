/*
 * Carries the player's consent answer from the consent service to the ad adapter and the store.
 * Start first reports an answer already held, then subscribes for later ones; both paths meet in
 * Accept or Decline and end in Report. Later answers are posted to the main thread before they
 * touch the component, and OnDestroy ends the subscription.
 */
#include "ads/UserConsent.h"

#include "levels/DB.h"
#include "platform/app/OpenUrl.h"
#include "platform/consent/ConsentService.h"
#include "platform/core/Fields.h"
#include "platform/core/Runtime.h"

namespace lf {

using namespace platform;
using namespace platform::consent;

LF_REGISTER_COMPONENT(UserConsent)

void UserConsent::Reflect(Fields& f) {
  LF_FIELD(f, ads);
  LF_FIELD(f, consentPanel);
  LF_FIELD(f, loadingPanel);
}

void UserConsent::Methods(MethodTable<UserConsent>& m) {
  m.add("Accept", &UserConsent::Accept);
  m.add("Decline", &UserConsent::Decline);
  m.add("OpenUrl", &UserConsent::OpenUrl);
}

ConsentService* UserConsent::Consent() const {
  // A service handed in through SetServices wins; otherwise the runtime is asked at each call and
  // the result is not kept.
  return consent_ ? consent_ : gameObject().runtime().Get<ConsentService>();
}
MediationConsent* UserConsent::Adapter() const {
  return adapter_ ? adapter_ : gameObject().runtime().Get<MediationConsent>();
}

void UserConsent::Start() { CheckConsent(); }

void UserConsent::OnDestroy() {
  // Zero means no subscription was made, as when Start found no service.
  if (ConsentService* c = Consent(); c && subscription_) c->UnsubscribeChoice(subscription_);
  subscription_ = 0;
}

// Reports an answer given on an earlier run, and every answer to come.
void UserConsent::CheckConsent() {
  ConsentService* consent = Consent();
  if (!consent) return;
  switch (consent->choice()) {
    case ConsentChoice::Accepted: Accept(); break;
    case ConsentChoice::Declined: Decline(); break;
    case ConsentChoice::None: break;
  }
  // The Ref lets the posted task find out that the component has gone; a raw this could dangle by
  // then.
  Ref<UserConsent> self(this);
  Runtime* rt = &gameObject().runtime();
  subscription_ = consent->SubscribeChoice([self, rt](ConsentChoice choice) {
    // On the consent service's thread: the answer is taken in on the main thread.
    rt->Post([self, choice] {
      UserConsent* c = self.get();
      if (!c) return;
      if (choice == ConsentChoice::Accepted) c->Accept();
      else if (choice == ConsentChoice::Declined) c->Decline();
    });
  });
}

void UserConsent::Accept() { Report(true, kAccepted); }
void UserConsent::Decline() { Report(false, kDeclined); }

void UserConsent::Report(bool optedIn, int stored) {
  // The store gets the answer even when there is no adapter.
  if (MediationConsent* adapter = Adapter()) {
    adapter->SetCcpaStatus(optedIn);
    adapter->SetConsentStatus(optedIn, kMessageVersion);
  }
  DB::UserConsent(stored);
}

void UserConsent::OpenUrl(std::string url) { platform::OpenUrl(url); }

}  // namespace lf
