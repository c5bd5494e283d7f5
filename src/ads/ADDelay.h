#pragma once
// A short notice before an interstitial: shows its panel, waits 1.5
// seconds of game time, hides the panel and asks the ad manager for the
// interstitial. The HUD uses it at the end of a level and at cash
// thresholds.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace lf {

class ADDelay : public platform::Behaviour {
  LF_COMPONENT(ADDelay)
 public:
  static inline platform::Ref<ADDelay> ins;

  void ShowInter_WithDelay();
  bool waiting() const { return interDelay_cor.running(); }

  void Reflect(platform::Fields& f) override;
  static void Methods(platform::MethodTable<ADDelay>& m);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  platform::Routine DelayThenInterstitial();

  platform::Ref<platform::GameObject> adDelayPanel;
  platform::RoutineSlot interDelay_cor;
};

}  // namespace lf
