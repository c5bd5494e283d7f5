#pragma once
// The consent form on screen: a card over everything with the question,
// Accept, Decline and a link to the privacy page. Its buttons call the
// service's Answer and OpenPrivacyPage.
#include "platform/core/Component.h"

namespace lf::platform {
class Runtime;
class GameObject;
template <class T>
class MethodTable;
}  // namespace lf::platform

namespace lf::platform::consent {

class LocalConsentService;

class ConsentDialog : public Behaviour {
  LF_COMPONENT(ConsentDialog)
 public:
  static GameObject* Create(Runtime& rt, LocalConsentService& service);

  void Accept();
  void Decline();
  void Privacy();
  static void Methods(MethodTable<ConsentDialog>& m);

 private:
  LocalConsentService* service_ = nullptr;
};

}  // namespace lf::platform::consent
