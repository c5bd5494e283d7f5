/*
 * Holds one ad of each kind and shows it on request; a full-screen show that finds nothing ready
 * starts a load and shows nothing itself. Start settles the unit IDs, configures the network, then
 * sets off the first loads and the delayed app-open show. A full-screen load travels from
 * LoadFullScreen to OnLoaded on the main thread, which stores the ad and attaches its handlers.
 * Handlers share the StatusLog and reach the component through a Ref, so a load answered after the
 * component is gone is dropped. Start has to run before any load, because the handlers copy the
 * log_ it creates.
 */
#include "ads/Ads.h"

#include <atomic>
#include <sstream>

#include "ads/UserReward.h"
#include "levels/DB.h"
#include "platform/ads/HouseAdUnits.h"
#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "ui/UIManager.h"

namespace lf {

using namespace platform;
using namespace platform::ads;

LF_REGISTER_COMPONENT(Ads)

// The switch of the status log, shared with the handlers that run on the
// network's thread (they must not read the component itself).
struct Ads::StatusLog {
  // Atomic because Start writes it while network threads may read it. It is a copy taken once:
  // changing printLogs later affects PrintStatus but not the handlers.
  std::atomic<bool> on{true};
  void Print(const std::string& message) const {
    if (on) Log::Debug("{}", message);
  }
};

namespace {

// The one keyword every request carries.
constexpr const char* kRequestKeyword = "lightfingers-house-sample";
// The tester's device, known to the network as a test device.
constexpr const char* kTestDeviceId = "5C4E77EB0E9C85A21D0E42265012F8CD";
// Seconds from start-up to the first interstitial load and to the app-open show.
constexpr float kFirstLoadsDelay = 3;
// Counted from Start, like the delay above. The app-open load goes out in Start itself, so it has
// these 7 seconds to arrive before the first try at showing it.
constexpr float kAppOpenDelay = 7;

struct KindTexts {
  const char* request;
  const char* failedWith;
  const char* failed;
  const char* loaded;
  const char* opened;
  const char* closed;
  const char* impression;
  const char* clicked;
  const char* showFailed;
  const char* paid;
};

// Indexed by int(Kind), so the rows must keep the enum's order: Interstitial 0, Rewarded 1,
// RewardedInterstitial 2, AppOpen 3. Handlers keep references to rows, which stay valid because
// the table lives as long as the program.
const KindTexts kTexts[] = {
    {"Requesting Interstitial ad.", "Interstitial ad failed to load with error: ", "Interstitial ad failed to load.",
     "Interstitial ad loaded.", "Interstitial ad opening.", "Interstitial ad closed.",
     "Interstitial ad recorded an impression.", "Interstitial ad recorded a click.",
     "Interstitial ad failed to show with error: ", "Interstitial ad received a paid event."},
    {"Requesting Rewarded ad.", "Rewarded ad failed to load with error: ", "Rewarded ad failed to load.",
     "Rewarded ad loaded.", "Rewarded ad opening.", "Rewarded ad closed.", "Rewarded ad recorded an impression.",
     "Rewarded ad recorded a click.", "Rewarded ad failed to show with error: ", "Rewarded ad received a paid event."},
    {"Requesting Rewarded Interstitial ad.", "Rewarded interstitial ad failed to load with error: ",
     "Rewarded interstitial ad failed to load.", "Rewarded interstitial ad loaded.",
     "Rewarded interstitial ad opening.", "Rewarded interstitial ad closed.",
     "Rewarded interstitial ad recorded an impression.", "Rewarded interstitial ad recorded a click.",
     "Rewarded interstitial ad failed to show with error: ", "Rewarded interstitial ad received a paid event."},
    {"Requesting App Open ad.", "App open ad failed to load with error: ", "App open ad failed to load.",
     "App Open ad loaded. Please background the app and return.", "App open ad opened.", "App open ad closed.",
     "App open ad recorded an impression.", "App open ad recorded a click.",
     "App open ad failed to show with error: ", "App open ad received a paid event."},
};

// "{0} (currency: {1}, value: {2}" -- the paid line, without a closing parenthesis.
std::string PaidText(const char* message, const AdValue& value) {
  return std::string(message) + " (currency: " + value.currencyCode + ", value: " + std::to_string(value.value);
}

// Stream formatting leaves out trailing zeros: 10.0 becomes "10", where std::to_string would give
// "10.000000". The default precision is six significant digits, so 1234567 becomes "1.23457e+06".
std::string AmountText(double amount) {
  std::ostringstream out;
  out << amount;
  return out.str();
}

// Runs the body and swallows whatever it throws; the steps after the throwing one are skipped. It
// covers only the call itself: a callback stored by the body runs later, outside this try.
template <class F>
void Dropping(F&& f) {
  try {
    f();
  } catch (...) {
    // Ad trouble never reaches the game.
  }
}

struct BannerTexts {
  const char* name;
  const char* noBanner;
  const char* showing;
  const char* hide;
  const char* noDestroy;
};
const BannerTexts kSimple{"Simple Banner ad", "NO Simple banner is available to show", "Showing simple banner number:",
                          "Hide Simple banner called", "No Simple Banner to destroy here"};
const BannerTexts kMRec{"MRec Banner ad", "NO MRec banner is available to show", "Showing MRec banner number:",
                        "Hide MRec banner called", "No MRec Banner to destroy here"};

}  // namespace

void Ads::Reflect(Fields& f) {
  LF_FIELD(f, testAds);
  LF_FIELD(f, appID);
  LF_FIELD(f, appOpenID);
  LF_FIELD(f, bannerID_simple);
  LF_FIELD(f, bannerID_MedRec);
  LF_FIELD(f, interstitialID);
  LF_FIELD(f, rewardedID_Video);
  LF_FIELD(f, rewardedID_Inter);
  LF_FIELD(f, printLogs);
  LF_FIELD(f, standIn);
}

void Ads::Methods(MethodTable<Ads>& m) {
  m.add("LoadSimpleBanner", &Ads::LoadSimpleBanner);
  m.add("LoadMRecBanner", &Ads::LoadMRecBanner);
  m.add("OpenAdInspector", &Ads::OpenAdInspector);
  m.add("LoadInterstitial", &Ads::LoadInterstitial);
  m.add("ShowInterstitial", &Ads::ShowInterstitial);
  m.add("LoadRV", &Ads::LoadRV);
  m.add("LoadRI", &Ads::LoadRI);
  m.add("ShowAppOpenAd", &Ads::ShowAppOpenAd);
  m.add("DestroyAppOpenAd", &Ads::DestroyAppOpenAd);
  m.add("SubscribeState", &Ads::SubscribeState);
}

// A service set through SetService wins over the runtime's. The result can be null when neither
// exists, so callers test it before use.
AdService* Ads::Service() const {
  if (service_) return service_;
  return gameObject().runtime().Get<AdService>();
}

// ---- start-up -------------------------------------------------------------------

void Ads::Start() {
  if (standIn && ins && ins.get() != this) {
    gameObject().runtime().Destroy(&gameObject());
    return;
  }
  if (!ins) ins = this;
  log_ = std::make_shared<StatusLog>();
  log_->on = printLogs;
  // Has to come before the loads below, because they read the unit IDs at the moment they make a
  // request.
  CheckIF_TestAds();
  AdService* sdk = Service();
  if (!sdk) {
    Log::Error("Ads on \"{}\": no ad network is installed; no ads will show", gameObject().path());
    return;
  }
  sdk->SetAppPauseOnBackground(true);
  RequestConfiguration config;
  config.tagForChildDirectedTreatment = RequestConfiguration::ChildDirected::Unspecified;
  config.testDeviceIds = {"SIMULATOR", kTestDeviceId};
  sdk->SetRequestConfiguration(config);
  // The handler captures the log and the service but not this component, since it may run on the
  // network's thread.
  sdk->Initialize([log = log_, sdk](const InitializationStatus& status) { HandleInitCompleteAction(log, sdk, status); });
  LoadAppOpen();
  // If the app-open ad has not arrived when this timer fires, ShowAppOpenAd requests another one
  // instead of showing.
  ShowAppOpenAd_withDelay(kAppOpenDelay);
  SubscribeState();
  LoadAds_WithDelay();
  // Keeps the object, and with it the held ads and the running routines, across scene changes.
  // Without it ins would go empty with the first scene.
  gameObject().runtime().DontDestroyOnLoad(&gameObject());
}

// On the network's thread: only the log and the runner.
void Ads::HandleInitCompleteAction(const std::shared_ptr<StatusLog>& log, AdService* sdk, const InitializationStatus&) {
  log->Print("Initialization complete.");
  sdk->RunOnMainThread([log] { log->Print("House ad network initialised: the game's own promotions are served."); });
}

// Cancels the two start-up timers. Disabled at 2 seconds, the component neither loads the first
// interstitial at 3 nor tries the app-open ad at 7, and enabling it again does not restart them.
void Ads::OnDisable() {
  if (adLoad_Cor.id()) adLoad_Cor.Stop();
  if (appOpenDelay_Cor.id()) appOpenDelay_Cor.Stop();
}

void Ads::OnDestroy() {
  if (AdService* sdk = Service(); sdk && appStateSubscription_) sdk->UnsubscribeAppState(appStateSubscription_);
  appStateSubscription_ = 0;
}

// Overwrites the configured IDs in place, so the originals are gone for the rest of the run. Both
// banner sizes use the same test unit; appID is left as it was.
void Ads::CheckIF_TestAds() {
  if (!testAds) return;
  appOpenID = HouseAdUnits::kTestAppOpen;
  bannerID_simple = HouseAdUnits::kTestBanner;
  bannerID_MedRec = HouseAdUnits::kTestBanner;
  interstitialID = HouseAdUnits::kTestInterstitial;
  rewardedID_Video = HouseAdUnits::kTestRewarded;
  rewardedID_Inter = HouseAdUnits::kTestRewardedInterstitial;
}

void Ads::PrintStatus(const std::string& message) {
  if (printLogs) Log::Debug("{}", message);
}

// Built anew for each load, so a change of consent counts from the next request on, while ads
// already loaded keep the setting they were requested with. Any stored value other than 1 gives a
// non-personalised request.
AdRequest Ads::CreateAdRequest() const {
  AdRequest request;
  request.keywords = {kRequestKeyword};
  // Personalised only once the player has said yes.
  request.nonPersonalized = DB::UserConsent() != 1;
  return request;
}

void Ads::LoadAds_WithDelay() {
  adLoad_Cor.Stop();
  adLoad_Cor.Start(*this, AdLoadInStart_DelayCor());
}

// Neither banner exists at first, so both ShowBanner calls end up loading one. They come before
// the wait; only the interstitial is held back.
Routine Ads::AdLoadInStart_DelayCor() {
  ShowBanner(AdSize::Banner());
  ShowBanner(AdSize::MediumRectangle());
  co_await WaitSeconds{kFirstLoadsDelay};
  LoadInterstitial();
}

void Ads::OpenAdInspector() {
  PrintStatus("Opening Ad inspector.");
  AdService* sdk = Service();
  if (!sdk) return;
  sdk->OpenAdInspector([log = log_](std::optional<AdError> error) {
    if (error) log->Print("Ad inspector failed to open with error: " + error->GetMessage());
    else log->Print("Ad inspector opened successfully.");
  });
}

// ---- banners ------------------------------------------------------------------------

void Ads::ShowBanner(AdSize size) {
  Dropping([&] {
    const bool simple = size == AdSize::Banner();
    if (!simple && !(size == AdSize::MediumRectangle())) return;
    auto& view = simple ? bannerView_Simple : bannerView_MidRec;
    const BannerTexts& t = simple ? kSimple : kMRec;
    if (view) {
      view->Show();
      PrintStatus(std::string(t.showing) + "1");
    } else {
      PrintStatus(t.noBanner);
      LoadBanner(simple);
    }
  });
}

// The view stays in its slot, so a later ShowBanner brings the same banner back without a new
// request.
void Ads::HideBanner(AdSize size) {
  const bool simple = size == AdSize::Banner();
  if (!simple && !(size == AdSize::MediumRectangle())) return;
  auto& view = simple ? bannerView_Simple : bannerView_MidRec;
  if (!view) return;
  view->Hide();
  PrintStatus((simple ? kSimple : kMRec).hide);
}

void Ads::DestroyBanner(AdSize size) {
  Dropping([&] {
    const bool simple = size == AdSize::Banner();
    if (!simple && !(size == AdSize::MediumRectangle())) return;
    auto& view = simple ? bannerView_Simple : bannerView_MidRec;
    if (view) {
      view->Destroy();
      // The slot must be emptied after Destroy: ShowBanner takes a filled slot as a usable banner
      // and would call Show on the destroyed view.
      view.reset();
    } else {
      PrintStatus((simple ? kSimple : kMRec).noDestroy);
    }
  });
}

void Ads::LoadSimpleBanner() {
  Dropping([&] { LoadBanner(true); });
}
void Ads::LoadMRecBanner() {
  Dropping([&] { LoadBanner(false); });
}

// Fills the slot with a new view and requests its ad. If the network returns no view the slot is
// left empty, and the next ShowBanner tries again.
void Ads::LoadBanner(bool simple) {
  PrintStatus("Requesting Banner ad.");
  AdService* sdk = Service();
  if (!sdk) return;
  auto& view = simple ? bannerView_Simple : bannerView_MidRec;
  view = simple ? sdk->CreateBanner(bannerID_simple, AdSize::Banner(), AdPosition::TopRight)
                : sdk->CreateBanner(bannerID_MedRec, AdSize::MediumRectangle(), AdPosition::BottomLeft);
  if (!view) return;
  // The handlers outlive this call, so each one gets its own copy of the name and a share of the
  // log.
  const std::string name = (simple ? kSimple : kMRec).name;
  auto log = log_;
  BannerEvents e;
  e.loaded = [log, name] { log->Print(name + " loaded."); };
  e.loadFailed = [log, name](const AdError& error) {
    log->Print(name + " failed to load with error: " + error.GetMessage());
  };
  e.impression = [log, name] { log->Print(name + " recorded an impression."); };
  e.clicked = [log, name] { log->Print(name + " recorded a click."); };
  e.opened = [log, name] { log->Print(name + " opening."); };
  e.closed = [log, name] { log->Print(name + " closed."); };
  e.paid = [log, name](const AdValue& value) { log->Print(PaidText((name + " received a paid event.").c_str(), value)); };
  // Handlers are attached before Load, so that even an immediate answer is logged.
  view->SetEvents(std::move(e));
  view->Load(CreateAdRequest());
}

// ---- full-screen ads ------------------------------------------------------------------

std::shared_ptr<FullScreenAd>& Ads::Held(Kind kind) {
  switch (kind) {
    case Kind::Interstitial: return interstitialAd;
    case Kind::Rewarded: return rewardedAd;
    case Kind::RewardedInterstitial: return rewardedInterAd;
    case Kind::AppOpen: return appOpenAd;
  }
  return interstitialAd;
}

// The common load path of the four full-screen kinds: it picks the unit ID and the network call by
// kind and sends every answer to OnLoaded. It does not check whether an ad is already held.
void Ads::LoadFullScreen(Kind kind) {
  const KindTexts& t = kTexts[int(kind)];
  AdService* sdk = Service();
  // LoadAppOpen has already printed its request line, so printing it here would log it twice.
  if (kind != Kind::AppOpen) PrintStatus(t.request);
  if (!sdk) return;
  // Taken on the main thread now and resolved there again later; the network's thread only carries
  // it along.
  Ref<Ads> self(this);
  // The answer comes on the network's thread; it is taken in on the main thread.
  auto done = [self, kind, sdk](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
    sdk->RunOnMainThread([self, kind, ad, error] {
      if (Ads* a = self.get()) a->OnLoaded(kind, ad, error);
    });
  };
  const AdRequest request = CreateAdRequest();
  switch (kind) {
    case Kind::Interstitial: sdk->LoadInterstitial(interstitialID, request, done); break;
    case Kind::Rewarded: sdk->LoadRewarded(rewardedID_Video, request, done); break;
    case Kind::RewardedInterstitial: sdk->LoadRewardedInterstitial(rewardedID_Inter, request, done); break;
    case Kind::AppOpen: sdk->LoadAppOpen(appOpenID, ScreenOrientation::LandscapeLeft, request, done); break;
  }
}

// Both failure cases return before the slot is touched, so an ad held from an earlier load stays
// usable. No retry is made here; the next load comes from a later show or load call.
void Ads::OnLoaded(Kind kind, std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
  const KindTexts& t = kTexts[int(kind)];
  if (error) {
    PrintStatus(t.failedWith + error->GetMessage());
    return;
  }
  if (!ad) {
    PrintStatus(t.failed);
    return;
  }
  PrintStatus(t.loaded);
  Held(kind) = ad;
  // Example: loaded 10 seconds into the run, the ad expires at 14410 seconds, as 4 hours are 14400
  // seconds. The other kinds get no expiry.
  if (kind == Kind::AppOpen) appOpenExpireTime = Now() + APPOPEN_TIMEOUT;
  ad->SetEvents(EventsFor(kind));
}

// The handlers only log, except that an interstitial's impression also requests its successor. The
// rewarded kinds are reloaded from their reward callbacks instead, and the app-open ad when a show
// finds none available.
FullScreenEvents Ads::EventsFor(Kind kind) {
  const KindTexts& t = kTexts[int(kind)];
  auto log = log_;
  FullScreenEvents e;
  e.opened = [log, &t] { log->Print(t.opened); };
  e.closed = [log, &t] { log->Print(t.closed); };
  if (kind == Kind::Interstitial) {
    Ref<Ads> self(this);
    AdService* sdk = Service();
    e.impression = [log, &t, self, sdk] {
      log->Print(t.impression);
      // The next one is asked for at once, from the main thread.
      if (sdk)
        sdk->RunOnMainThread([self] {
          if (Ads* a = self.get()) a->LoadInterstitial();
        });
    };
  } else {
    e.impression = [log, &t] { log->Print(t.impression); };
  }
  e.clicked = [log, &t] { log->Print(t.clicked); };
  e.failed = [log, &t](const AdError& error) { log->Print(t.showFailed + error.GetMessage()); };
  e.paid = [log, &t](const AdValue& value) { log->Print(PaidText(t.paid, value)); };
  return e;
}

void Ads::LoadInterstitial() {
  Dropping([&] { LoadFullScreen(Kind::Interstitial); });
}

// Only a show raises interstitialCount. A call that finds no ad ready logs and loads one for a
// later call; that ad does not appear by itself when it arrives.
void Ads::ShowInterstitial() {
  Dropping([&] {
    if (interstitialAd && interstitialAd->CanShowAd()) {
      interstitialAd->Show();
      if (UIManager* ui = UIManager::ins.get()) ui->interstitialCount += 1;
      PrintStatus("Showing Interstitial :");
    } else {
      PrintStatus("Interstitial Ad is not available");
      LoadInterstitial();
    }
  });
}

void Ads::LoadRV() {
  Dropping([&] { LoadFullScreen(Kind::Rewarded); });
}

void Ads::ShowRVideo(RewardType rewardType) {
  Dropping([&] {
    // Stored before the show because RewardTheUser is called later without arguments. It is set
    // even when no ad is ready.
    UserReward::rewardType = rewardType;
    // An ad closed early is still held but cannot be shown again: the
    // player is told it is not ready and a fresh one loads.
    if (rewardedAd && rewardedAd->CanShowAd()) {
      auto log = log_;
      AdService* sdk = Service();
      Ref<Ads> self(this);
      rewardedAd->Show([log, sdk, self](const Reward& reward) {
        // On the network's thread: the payout reaches the level on the main thread.
        log->Print("Rewarded ad granted a reward: " + AmountText(reward.amount));
        if (!sdk) return;
        sdk->RunOnMainThread([self] {
          // Placed outside the check on self: the player is paid even if this component was
          // destroyed while the ad ran. Only the reload needs the component.
          UserReward::RewardTheUser();
          if (Ads* a = self.get()) a->LoadRV();
        });
      });
      return;
    }
    if (UIManager* ui = UIManager::ins.get())
      if (ui->adNotLoadedAnim) ui->adNotLoadedAnim->Play("Appear");
    PrintStatus("Rewarded ad is not ready yet.");
    LoadRV();
  });
}

void Ads::LoadRI() {
  Dropping([&] { LoadFullScreen(Kind::RewardedInterstitial); });
}

// Unlike ShowRVideo, this plays no notice when the ad is missing; it logs a line and starts a
// load.
void Ads::ShowRInter(RewardType rewardType) {
  Dropping([&] {
    UserReward::rewardType = rewardType;
    if (rewardedInterAd && rewardedInterAd->CanShowAd()) {
      auto log = log_;
      Ref<Ads> self(this);
      AdService* sdk = Service();
      rewardedInterAd->Show([log, sdk, self](const Reward& reward) {
        log->Print("Rewarded interstitial granded a reward: " + AmountText(reward.amount));
        if (sdk)
          sdk->RunOnMainThread([self] {
            if (Ads* a = self.get()) a->LoadRI();
          });
      });
      return;
    }
    PrintStatus("Rewarded interstitial ad is not ready yet.");
    LoadRI();
  });
}

// ---- app-open ad ------------------------------------------------------------------------

void Ads::LoadAppOpen() {
  Dropping([&] {
    PrintStatus("Requesting App Open ad.");
    // The held ad is dropped before the request, so an expired one cannot linger in the slot. On
    // the first load nothing is held, and the log then says there was none to destroy.
    DestroyAppOpenAd();
    LoadFullScreen(Kind::AppOpen);
  });
}

void Ads::DestroyAppOpenAd() {
  Dropping([&] {
    if (appOpenAd) {
      appOpenAd->Destroy();
      appOpenAd.reset();
    } else {
      PrintStatus("No AppOpen is available to destroy");
    }
  });
}

// Expiry times are stored and compared on this clock, so a clock set after an app-open ad has
// loaded would measure its age against a different origin. Without one, 90 seconds of play become
// the time point 90 seconds after the clock's epoch.
std::chrono::system_clock::time_point Ads::Now() const {
  if (clock_) return clock_();
  // The game's own running time, not the wall clock: the same run (a
  // replay) ages its ads the same way, whenever it is played.
  const std::chrono::duration<double> played(gameObject().runtime().time().unscaledTime);
  return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(played));
}

