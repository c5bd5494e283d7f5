#pragma once
// The consent service of this game: the consent form is a dialog drawn in
// the game (Accept, Decline, and a link to the privacy page), the player's
// answer is kept in the key-value store ("consentform.choice": 0 none,
// 1 accepted, 2 declined). Consent is required until the player has
// answered, except for players outside the area that asks for it (the
// debug geography says which, in tests). Callbacks come on the service's
// thread at the start of the next frame.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ads/CallbackThread.h"
#include "platform/consent/ConsentService.h"
#include "platform/core/Ref.h"

namespace lf::platform {
class Runtime;
class GameObject;
class KeyValueStore;
}  // namespace lf::platform

namespace lf::platform::consent {

class LocalConsentService : public ConsentService {
 public:
  static constexpr const char* kChoiceKey = "consentform.choice";

  LocalConsentService(Runtime& rt, KeyValueStore& store, std::string privacyUrl);
  ~LocalConsentService() override;

  void Update(const ConsentRequestParameters& params, std::function<void(FormResult)> done) override;
  bool IsConsentFormAvailable() const override;
  void LoadConsentForm(std::function<void(std::shared_ptr<ConsentForm>, FormResult)> done) override;
  ConsentStatus GetConsentStatus() const override;
  ConsentChoice choice() const override;
  int SubscribeChoice(std::function<void(ConsentChoice)> listener) override;
  void UnsubscribeChoice(int id) override;

  void BeginFrame(Runtime& rt) override;

  // ---- the dialog (main thread) ---------------------------------------------
  void ShowDialog(std::function<void(FormResult)> onDismissed);
  void Answer(ConsentChoice choice);
  // Closes the dialog keeping the answer given before; nothing while the
  // player has never answered (the form must be answered then).
  void Dismiss();
  void OpenPrivacyPage();
  bool dialogOpen() const { return bool(dialog_); }
  const std::string& privacyUrl() const { return privacyUrl_; }

 private:
  void Deliver(std::function<void()> callback);

  Runtime& rt_;
  KeyValueStore& store_;
  std::string privacyUrl_;
  ads::CallbackThread thread_;
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
  bool updated_ = false;
  bool outsideArea_ = false;
  ConsentChoice choice_ = ConsentChoice::None;
  std::vector<std::pair<int, std::function<void(ConsentChoice)>>> listeners_;
  int nextListener_ = 1;
  Ref<GameObject> dialog_;
  // Forms handed out check it before they reach back into the service.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  std::function<void(FormResult)> onDismissed_;
};

}  // namespace lf::platform::consent
