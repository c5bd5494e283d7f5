/*
 * Runs the notice as one restartable routine and looks up the ad manager only after the wait, so a
 * manager that is gone by then just means no ad.
 */
#include "ads/ADDelay.h"

#include "ads/Ads.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

namespace lf {

using namespace platform;

LF_REGISTER_COMPONENT(ADDelay)

namespace {
// Long enough to read the notice.
constexpr float kNoticeSeconds = 1.5f;
}  // namespace

void ADDelay::Reflect(Fields& f) { LF_FIELD(f, adDelayPanel); }

void ADDelay::Methods(MethodTable<ADDelay>& m) { m.add("ShowInter_WithDelay", &ADDelay::ShowInter_WithDelay); }

void ADDelay::Start() {
  if (!ins) ins = this;
}

void ADDelay::OnDestroy() { interDelay_cor.Stop(); }

void ADDelay::ShowInter_WithDelay() {
  // Stopping first restarts the wait: a second call 1 second in brings one ad, 2.5 seconds after
  // the first call.
  interDelay_cor.Stop();
  interDelay_cor.Start(*this, DelayThenInterstitial());
}

Routine ADDelay::DelayThenInterstitial() {
  if (adDelayPanel) adDelayPanel->SetActive(true);
  co_await WaitSeconds{kNoticeSeconds};
  if (adDelayPanel) adDelayPanel->SetActive(false);
  if (Ads* ads = Ads::ins.get()) ads->ShowInterstitial();
}

}  // namespace lf
