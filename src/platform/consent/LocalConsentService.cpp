/*
 * Keeps the player's answer, puts the dialog on screen and reports results through queued
 * callbacks. The usual path is Update, LoadConsentForm, the form's Show, ShowDialog, then Answer
 * or Dismiss. Callbacks are collected by Deliver and handed to the callback thread by BeginFrame.
 * The mutex covers the queue, the flags, the answer and the listeners; dialog_ and onDismissed_
 * are used without it and belong to the main thread.
 */
#include "platform/consent/LocalConsentService.h"

#include "platform/app/OpenUrl.h"
#include "platform/consent/ConsentDialog.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/store/KeyValueStore.h"

namespace lf::platform::consent {

const char* ConsentStatusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown: return "Unknown";
    case ConsentStatus::NotRequired: return "NotRequired";
    case ConsentStatus::Required: return "Required";
    case ConsentStatus::Obtained: return "Obtained";
  }
  return "Unknown";
}

namespace {

// A form may outlive its service, so it holds a weak life token beside the plain pointer. If the
// service is gone by the time Show's step runs, nothing is shown and onDismissed is not called.
class LocalConsentForm : public ConsentForm {
 public:
  LocalConsentForm(LocalConsentService* service, std::weak_ptr<int> life, Runtime& rt)
      : service_(service), life_(std::move(life)), rt_(rt) {}
  void Show(std::function<void(FormResult)> onDismissed) override {
    auto step = [service = service_, life = life_, onDismissed = std::move(onDismissed)] {
      if (life.lock()) service->ShowDialog(onDismissed);
    };
    // ShowDialog creates scene objects, so off the main thread the step is posted. A Show made
    // directly inside the LoadConsentForm callback takes that path.
    if (rt_.mainThread().OnMainThread()) step();
    else rt_.Post(step);
  }

 private:
  LocalConsentService* service_;
  std::weak_ptr<int> life_;
  Runtime& rt_;
};

// Reverses the numbers Answer writes; other values become None, so the player is asked again.
ConsentChoice FromStored(int v) {
  return v == 1 ? ConsentChoice::Accepted : v == 2 ? ConsentChoice::Declined : ConsentChoice::None;
}

}  // namespace

LocalConsentService::LocalConsentService(Runtime& rt, KeyValueStore& store, std::string privacyUrl)
    : rt_(rt), store_(store), privacyUrl_(std::move(privacyUrl)) {
  const int stored = store_.GetInt(kChoiceKey, 0);
  if (stored < 0 || stored > 2) Log::Error("consent: stored answer {} under \"{}\" is not 0, 1 or 2; asking again", stored, kChoiceKey);
  choice_ = FromStored(stored);
}

LocalConsentService::~LocalConsentService() = default;

void LocalConsentService::Deliver(std::function<void()> callback) {
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(callback));
}

void LocalConsentService::BeginFrame(Runtime&) {
  std::vector<std::function<void()>> now;
  {
    std::lock_guard lock(mutex_);
    // Taking the queue under the lock and running it outside lets a callback call the service
    // again without deadlock. What it queues then waits for the next BeginFrame.
    now.swap(pending_);
  }
  thread_.RunAndWait(std::move(now));
}

void LocalConsentService::Update(const ConsentRequestParameters& params, std::function<void(FormResult)> done) {
  {
    std::lock_guard lock(mutex_);
    updated_ = true;
    // Only NotEEA counts as outside; Disabled and EEA both leave consent required.
    outsideArea_ = params.debugSettings.geography == DebugGeography::NotEEA;
  }
  Deliver([done] {
    if (done) done(std::nullopt);
  });
}

bool LocalConsentService::IsConsentFormAvailable() const {
  std::lock_guard lock(mutex_);
  return updated_;
}

void LocalConsentService::LoadConsentForm(std::function<void(std::shared_ptr<ConsentForm>, FormResult)> done) {
  bool ready;
  {
    std::lock_guard lock(mutex_);
    ready = updated_;
  }
  std::shared_ptr<ConsentForm> form;
  FormResult error;
  if (ready) form = std::make_shared<LocalConsentForm>(this, life_, rt_);
  else error = FormError{1, "the consent information has not been updated yet"};
  Deliver([done, form, error] {
    if (done) done(form, error);
  });
}

ConsentStatus LocalConsentService::GetConsentStatus() const {
  std::lock_guard lock(mutex_);
  // The order matters: a stored answer still reads as Unknown until Update has run, and after that
  // an answer wins over the geography.
  if (!updated_) return ConsentStatus::Unknown;
  if (choice_ != ConsentChoice::None) return ConsentStatus::Obtained;
  return outsideArea_ ? ConsentStatus::NotRequired : ConsentStatus::Required;
}

ConsentChoice LocalConsentService::choice() const {
  std::lock_guard lock(mutex_);
  return choice_;
}

int LocalConsentService::SubscribeChoice(std::function<void(ConsentChoice)> listener) {
  std::lock_guard lock(mutex_);
  listeners_.emplace_back(nextListener_, std::move(listener));
  // Returns the id just stored and then advances, so ids start at 1 and are not reused.
  return nextListener_++;
}

void LocalConsentService::UnsubscribeChoice(int id) {
  std::lock_guard lock(mutex_);
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void LocalConsentService::ShowDialog(std::function<void(FormResult)> onDismissed) {
  if (dialog_) {
    // One dialog at a time: a second show while it is up reports an error.
    Deliver([onDismissed] {
      if (onDismissed) onDismissed(FormError{2, "the consent form is already on screen"});
    });
    return;
  }
  onDismissed_ = std::move(onDismissed);
  dialog_ = ConsentDialog::Create(rt_, *this, choice());
}

void LocalConsentService::Answer(ConsentChoice answer) {
  // The first answer clears dialog_, so a second click before the object is gone is ignored.
  if (!dialog_ || answer == ConsentChoice::None) return;
  rt_.Destroy(dialog_.get());
  dialog_.reset();
  std::vector<std::function<void(ConsentChoice)>> listeners;
  {
    std::lock_guard lock(mutex_);
    choice_ = answer;
    // Copied so that the listeners run later without the lock held.
    for (auto& [id, l] : listeners_) listeners.push_back(l);
  }
  store_.SetInt(kChoiceKey, answer == ConsentChoice::Accepted ? 1 : 2);
  auto dismissed = std::move(onDismissed_);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
  onDismissed_ = {};
  // The answer is already set and stored when these run, and listeners hear it before the
  // dismissal callback.
  Deliver([listeners, answer, dismissed] {
    for (auto& l : listeners) l(answer);
    if (dismissed) dismissed(std::nullopt);
  });
}

// Writes nothing and tells no listeners, since the answer has not changed; the waiting callback
// still gets a result without an error.
void LocalConsentService::Dismiss() {
  if (!dialog_ || choice() == ConsentChoice::None) return;
  rt_.Destroy(dialog_.get());
  dialog_.reset();
  auto dismissed = std::move(onDismissed_);
  onDismissed_ = {};
  Deliver([dismissed] {
    if (dismissed) dismissed(std::nullopt);
  });
}

void LocalConsentService::OpenPrivacyPage() { OpenUrl(privacyUrl_); }

}  // namespace lf::platform::consent
