#include "ads/PrivacyOptions.h"

#include "platform/consent/ConsentService.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Runtime.h"

namespace lf {

using namespace platform;
using namespace platform::consent;

LF_REGISTER_COMPONENT(PrivacyOptions)

void PrivacyOptions::Methods(MethodTable<PrivacyOptions>& m) { m.add("Show", &PrivacyOptions::Show); }

void PrivacyOptions::Show() {
  ConsentService* consent = gameObject().runtime().Get<ConsentService>();
  if (!consent) {
    Log::Warning("privacy options: no consent service is running");
    return;
  }
  if (consent->IsConsentFormAvailable()) {
    LoadAndShow(*consent);
    return;
  }
  // A game started past the splash has not asked for the consent
  // information yet; the form needs it.
  Ref<PrivacyOptions> self(this);
  Runtime* rt = &gameObject().runtime();
  consent->Update({}, [self, rt, consent](FormResult error) {
    rt->Post([self, consent, error] {
      if (!self) return;
      if (error) Log::Error("privacy options: {}", error->ToString());
      else self->LoadAndShow(*consent);
    });
  });
}

void PrivacyOptions::LoadAndShow(ConsentService& consent) {
  Ref<PrivacyOptions> self(this);
  Runtime* rt = &gameObject().runtime();
  // The form comes on the service's thread; it is shown from the main thread.
  consent.LoadConsentForm([self, rt](std::shared_ptr<ConsentForm> form, FormResult error) {
    rt->Post([self, form, error] {
      if (!self) return;
      if (error || !form) {
        Log::Error("privacy options: the consent form cannot be shown: {}",
                   error ? error->ToString() : std::string("no form"));
        return;
      }
      form->Show([](FormResult dismissed) {
        if (dismissed) Log::Error("privacy options: {}", dismissed->ToString());
      });
    });
  });
}

}  // namespace lf
