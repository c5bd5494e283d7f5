/*
 * Runs the consent components GDPR, UserConsent and PrivacyOptions inside a platform Runtime
 * against a scripted consent service, and checks what reaches the mediation adapter, the key-value
 * store and the log. A test scripts the fake's answers, loads a one-object scene with the
 * component under test and steps frames. The fake's callbacks run on another thread, so their
 * effects on the main thread are looked for after a further frame. Tests that loop over cases call
 * SetUp and TearDown themselves to give each case a new runtime and store.
 */
#include <gtest/gtest.h>

#include <thread>

#include "ads/GDPR.h"
#include "ads/PrivacyOptions.h"
#include "ads/UserConsent.h"
#include "levels/DB.h"
#include "platform/consent/ConsentService.h"
#include "platform/consent/HouseMediationConsent.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/store/KeyValueStore.h"

namespace lf::test {
namespace {

using namespace platform::consent;
using Status = HouseMediationConsent::Status;

// A consent service whose answers the test scripts: every callback comes
// from a thread of its own, as the real one's do.
class FakeConsent : public ConsentService {
 public:
  void Update(const ConsentRequestParameters& p, std::function<void(FormResult)> done) override {
    params = p;
    ++updates;
    Later([=, this] { done(updateError); });
  }
  bool IsConsentFormAvailable() const override { return formAvailable; }
  // The load is counted before its outcome, so a failed load still adds one to loads. On failure
  // the callback gets a null form with the error, otherwise the form and no error.
  void LoadConsentForm(std::function<void(std::shared_ptr<ConsentForm>, FormResult)> done) override {
    ++loads;
    auto form = std::make_shared<Form>(*this);
    Later([=, this] {
      if (loadError) done(nullptr, loadError);
      else done(form, std::nullopt);
    });
  }
  ConsentStatus GetConsentStatus() const override {
    // The post-increment moves on by one status per read and std::min holds the index at the last
    // one: three statuses are read as indexes 0, 1, 2, 2 and so on. The empty list is handled
    // first, because size() - 1 would wrap round.
    return statuses.empty() ? ConsentStatus::NotRequired : statuses[std::min(statusReads++, statuses.size() - 1)];
  }
  ConsentChoice choice() const override { return answer; }
  int SubscribeChoice(std::function<void(ConsentChoice)> l) override {
    listener = std::move(l);
    return 1;
  }
  void UnsubscribeChoice(int) override { listener = {}; }

  struct Form : ConsentForm {
    explicit Form(FakeConsent& c) : consent(c) {}
    void Show(std::function<void(FormResult)> dismissed) override {
      // Counted before the dismissal, so a form closed with an error is a show too.
      ++consent.shows;
      FormResult e = consent.showError;
      consent.Later([=] { dismissed(e); });
    }
    // Not owned: a form that a component still holds must not be shown once the service is gone.
    FakeConsent& consent;
  };

  // The player answers the form, from the service's thread.
  void PlayerAnswers(ConsentChoice c) {
    // The answer is set before the listener runs, so code that asks choice() from inside the
    // callback sees the new value. A listener must be subscribed by now: calling an empty
    // std::function throws, and an exception that leaves a thread ends the process.
    answer = c;
    std::thread([&] { listener(c); }).join();
  }
  // Joining at once makes the callback run on a foreign thread yet finish before Later returns.
  // The order of events stays fixed, and the lambdas can read the fake's members without a lock
  // because the caller is waiting.
  void Later(std::function<void()> f) { std::thread(std::move(f)).join(); }

