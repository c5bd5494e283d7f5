#pragma once
// The settings panel's "Privacy" button: shows the consent form again, so
// a player can change the answer given on the first run. The new answer
// reaches the ad adapter and the store the way the first one did, through
// UserConsent's subscription to the consent service.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

namespace lf::platform::consent {
class ConsentService;
}  // namespace lf::platform::consent

namespace lf {

class PrivacyOptions : public platform::Behaviour {
  LF_COMPONENT(PrivacyOptions)
 public:
  void Show();
  static void Methods(platform::MethodTable<PrivacyOptions>& m);

 private:
  void LoadAndShow(platform::consent::ConsentService& consent);
};

}  // namespace lf
