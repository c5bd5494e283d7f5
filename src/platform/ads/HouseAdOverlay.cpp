/*
 * Builds ad views out of scene objects and runs the full-screen countdown. AddBanner makes an
 * empty, hidden slot and FillBanner puts a creative into it, as often as needed; OpenFullScreen
 * replaces the full-screen ad that is open, if there is one. Presses travel by name: a Button
 * holds a SceneCall to Close or Action on the HouseAdControl of its view, and that control carries
 * the caller's callbacks. Tick lowers left_, from which the texts and the state of the close
 * button are derived, so it has to be called regularly while an ad is open.
 */
#include "platform/ads/HouseAdOverlay.h"

#include <cmath>

#include "platform/ads/HouseAdControl.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Format.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusPanel.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace lf::platform::ads {

LF_REGISTER_COMPONENT(HouseAdControl)

void HouseAdControl::Methods(MethodTable<HouseAdControl>& m) {
  // These names are what Clickable stores in a button's SceneCall, so a method renamed here must
  // be renamed in the Clickable calls too.
  m.add("Close", &HouseAdControl::Close);
  m.add("Action", &HouseAdControl::Action);
}

namespace {

// Above every canvas of the game, loading screen included.
constexpr int kSortingOrder = 1000;
// A screen this many pixels high draws one unit per pixel.
constexpr float kReferenceHeight = 720;

// With equal anchors, size is the view's own size; with anchors apart it is added to the stretched
// span, so a negative value is an inset and {0, 0} fills the parent.
RectTransform* Place(GameObject* o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
  auto* r = o->AddComponent<RectTransform>();
  r->Place(anchorMin, anchorMax, pivot, position, size);
  return r;
}

GameObject* Child(Runtime& rt, GameObject* parent, const char* name) { return rt.CreateObject(name, parent); }

// Only images with blocks set take presses. Pictures and marks leave it off, so that a press on
// them reaches the button face beneath.
Image* Fill(GameObject* o, Color c, bool blocks) {
  auto* img = o->AddComponent<Image>();
  img->color = c;
  img->raycastTarget = blocks;
  return img;
}

// size is the wanted font size; best fit may shrink a long text down to 8.
Text* Label(GameObject* o, const std::string& text, int size, TextAlignment align, Color c, bool bold = false) {
  auto* t = o->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = align;
  t->color = c;
  t->bold = bold;
  t->bestFit = true;
  t->minFontSize = 8;
  return t;
}

// Refers to the control by object, type name and method name instead of a function pointer.
// control must not be null, as its object is read here.
Button* Clickable(GameObject* o, HouseAdControl* control, const char* method) {
  auto* b = o->AddComponent<Button>();
  SceneCall call;
  call.target = &control->gameObject();
  call.component = HouseAdControl::kTypeName;
  call.method = method;
  b->onClick.calls.push_back(call);
  return b;
}

// Gives the point as a fraction of the canvas, with 0, 0 at the bottom left. A value outside the
// enum lands in the centre.
Vec2 AnchorOf(AdPosition p) {
  switch (p) {
    case AdPosition::Top: return {0.5f, 1};
    case AdPosition::Bottom: return {0.5f, 0};
    case AdPosition::TopLeft: return {0, 1};
    case AdPosition::TopRight: return {1, 1};
    case AdPosition::BottomLeft: return {0, 0};
    case AdPosition::BottomRight: return {1, 0};
    case AdPosition::Center: return {0.5f, 0.5f};
  }
  return {0.5f, 0.5f};
}

const Color kWhite{1, 1, 1, 1};
const Color kGold{1, 0.87f, 0.14f, 1};
const Color kMuted{0.85f, 0.88f, 0.95f, 1};

}  // namespace

// Creates the root on first use, and again whenever root_ has become empty, so callers ask for it
// each time instead of keeping the pointer.
GameObject* HouseAdOverlay::root() {
  if (root_) return root_.get();
  GameObject* r = rt_.CreateObject("HouseAds");
  auto* canvas = r->AddComponent<Canvas>();
  // 720 * 16 / 9 gives a reference of 1280 by 720. Matching on height alone keeps the unit size
  // the same on wider and narrower screens.
  canvas->referenceResolution = {kReferenceHeight * 16 / 9, kReferenceHeight};
  canvas->matchWidthOrHeight = 1;
  canvas->sortingOrder = kSortingOrder;
  r->AddComponent<HouseAdControl>();
  rt_.DontDestroyOnLoad(r);
  root_ = r;
  return r;
}

GameObject* HouseAdOverlay::AddBanner(const std::string& name, AdSize size, AdPosition position,
                                      std::function<void()> onTap) {
  GameObject* b = Child(rt_, root(), name.c_str());
  const Vec2 a = AnchorOf(position);
  // The same point serves as both anchors and as pivot, which keeps the banner inside the screen:
  // for TopRight, {1, 1}, its own top right corner lies on that of the canvas.
  Place(b, a, a, a, {0, 0}, {float(size.width), float(size.height)});
  auto* control = b->AddComponent<HouseAdControl>();
  control->onAction = std::move(onTap);
  b->SetActive(false);
  return b;
}