  ConsentRequestParameters params;
  bool formAvailable = true;
  FormResult updateError, loadError, showError;
  std::vector<ConsentStatus> statuses;  // read in turn; the last one stays
  mutable size_t statusReads = 0;
  ConsentChoice answer = ConsentChoice::None;
  std::function<void(ConsentChoice)> listener;
  int updates = 0, loads = 0, shows = 0;
};

class Consent : public ::testing::Test {
 protected:
  // gtest runs this before the test body and the case loops run it again, so it has to replace
  // whatever an earlier run left: store, runtime, fakes and log.
  void SetUp() override {
    store = platform::KeyValueStore::Open(":memory:");
    platform::KeyValueStore::SetCurrent(store.get());
    rt = std::make_unique<platform::Runtime>();
    // The runtime takes over both services and these pointers only borrow them. They are valid
    // until TearDown resets rt.
    consent = static_cast<FakeConsent*>(&rt->Install<ConsentService>(std::make_unique<FakeConsent>()));
    adapter = static_cast<HouseMediationConsent*>(
        &rt->Install<MediationConsent>(std::make_unique<HouseMediationConsent>()));
    platform::Log::Clear();
  }
  void TearDown() override {
    // The runtime goes first, so that whatever its components do while being destroyed still finds
    // a current store. After a case loop gtest calls this once more, when rt is already null and
    // reset() does nothing.
    rt.reset();
    platform::KeyValueStore::SetCurrent(nullptr);
  }
  void Start(const char* component) {
    std::string error;
    // A failed ASSERT returns from Start alone, not from the calling test. The component name goes
    // into the JSON unescaped, so it must be a plain type name.
    ASSERT_TRUE(rt->LoadSceneText("Consent", std::string(R"({"objects": [{"name": "Consent", "components": [{"type": ")") +
                                                  component + R"("}]}]})",
                                  &error))
        << error;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt->Frame(1.0f / 60);
  }

  std::unique_ptr<platform::KeyValueStore> store;
  std::unique_ptr<platform::Runtime> rt;
  FakeConsent* consent = nullptr;
  HouseMediationConsent* adapter = nullptr;
};

TEST_F(Consent, TheFlowAsksForAnUpdateWithTheDebugSettings) {
  Start("GDPR");
  Frames(1);
  EXPECT_EQ(consent->updates, 1);
  EXPECT_FALSE(consent->params.tagForUnderAgeOfConsent);
  EXPECT_EQ(consent->params.debugSettings.geography, DebugGeography::EEA);
  // An ASSERT, since the next line indexes the first element. Only the id's length is checked, not
  // its value.
  ASSERT_EQ(consent->params.debugSettings.testDeviceHashedIds.size(), 1u);
  EXPECT_EQ(consent->params.debugSettings.testDeviceHashedIds[0].size(), 32u);
}

// Each row scripts one path through the flow: update, load, status check, show, and a new load
// after a dismissal. In the row with three statuses, load 1 reads Required and shows, load 2 reads
// Required and shows, load 3 reads Obtained and stops, hence 3 loads and 2 shows.
TEST_F(Consent, FlowPaths) {
  struct Case {
    const char* name;
    bool available;
    std::vector<ConsentStatus> statuses;
    FormResult updateError, loadError, showError;
    int loads, shows;
    bool errorLogged;
  } cases[] = {
      {"no form available", false, {ConsentStatus::Required}, {}, {}, {}, 0, 0, false},
      {"not required: loaded, never shown", true, {ConsentStatus::NotRequired}, {}, {}, {}, 1, 0, false},
      {"required: shown, then again while still required, then done",
       true,
       {ConsentStatus::Required, ConsentStatus::Required, ConsentStatus::Obtained},
       {}, {}, {}, 3, 2, false},
      {"update error ends the flow", true, {ConsentStatus::Required}, FormError{7, "offline"}, {}, {}, 0, 0, true},
      {"load error ends the flow", true, {ConsentStatus::Required}, {}, FormError{8, "no form"}, {}, 1, 0, true},
      {"dismissed with an error: no new form", true, {ConsentStatus::Required}, {}, {}, FormError{9, "closed"}, 1, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    consent->formAvailable = c.available;
    consent->statuses = c.statuses;
    consent->updateError = c.updateError;
    consent->loadError = c.loadError;
    consent->showError = c.showError;
    Start("GDPR");
    // The longest row, with three loads and two shows, has to finish within these frames; fewer
    // could cut it short.
    Frames(12);
    EXPECT_EQ(consent->loads, c.loads);
    EXPECT_EQ(consent->shows, c.shows);
    EXPECT_EQ(platform::Log::Contains(platform::LogLevel::Error, "consent error"), c.errorLogged);
    auto* gdpr = rt->Find("Consent")->GetComponent<GDPR>();
    // The component keeps the form after a successful load, even if it was not shown or was
    // dismissed with an error. With no load, or a failed one, it holds null.
    EXPECT_EQ(gdpr->form() != nullptr, c.loads > 0 && !c.loadError);
    TearDown();
  }
}

TEST_F(Consent, NothingIsReportedOrStoredBeforeThePlayerAnswers) {
  Start("UserConsent");
  Frames(3);
  EXPECT_EQ(adapter->consent(), Status::Unset);
  EXPECT_EQ(adapter->ccpa(), Status::Unset);
  // The missing key keeps "not answered yet" apart from a refusal, which is stored as 2.
  EXPECT_FALSE(store->Has("UserConsent"));
}

TEST_F(Consent, TheAnswerGoesToTheAdapterAndTheStoreFromTheMainThread) {
  struct Case {
    ConsentChoice choice;
    Status status;
    int stored;
  } cases[] = {{ConsentChoice::Accepted, Status::OptedIn, 1}, {ConsentChoice::Declined, Status::OptedOut, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.choice));
    // A new adapter starts at Unset, which the check before the second frame relies on; otherwise
    // the Accepted case would leave OptedIn behind for the Declined one.
    SetUp();
    Start("UserConsent");
    Frames(1);
    consent->PlayerAnswers(c.choice);
    EXPECT_EQ(adapter->consent(), Status::Unset);  // not from the service's thread
    Frames(1);
    EXPECT_EQ(adapter->consent(), c.status);
    EXPECT_EQ(adapter->ccpa(), c.status);
    EXPECT_EQ(adapter->version(), "1.0.0");
    EXPECT_EQ(lf::DB::UserConsent(), c.stored);
    TearDown();
  }
}

