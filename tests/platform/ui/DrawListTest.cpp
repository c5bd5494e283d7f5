// What the interface draws each frame, and whether its picture changed:
// graphics added, removed, enabled, disabled, moved and reordered mid-run.
#include <functional>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace lf::test {
namespace {

// Two canvases: Menu (order 0) with a panel of an image and a label, and a
// badge; Top (order 5) with one image. Each case builds its own.
struct TwoCanvases {
  // Members are initialised in this order, and the later ones need the earlier: the UI system is
  // installed in rt, the objects are created by it, and Panel needs Menu as its parent.
  Runtime rt;
  UISystem& ui = rt.Install(std::make_unique<UISystem>());
  GameObject* menu = Canvas("Menu", 0);
  GameObject* panel = Rect(menu, "Panel");
  GameObject* top = Canvas("Top", 5);
  // Reused by each call to Drawn. CollectDrawn has to replace the contents, or the second listing
  // in a case would repeat the first.
  std::vector<UISystem::DrawItem> drawn;

  TwoCanvases() {
    panel->AddComponent<Image>();
    // Label goes under Panel before Badge is added to Menu, and siblings draw in the order they
    // were created.
    Rect(panel, "Label")->AddComponent<Text>()->SetText("Play");
    Rect(menu, "Badge")->AddComponent<Image>();
    Rect(top, "Shade")->AddComponent<Image>();
    ui.SetScreenSize({1280, 720});
    // Laid out once here, so that Drawn can be called before any frame has run.
    ui.Layout(rt);
  }
  GameObject* Canvas(const std::string& name, int order) {
    GameObject* o = rt.CreateObject(name);
    // The qualified name is needed because this method, also called Canvas, hides the component
    // type inside the struct.
    o->AddComponent<platform::Canvas>()->sortingOrder = order;
    o->AddComponent<RectTransform>();
    return o;
  }
  GameObject* Rect(GameObject* parent, const std::string& name) {
    GameObject* o = rt.CreateObject(name, parent);
    // The rectangle is required: an Image on an object without one is left out of the list, as the
    // last case of the first test shows.
    o->AddComponent<RectTransform>()->sizeDelta = {100, 40};
    return o;
  }
  GameObject* Find(const std::string& path) { return rt.Find(path); }
  // The drawn graphics as "object:Image" / "object:Text", in drawing order.
  std::vector<std::string> Drawn() {
    ui.CollectDrawn(rt, drawn);
    std::vector<std::string> out;
    // An item with no image is listed as text, which keeps the two apart when one object carries
    // both.
    for (const auto& d : drawn) out.push_back(d.graphic->gameObject().name() + (d.image ? ":Image" : ":Text"));
    return out;
  }
};

using Names = std::vector<std::string>;

TEST(DrawList, FollowsGraphicsAddedRemovedEnabledAndDisabledMidRun) {
  // Canvases go by sortingOrder, and within one a parent comes before its children and these
  // before the parent's next sibling. So moving Panel behind Badge carries Label along: Badge,
  // Panel, Label, Shade.
  const Names all = {"Panel:Image", "Label:Text", "Badge:Image", "Shade:Image"};
  struct Case {
    const char* label;
    // The change gets the scene as an argument, since each case runs on a new one built after the
    // table.
    std::function<void(TwoCanvases&)> change;
    Names drawn;
  };
  const Case cases[] = {
      {"nothing changed", [](TwoCanvases&) {}, all},
      {"an image disabled",
       [](TwoCanvases& t) { t.Find("Menu/Badge")->GetComponent<Image>()->SetEnabled(false); },
       {"Panel:Image", "Label:Text", "Shade:Image"}},
      {"a panel deactivated hides what is under it",
       [](TwoCanvases& t) { t.panel->SetActive(false); }, {"Badge:Image", "Shade:Image"}},
      {"a canvas deactivated", [](TwoCanvases& t) { t.top->SetActive(false); },
       {"Panel:Image", "Label:Text", "Badge:Image"}},
      {"a text added to an image's object draws after it",
       [](TwoCanvases& t) { t.Find("Menu/Badge")->AddComponent<Text>(); },
       {"Panel:Image", "Label:Text", "Badge:Image", "Badge:Text", "Shade:Image"}},
      {"a new object under the panel draws after its children",
       [](TwoCanvases& t) { t.Rect(t.panel, "Icon")->AddComponent<Image>(); },
       {"Panel:Image", "Label:Text", "Icon:Image", "Badge:Image", "Shade:Image"}},
      {"a graphic destroyed goes at the end of the frame",
       [](TwoCanvases& t) {
         // Destroy takes effect at the end of a frame, so one must run before the list is read
         // again.
         t.rt.Destroy(t.Find("Menu/Panel/Label")->GetComponent<Text>());
         t.rt.Frame(0.016f);
       },
       {"Panel:Image", "Badge:Image", "Shade:Image"}},
      {"an object destroyed takes its graphics",
       [](TwoCanvases& t) {
         // Label is a child of Panel and goes with it, so two of the four entries disappear.
         t.rt.Destroy(t.panel);
         t.rt.Frame(0.016f);
       },
       {"Badge:Image", "Shade:Image"}},
      {"brought to the front of its siblings",
       [](TwoCanvases& t) { t.panel->SetAsLastSibling(); },
       {"Badge:Image", "Panel:Image", "Label:Text", "Shade:Image"}},
      {"moved to the other canvas", [](TwoCanvases& t) { t.Find("Menu/Badge")->SetParent(t.top, false); },
       {"Panel:Image", "Label:Text", "Shade:Image", "Badge:Image"}},
      {"a canvas sorted below the other",
       [](TwoCanvases& t) { t.top->GetComponent<Canvas>()->sortingOrder = -1; },
       {"Shade:Image", "Panel:Image", "Label:Text", "Badge:Image"}},
      {"an object without a rectangle draws nothing",
       [](TwoCanvases& t) { t.rt.CreateObject("Loose", t.menu)->AddComponent<Image>(); }, all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TwoCanvases scene;
    // This listing also makes the UI collect once before the change, so anything it kept from then
    // and failed to refresh would show in the second listing. A failure here ends the whole test,
    // not just the case.
    ASSERT_EQ(scene.Drawn(), all) << "before the change";
    c.change(scene);
    EXPECT_EQ(scene.Drawn(), c.drawn);
  }
}

// The idle game rests only while the picture stays the same; a change seen
// once counts in that frame only.
TEST(DrawList, TellsWhenThePictureChanges) {
  struct Case {
    const char* label;
    std::function<void(TwoCanvases&)> change;
    bool changed;
  };
  // Both helpers look the component up in the scene they are given. The cases hold them by
  // reference, so they must stay in scope until the loop below is done.
  const auto label = [](TwoCanvases& t) { return t.Find("Menu/Panel/Label")->GetComponent<Text>(); };
  const auto badge = [](TwoCanvases& t) { return t.Find("Menu/Badge")->GetComponent<Image>(); };
  const Case cases[] = {
      {"nothing", [](TwoCanvases&) {}, false},
      {"the same text again", [&](TwoCanvases& t) { label(t)->SetText("Play"); }, false},
      {"music playing or any other field off the picture", [&](TwoCanvases& t) { badge(t)->raycastTarget = false; },
       false},
      {"another text", [&](TwoCanvases& t) { label(t)->SetText("Play!"); }, true},
      {"a colour", [&](TwoCanvases& t) { badge(t)->color.g = 0.5f; }, true},
      {"a button's tint", [&](TwoCanvases& t) { badge(t)->tint.a = 0.9f; }, true},
      {"a fill (a loading bar)",
       [&](TwoCanvases& t) {
         // Both settings change before the same frame runs, so they count as a single change of
         // picture.
         badge(t)->fillMethod = FillMethod::Horizontal;
         badge(t)->SetFillAmount(0.4f);
       },
       true},
      {"a panel moving", [](TwoCanvases& t) { t.panel->GetComponent<RectTransform>()->anchoredPosition.x += 1; }, true},
      {"an image hidden", [&](TwoCanvases& t) { badge(t)->SetEnabled(false); }, true},
      {"an image added", [](TwoCanvases& t) { t.Rect(t.top, "Ad")->AddComponent<Image>(); }, true},
      {"the window resized", [](TwoCanvases& t) { t.ui.SetScreenSize({1024, 768}); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TwoCanvases scene;
    // Watching is switched on before the first frame; until a frame has run there is no picture to
    // compare with, and pictureKnown stays false.
    scene.ui.watchPicture = true;
    EXPECT_FALSE(scene.ui.pictureKnown());
    scene.rt.Frame(0.016f);
    EXPECT_TRUE(scene.ui.pictureKnown());
    EXPECT_TRUE(scene.ui.pictureChanged()) << "the first picture is new";
    // A second, idle frame is needed because the first one always counts as changed and would hide
    // the effect of the case.
    scene.rt.Frame(0.016f);
    EXPECT_FALSE(scene.ui.pictureChanged()) << "before the change";
    c.change(scene);
    // The picture is compared when a frame runs, so the answer after it covers what was altered
    // since the previous frame.
    scene.rt.Frame(0.016f);
    EXPECT_EQ(scene.ui.pictureChanged(), c.changed);
    scene.rt.Frame(0.016f);
    EXPECT_FALSE(scene.ui.pictureChanged()) << "it stays as it became";
  }
}

}  // namespace
}  // namespace lf::test
