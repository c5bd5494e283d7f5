#pragma once
// The consent form on screen: a card over everything with the question,
// Accept, Decline and a link to the privacy page. Its buttons call the
// service's Answer and OpenPrivacyPage.
//
// Shown again to a player who has answered before (Settings > Privacy), it
// says what the answer is now, starts the keys on it, and has a Close
// button (Esc, the pad's B) that keeps it. The first time there is no way
// out but an answer.
#include "platform/consent/ConsentService.h"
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
  // `current`: the answer the player gave before, None if never asked.
  static GameObject* Create(Runtime& rt, LocalConsentService& service, ConsentChoice current);

  void Accept();
  void Decline();
  void Privacy();
  void Close();
  static void Methods(MethodTable<ConsentDialog>& m);

 private:
  LocalConsentService* service_ = nullptr;
};

}  // namespace lf::platform::consent
