/*
 * Opens the consent form over a test UI and works it by keyboard focus, then checks what was
 * stored, which callbacks ran and where the focus went. One group of tests puts the form above a
 * pause panel with a default button of its own, to see the focus taken and given back. The other
 * builds a new store and service for each case, to compare a first run with a form shown again
 * after an answer. In both, a frame runs after the form closes before the next state is read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../ui/UiTestSupport.h"
#include "platform/consent/LocalConsentService.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusPanel.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace lf::test {
namespace {

using namespace platform::consent;

// The consent form on a 1280x720 screen, opened over a level's pause
// panel (its own keyboard focus, drawn below the form).
class ConsentDialogKeys : public UiTest {
 protected:
  void SetUp() override {
    // A store in memory starts empty, so the form opens as on a first run.
    store = KeyValueStore::Open(":memory:");
    service = std::make_unique<LocalConsentService>(rt, *store, "https://example.invalid/privacy");
    GameObject* pause = MakeCanvas("Pause", 20);
    MakeRect(pause, "Shield", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})->AddComponent<Image>();
    GameObject* resume = MakeRect(pause, "Resume", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 100}});
    resume->AddComponent<Image>();
    // Resume is the panel's default, the button expected to have the focus whenever the form is
    // gone.
    pause->AddComponent<FocusPanel>()->defaultButton = Ref<Button>(resume->AddComponent<Button>());
    service->ShowDialog({});
    Screen(1280, 720);
  }
  // Gives "none" when nothing has the focus, so a failed check prints a name instead of reading
  // through null.
  std::string Focused() {
    Button* b = ui.FocusedButton(rt);
    return b ? b->gameObject().name() : "none";
  }

  // Declared before the service, which was given a reference to it, so that it is destroyed after
  // the service.
  std::unique_ptr<KeyValueStore> store;
  std::unique_ptr<LocalConsentService> service;
};

// Moves have y growing downwards: {0, 1} goes from the answers to the link under them.
constexpr Vec2 kLeft{-1, 0}, kRight{1, 0};

TEST_F(ConsentDialogKeys, TheFormTakesTheFocusFromThePanelBelow) {
  ASSERT_TRUE(service->dialogOpen());
  EXPECT_EQ(Focused(), "Decline") << "the form is on top of the pause panel";
  EXPECT_TRUE(ui.NavigateFocus(rt, {0, 1}));
  EXPECT_EQ(Focused(), "PrivacyLink") << "the link under the answers";
}

TEST_F(ConsentDialogKeys, ArrowsPickTheAnswerThatEnterGives) {
  struct Case {
    const char* name;
    std::vector<Vec2> moves;
    int stored;  // 1 accepted, 2 declined
  };
  // Accept lies left of Decline. The cases share one store, so from the second on the form opens
  // with an answer already given. In "past the edge", the first move reaches Accept and the second
  // stays there, which stores 1.
  const Case cases[] = {
      {"as it opens", {}, 2},
      {"left", {kLeft}, 1},
      {"left and back", {kLeft, kRight}, 2},
      {"past the edge", {kLeft, kLeft}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp opened the form for the first case; each later one has to open it again, since the
    // answer before closed it.
    if (!service->dialogOpen()) service->ShowDialog({});
    // Places a form that was just shown, before the moves ask which button lies in a direction.
    ui.Layout(rt);
    for (Vec2 m : c.moves) EXPECT_TRUE(ui.NavigateFocus(rt, m));
    EXPECT_TRUE(ui.SubmitFocus(rt));
    EXPECT_FALSE(service->dialogOpen());
    EXPECT_EQ(store->GetInt(LocalConsentService::kChoiceKey, 0), c.stored);
    rt.Frame(1.0f / 60);
    EXPECT_EQ(Focused(), "Resume") << "the panel below has the keys again";
  }
}

// The form shown again to a player who has answered before: it says the
// answer, starts the keys on it, and Close, Esc or B keep it. The first
// time no key closes the form: it must be answered.
class ConsentDialogAgain : public UiTest {
 protected:
  std::string Focused() {
    Button* b = ui.FocusedButton(rt);
    return b ? b->gameObject().name() : "none";
  }
};

TEST_F(ConsentDialogAgain, ItShowsTheAnswerNowAndClosesOnlyOnceThereIsOne) {
  const struct {
    const char* label;
    int stored;  // 0 never answered, 1 accepted, 2 declined
    const char* says;
    const char* focused;
    bool byButton;  // Close pressed, else Esc / B
    bool closes;
  } cases[] = {
      {"first run: Esc leaves the form up", 0, nullptr, "Decline", false, false},
      {"accepted before: Esc keeps it", 1, "Your answer now: Accept", "Accept", false, true},
      {"declined before: Esc keeps it", 2, "Your answer now: Decline", "Decline", false, true},
      {"accepted before: the Close button keeps it", 1, "Your answer now: Accept", "Accept", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto store = KeyValueStore::Open(":memory:");
    // Zero is not written, so the key is missing as it is before any answer.
    if (c.stored) store->SetInt(LocalConsentService::kChoiceKey, c.stored);
    LocalConsentService service(rt, *store, "https://example.invalid/privacy");
    int dismissed = 0, answered = 0;
    const int listener = service.SubscribeChoice([&](ConsentChoice) { ++answered; });
    service.ShowDialog([&](FormResult error) {
      // The form reports an error or nothing; closing it is a success and must carry none.
      EXPECT_FALSE(error.has_value());
      ++dismissed;
    });
    Screen(1280, 720);
    GameObject* form = rt.Find("ConsentForm");
    ASSERT_NE(form, nullptr);
    GameObject* now = form->Find("Card/CurrentAnswer");
    if (c.says) {
      ASSERT_NE(now, nullptr);
      EXPECT_EQ(now->GetComponent<Text>()->text, c.says);
    } else {
      EXPECT_EQ(now, nullptr);
      EXPECT_EQ(form->Find("Card/Close"), nullptr) << "no way out but an answer";
    }
    EXPECT_EQ(Focused(), c.focused);
    if (c.byButton) ASSERT_TRUE(platform::UISystem::PressButton(form->Find("Card/Close")));
    else EXPECT_EQ(ui.CancelFocus(rt), c.closes);
    service.BeginFrame(rt);  // the service delivers its callbacks
    rt.Frame(1.0f / 60);
    EXPECT_EQ(service.dialogOpen(), !c.closes);
    EXPECT_EQ(dismissed, c.closes ? 1 : 0);
    EXPECT_EQ(answered, 0) << "closing is not an answer";
    EXPECT_EQ(store->GetInt(LocalConsentService::kChoiceKey, 0), c.stored) << "the answer is kept as it was";
    // The runtime outlives the case, so a form left open by the first run is answered here, after
    // the checks. Otherwise the next case's Find("ConsentForm") could meet the old form.
    if (service.dialogOpen()) service.Answer(ConsentChoice::Declined);
    service.UnsubscribeChoice(listener);
    rt.Frame(1.0f / 60);
  }
}

}  // namespace
}  // namespace lf::test
