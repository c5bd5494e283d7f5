/*
 * Builds the consent form as a tree of scene objects and passes its clicks on to the consent
 * service. Create gives each button a call that names the root object, the ConsentDialog component
 * and a method, and that method forwards to the service. The service closes the form by destroying
 * the root in Answer or Dismiss, so nothing here hides it. The earlier answer handed to Create
 * decides the extra line, the card height, the starting focus and whether there is a Close button.
 */
#include "platform/consent/ConsentDialog.h"

#include "platform/consent/LocalConsentService.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusPanel.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace lf::platform::consent {

LF_REGISTER_COMPONENT(ConsentDialog)

void ConsentDialog::Methods(MethodTable<ConsentDialog>& m) {
  // Buttons find these by text, so a name must match the string used in Create; on a mismatch the
  // registry only logs an error and the click does nothing.
  m.add("Accept", &ConsentDialog::Accept);
  m.add("Decline", &ConsentDialog::Decline);
  m.add("Privacy", &ConsentDialog::Privacy);
  m.add("Close", &ConsentDialog::Close);
}

void ConsentDialog::Accept() {
  // service_ is null in a dialog made through the registry instead of Create, and its clicks then
  // do nothing.
  if (service_) service_->Answer(ConsentChoice::Accepted);
}
void ConsentDialog::Decline() {
  if (service_) service_->Answer(ConsentChoice::Declined);
}
void ConsentDialog::Privacy() {
  if (service_) service_->OpenPrivacyPage();
}
void ConsentDialog::Close() {
  if (service_) service_->Dismiss();
}

namespace {

// Above the game and its ads.
constexpr int kSortingOrder = 1100;

GameObject* Element(Runtime& rt, GameObject* parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                    Vec2 position, Vec2 size) {
  GameObject* o = rt.CreateObject(name, parent);
  o->AddComponent<RectTransform>()->Place(anchorMin, anchorMax, pivot, position, size);
  return o;
}

void Label(GameObject* o, const char* text, int size, TextAlignment align, Color color, bool bold) {
  auto* t = o->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = align;
  t->color = color;
  t->bold = bold;
}

// The one anchor serves as both anchors and the pivot, so position runs from a point of the card
// to the same point of the button. Close passes {1, 1} with {-24, -24}, which puts its top right
// corner 24 in from the card's.
Button* ButtonTo(Runtime& rt, GameObject* card, GameObject* dialog, const char* name, const char* method,
                 const char* text, Vec2 position, Vec2 size, Color fill, Vec2 anchor = {0.5f, 0}) {
  GameObject* b = Element(rt, card, name, anchor, anchor, anchor, position, size);
  auto* img = b->AddComponent<Image>();
  img->color = fill;
  auto* button = b->AddComponent<Button>();
  SceneCall call;
  // The call goes to the root, not the card, because the root carries the ConsentDialog component.
  call.target = dialog;
  call.component = ConsentDialog::kTypeName;
  call.method = method;
  button->onClick.calls.push_back(call);
  GameObject* label = Element(rt, b, "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Label(label, text, 40, TextAlignment::MiddleCenter, Color(1, 1, 1, 1), true);
  return button;
}

}  // namespace

GameObject* ConsentDialog::Create(Runtime& rt, LocalConsentService& service, ConsentChoice current) {
  GameObject* root = rt.CreateObject("ConsentForm");
  auto* canvas = root->AddComponent<Canvas>();
  canvas->referenceResolution = {1920, 1080};
  canvas->matchWidthOrHeight = 1;
  canvas->sortingOrder = kSortingOrder;
  auto* dialog = root->AddComponent<ConsentDialog>();
  // Kept as a plain pointer, so the service must outlive the dialog.
  dialog->service_ = &service;
  // A scene change must not take the form away while the service still waits for its answer.
  rt.DontDestroyOnLoad(root);

  GameObject* dim = Element(rt, root, "Dim", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* shade = dim->AddComponent<Image>();
  shade->color = Color(0.02f, 0.03f, 0.06f, 0.88f);

  // Asked again, the card grows for the line with the answer now.
  const bool answered = current != ConsentChoice::None;
  GameObject* card =
      Element(rt, root, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1240, answered ? 780.0f : 720.0f});
  card->AddComponent<Image>()->color = Color(0.09f, 0.11f, 0.17f, 1);
  GameObject* title = Element(rt, card, "Title", {0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-80, 100});
  Label(title, "Your privacy", 68, TextAlignment::MiddleCenter, Color(1, 0.87f, 0.14f, 1), true);
  if (answered) {
    GameObject* now = Element(rt, card, "CurrentAnswer", {0, 1}, {1, 1}, {0.5f, 1}, {0, -135}, {-80, 50});
    Label(now, current == ConsentChoice::Accepted ? "Your answer now: Accept" : "Your answer now: Decline", 34,
          TextAlignment::MiddleCenter, Color(0.55f, 0.85f, 0.65f, 1), true);
  }
  // The body is the card's height less 360. The first time, 720 leaves 360, centred 40 up, so its
  // top is 140 below the card's, where the title ends. Asked again, 780 leaves 420, centred 10
  // down, so its top is at 190, under the answer line that ends at 185.
  GameObject* body =
      Element(rt, card, "Body", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, answered ? -10.0f : 40.0f}, {-120, -360});
  Label(body,
        "Lightfingers shows ads of its own between heists. With your consent they can be chosen "
        "for you from how you play; without it you see the same ads, chosen at random.\n\n"
        "Nothing leaves this device. You can change your answer at any time under Settings > Privacy.",
        38, TextAlignment::UpperLeft, Color(0.87f, 0.89f, 0.94f, 1), false);
  Button* accept =
      ButtonTo(rt, card, root, "Accept", "Accept", "Accept", {-280, 160}, {460, 120}, Color(0.18f, 0.75f, 0.44f, 1));
  Button* decline =
      ButtonTo(rt, card, root, "Decline", "Decline", "Decline", {280, 160}, {460, 120}, Color(0.35f, 0.39f, 0.47f, 1));
  // Keys and pads answer too (the form may be the first thing a pad player
  // sees). The focus starts on the answer given before, else on the answer
  // that shares nothing.
  auto* focus = root->AddComponent<FocusPanel>();
  focus->defaultButton = Ref<Button>(current == ConsentChoice::Accepted ? accept : decline);
  // Without an earlier answer the focus panel gets no cancel button, in step with Dismiss, which
  // refuses to close then.
  if (answered)
    focus->cancelButton = Ref<Button>(ButtonTo(rt, card, root, "Close", "Close", "Close", {-24, -24}, {200, 76},
                                               Color(0.35f, 0.39f, 0.47f, 1), {1, 1}));
  // Low enough under the answers that left and right go between them.
  GameObject* link = Element(rt, card, "PrivacyLink", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 20}, {600, 60});
  auto* hit = link->AddComponent<Image>();
  hit->color = Color(0, 0, 0, 0);
  auto* button = link->AddComponent<Button>();
  SceneCall call;
  call.target = root;
  call.component = kTypeName;
  call.method = "Privacy";
  button->onClick.calls.push_back(call);
  GameObject* text = Element(rt, link, "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // The blue comes from the colour tag in the string; the component's own colour stays white.
  Label(text, "<color=#7FB8FF>Read the privacy policy</color>", 34, TextAlignment::MiddleCenter, Color(1, 1, 1, 1), false);
  return root;
}

}  // namespace lf::platform::consent