// Rebuilds the whole face, so a banner can be refilled with another creative. The banner has to
// come from AddBanner, because the face's button is tied to the HouseAdControl added there.
// Visibility is left as it was.
void HouseAdOverlay::FillBanner(GameObject* banner, const HouseCreative& c, bool test) {
  if (!banner) return;
  if (GameObject* old = banner->Find("Face")) {
    // Destroying waits for the end of the frame; until then it must not show.
    old->SetActive(false);
    rt_.Destroy(old);
  }
  auto* rect = banner->GetComponent<RectTransform>();
  const Vec2 size = rect ? rect->sizeDelta : Vec2{320, 50};
  // Picks the layout by shape: 320x50 is a row, as 50 is not above 160, while 300x250 is stacked,
  // as 250 is above 150.
  const bool tall = size.y > size.x * 0.5f;
  GameObject* face = Child(rt_, banner, "Face");
  Place(face, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Fill(face, c.color, true);
  Clickable(face, banner->GetComponent<HouseAdControl>(), "Action");

  // In a row the picture is a square 4 units clear of the top and bottom: 42 for a height of 50.
  // The texts then start at 42 + 12 = 54 and are 320 - 102 = 218 wide.
  const float pic = tall ? size.x * 0.5f : size.y - 8;
  GameObject* picture = Child(rt_, face, "Picture");
  // Stacked at 300x250, the picture is 280x120 and ends 120 units above the bottom; the headline
  // takes 66 to 110 and the body 10 to 64, so the three do not overlap.
  if (tall) Place(picture, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -10}, {size.x - 20, size.y * 0.48f});
  else Place(picture, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {4, 0}, {pic, pic});
  auto* img = Fill(picture, kWhite, false);
  img->preserveAspect = true;
  if (!c.image.empty()) img->SetSprite(Asset<Sprite>::Named(c.image));

  GameObject* headline = Child(rt_, face, "Headline");
  if (tall) Place(headline, {0, 0}, {1, 0}, {0.5f, 0}, {0, 66}, {-20, 44});
  else Place(headline, {0, 0.5f}, {1, 1}, {0, 0.5f}, {pic + 12, 0}, {-(pic + 60), -4});
  Label(headline, c.headline, tall ? 28 : 20, tall ? TextAlignment::MiddleCenter : TextAlignment::MiddleLeft, kWhite,
        true);
  GameObject* body = Child(rt_, face, "Body");
  if (tall) Place(body, {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-24, 54});
  else Place(body, {0, 0}, {1, 0.5f}, {0, 0.5f}, {pic + 12, 0}, {-(pic + 60), -4});
  Label(body, c.body, tall ? 18 : 14, tall ? TextAlignment::MiddleCenter : TextAlignment::MiddleLeft, kMuted);

  GameObject* mark = Child(rt_, face, "Mark");
  // The mark hangs from the top right corner and is wider for a test ad, whose text is longer.
  Place(mark, {1, 1}, {1, 1}, {1, 1}, {-2, -2}, {test ? 64.0f : 24.0f, 16});
  Fill(mark, Color(0, 0, 0, 0.55f), false);
  GameObject* markText = Child(rt_, mark, "Text");
  Place(markText, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Label(markText, test ? "Test ad" : "Ad", 12, TextAlignment::MiddleCenter, kGold, true);
}

void HouseAdOverlay::OpenFullScreen(const HouseCreative& c, Style style, float seconds, bool test,
                                    std::function<void()> onClose, std::function<void()> onAction) {
  // Has to come before the new state is set, since it also clears left_ and the references.
  CloseFullScreen();
  style_ = style;
  left_ = seconds;
  GameObject* full = Child(rt_, root(), "FullScreen");
  full_ = full;
  Place(full, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Both buttons of this ad call this one control, so the callbacks live as long as the ad's own
  // object and go with it.
  auto* control = full->AddComponent<HouseAdControl>();
  control->onClose = std::move(onClose);
  control->onAction = std::move(onAction);
  // The backdrop takes every press: nothing of the game is reachable.
  Fill(full, Color(0.02f, 0.03f, 0.06f, 0.94f), true);

  GameObject* card = Child(rt_, full, "Card");
  Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -10}, {1000, 560});
  Fill(card, c.color, true);

  GameObject* picture = Child(rt_, card, "Picture");
  // The picture spans 40 to 460 of the card's 1000 units. Texts start at 500 and are 1000 - 540 =
  // 460 wide, which leaves the same margin of 40 on the right.
  Place(picture, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {40, 0}, {420, 420});
  auto* img = Fill(picture, kWhite, false);
  img->preserveAspect = true;
  if (!c.image.empty()) img->SetSprite(Asset<Sprite>::Named(c.image));

  GameObject* headline = Child(rt_, card, "Headline");
  Place(headline, {0, 1}, {1, 1}, {0, 1}, {500, -90}, {-540, 110});
  Label(headline, c.headline, 54, TextAlignment::MiddleLeft, kWhite, true);
  GameObject* body = Child(rt_, card, "Body");
  Place(body, {0, 1}, {1, 1}, {0, 1}, {500, -215}, {-540, 230});
  Label(body, c.body, 34, TextAlignment::UpperLeft, kMuted);

  GameObject* action = Child(rt_, card, "Action");
  Place(action, {0, 0}, {0, 0}, {0, 0}, {500, 40}, {300, 80});
  Fill(action, kGold, true);
  Clickable(action, control, "Action");
  GameObject* actionText = Child(rt_, action, "Label");
  Place(actionText, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // A creative may come without an action text, and the button still needs a label.
  Label(actionText, c.action.empty() ? "Learn more" : c.action, 34, TextAlignment::MiddleCenter,
        Color(0.1f, 0.1f, 0.12f, 1), true);

  GameObject* mark = Child(rt_, card, "Mark");
  Place(mark, {0, 1}, {0, 1}, {0, 1}, {12, -12}, {test ? 110.0f : 46.0f, 30});
  Fill(mark, Color(0, 0, 0, 0.55f), false);
  GameObject* markText = Child(rt_, mark, "Text");
  Place(markText, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Label(markText, test ? "Test ad" : "Ad", 20, TextAlignment::MiddleCenter, kGold, true);

  GameObject* countdown = Child(rt_, full, "Countdown");
  Place(countdown, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -20}, {700, 60});
  // Created empty, like the close label below; UpdateCountdown writes both once all three
  // references are set.
  countdown_ = Label(countdown, "", 36, TextAlignment::MiddleCenter, kWhite, true);

  GameObject* close = Child(rt_, full, "Close");
  Place(close, {1, 1}, {1, 1}, {1, 1}, {-24, -20}, {210, 64});
  Fill(close, Color(1, 1, 1, 0.16f), true);
  close_ = Clickable(close, control, "Close");
  GameObject* closeText = Child(rt_, close, "Label");
  Place(closeText, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  closeLabel_ = Label(closeText, "", 30, TextAlignment::MiddleCenter, kWhite, true);
  // Shows the right texts and button state before the first Tick. An ad opened with 0 seconds
  // shows its finished state at once.
  UpdateCountdown();
}

// Returns true once per countdown: with 0.3 left a step of 0.5 is clamped to 0 and returns true,
// and the next call stops at the guard. An ad opened with 0 seconds therefore gets false from the
// first call.
bool HouseAdOverlay::Tick(float seconds) {
  if (!full_ || left_ <= 0) return false;
  left_ = std::max(0.0f, left_ - seconds);
  UpdateCountdown();
  return left_ <= 0;
}

// Derives texts and button from style_ and left_ alone, so it can be called at any time. An
// interstitial can't be closed before the countdown ends; the other two styles can be closed from
// the start.
void HouseAdOverlay::UpdateCountdown() {
  if (!countdown_ || !closeLabel_ || !close_) return;
  // Rounding up keeps the number at 1 until the time has really run out: 4.2 seconds read as 5,
  // and 0.1 as 1.
  const int whole = int(std::ceil(left_));
  const bool done = left_ <= 0;
  switch (style_) {
    case Style::Interstitial:
      countdown_->SetText(done ? "" : Format("Ad ends in {}", whole));
      closeLabel_->SetText(done ? "Close" : Format("Close in {}", whole));
      close_->SetInteractable(done);
      break;
    case Style::Rewarded:
      countdown_->SetText(done ? "Reward earned!" : Format("Reward in {}", whole));
      closeLabel_->SetText(done ? "Close" : "Skip");
      close_->SetInteractable(true);
      break;
    case Style::AppOpen:
      countdown_->SetText(done ? "" : Format("{}", whole));
      closeLabel_->SetText("Continue");
      close_->SetInteractable(true);
      break;
  }
  // Keys and pads reach the ad once it may be closed, starting on its close
  // control, which Esc and the pad's B also press; before that Enter must
  // not land on the ad's own button.
  if (close_->IsInteractable() && full_ && !full_->GetComponent<FocusPanel>()) {
    // Added at most once per ad, although this runs on every tick. Rewarded and app-open ads get
    // it while opening, an interstitial when its countdown reaches 0.
    auto* panel = full_->AddComponent<FocusPanel>();
    panel->defaultButton = close_;
    panel->cancelButton = close_;
  }
}

// Does nothing harmful when no ad is open. The references are dropped at once rather than left to
// the destruction, so fullScreenOpen is false and Tick idles as soon as this returns. It does not
// call onClose itself.
void HouseAdOverlay::CloseFullScreen() {
  if (full_) rt_.Destroy(full_.get());
  full_.reset();
  countdown_.reset();
  closeLabel_.reset();
  close_.reset();
  left_ = 0;
}

bool HouseAdOverlay::fullScreenOpen() const { return bool(full_); }

}  // namespace lf::platform::ads