TEST_F(Consent, AnEarlierAnswerIsReportedAgainAtEveryStart) {
  // Set directly, without a call to the listener, so the component has to ask choice() when it
  // starts.
  consent->answer = ConsentChoice::Declined;
  Start("UserConsent");
  Frames(1);
  EXPECT_EQ(adapter->consent(), Status::OptedOut);
  EXPECT_EQ(adapter->ccpa(), Status::OptedOut);
  EXPECT_EQ(lf::DB::UserConsent(), 2);
  // The player changes their mind later (from the settings' privacy form).
  consent->PlayerAnswers(ConsentChoice::Accepted);
  Frames(1);
  EXPECT_EQ(adapter->consent(), Status::OptedIn);
  EXPECT_EQ(lf::DB::UserConsent(), 1);
}

// The settings panel's Privacy button shows the form again; a changed
// answer is reported and stored like the first one. A form that cannot be
// loaded is reported and nothing is shown.
TEST_F(Consent, PrivacyOptionsShowTheFormAgainAndTakeTheNewAnswer) {
  consent->answer = ConsentChoice::Accepted;
  std::string error;
  ASSERT_TRUE(rt->LoadSceneText("Consent", R"({"objects": [{"name": "Consent", "components": [
      {"type": "UserConsent"}, {"type": "PrivacyOptions"}]}]})", &error)) << error;
  Frames(1);
  EXPECT_EQ(DB::UserConsent(), UserConsent::kAccepted);
  auto* privacy = rt->Find("Consent")->GetComponent<PrivacyOptions>();
  ASSERT_NE(privacy, nullptr);

  privacy->Show();
  EXPECT_EQ(consent->shows, 0) << "the form is shown from the main thread";
  Frames(1);
  EXPECT_EQ(consent->loads, 1);
  EXPECT_EQ(consent->shows, 1);
  consent->PlayerAnswers(ConsentChoice::Declined);
  Frames(1);
  EXPECT_EQ(DB::UserConsent(), UserConsent::kDeclined);
  EXPECT_EQ(adapter->consent(), Status::OptedOut);

  // Started past the splash, the consent information is asked for first.
  consent->formAvailable = false;
  privacy->Show();
  Frames(2);  // the update's answer, then the form's
  // This is the first update of the whole test: the earlier Show went straight to the load because
  // a form was available. The fake leaves formAvailable false after the update, yet the form is
  // loaded and shown.
  EXPECT_EQ(consent->updates, 1);
  EXPECT_EQ(consent->loads, 2);
  EXPECT_EQ(consent->shows, 2);

  consent->formAvailable = true;
  consent->loadError = FormError{8, "no form"};
  privacy->Show();
  Frames(1);
  // Still 2 from the earlier shows, since a failed load brings a null form.
  EXPECT_EQ(consent->shows, 2);
  EXPECT_TRUE(platform::Log::Contains(platform::LogLevel::Error, "no form"));
}

}  // namespace
}  // namespace lf::test
