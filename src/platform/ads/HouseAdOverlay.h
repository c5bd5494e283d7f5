#pragma once
// How house ads look: scene objects under one root ("HouseAds") that
// survives scene loads, on a canvas above the game's own. Banners sit at
// the positions their views were created with, sized in density-independent
// units (one unit per pixel of a 720-pixel-high screen, more on denser
// screens); a full-screen ad covers everything with its picture, a
// countdown and a close control. Main thread only.
#include <functional>
#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/ads/HouseCreatives.h"
#include "platform/core/Ref.h"

namespace lf::platform {
class Runtime;
class GameObject;
class Text;
class Button;
}  // namespace lf::platform

namespace lf::platform::ads {

class HouseAdOverlay {
 public:
  explicit HouseAdOverlay(Runtime& rt) : rt_(rt) {}

  // ---- banners -------------------------------------------------------------
  // A hidden banner slot; returns its object.
  GameObject* AddBanner(const std::string& name, AdSize size, AdPosition position, std::function<void()> onTap);
  void FillBanner(GameObject* banner, const HouseCreative& creative, bool test);

  // ---- full screen -----------------------------------------------------------
  enum class Style { Interstitial, Rewarded, AppOpen };
  void OpenFullScreen(const HouseCreative& creative, Style style, float seconds, bool test,
                      std::function<void()> onClose, std::function<void()> onAction);
  // Counts the countdown down by real seconds; true in the call in which it
  // reaches 0.
  bool Tick(float seconds);
  void CloseFullScreen();
  bool fullScreenOpen() const;
  float secondsLeft() const { return left_; }

  GameObject* root();

 private:
  void UpdateCountdown();

  Runtime& rt_;
  Ref<GameObject> root_;
  Ref<GameObject> full_;
  Ref<Text> countdown_;
  Ref<Text> closeLabel_;
  Ref<Button> close_;
  Style style_ = Style::Interstitial;
  float left_ = 0;
};

}  // namespace lf::platform::ads