bool Ads::IsAppOpenAdAvailable() const {
  const auto now = Now();
  // The comparison is strict: an ad expiring at 14410 seconds is refused at exactly 14410. An
  // expiry left over from a destroyed ad does no harm, because the empty slot fails first.
  return appOpenAd && appOpenAd->CanShowAd() && appOpenExpireTime && now < *appOpenExpireTime;
}

// When no ad is available the new one is only loaded; it waits for the next call, such as the next
// return to the foreground.
void Ads::ShowAppOpenAd() {
  Dropping([&] {
    if (IsAppOpenAdAvailable()) appOpenAd->Show();
    else LoadAppOpen();
  });
}

void Ads::ShowAppOpenAd_withDelay(float delay) {
  // One slot holds the timer, so a new delay replaces a pending one and only the latest leads to a
  // show.
  appOpenDelay_Cor.Stop();
  appOpenDelay_Cor.Start(*this, ShowAppOpenAd_withDelay_Cor(delay));
}

Routine Ads::ShowAppOpenAd_withDelay_Cor(float wait) {
  co_await WaitSeconds{wait};
  ShowAppOpenAd();
}

void Ads::SubscribeState() {
  AdService* sdk = Service();
  if (!sdk) return;
  // Delivered on the network's thread.
  appStateSubscription_ = sdk->SubscribeAppState([log = log_, sdk, self = Ref<Ads>(this)](AppState state) {
    ReactToAppState(log, sdk, self, state);
  });
}

// Static, so that the network's thread can run it without touching the component. The state is
// logged there at once; the check for the foreground and the show wait for the main thread.
void Ads::ReactToAppState(const std::shared_ptr<StatusLog>& log, AdService* sdk, Ref<Ads> self, AppState state) {
  log->Print(std::string("App State is ") + AppStateName(state));
  sdk->RunOnMainThread([self, state] {
    if (Ads* a = self.get(); a && state == AppState::Foreground) a->ShowAppOpenAd();
  });
}

// Takes a state reported by direct call down the same path as the subscription, so the show is
// still queued on the main thread and not made inside this call.
void Ads::OnAppStateChanged(AppState state) {
  Dropping([&] {
    if (AdService* sdk = Service()) ReactToAppState(log_, sdk, Ref<Ads>(this), state);
  });
}

}  // namespace lf
