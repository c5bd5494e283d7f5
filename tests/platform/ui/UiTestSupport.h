#pragma once
// Building blocks for UI tests: a runtime with the UI system, canvases and
// rectangles made in code, and a component that records scene-event calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneEvent.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace lf::test {

using namespace lf::platform;

// Receives scene-event calls: "Hit" counts, "Take" keeps the floats it got.
class EventProbe : public Behaviour {
  LF_COMPONENT(EventProbe)
 public:
  int hits = 0;
  std::vector<float> taken;
  void Hit() { ++hits; }
  void Take(float v) { taken.push_back(v); }
  static void Methods(MethodTable<EventProbe>& m) {
    m.add("Hit", &EventProbe::Hit);
    m.add("Take", &EventProbe::Take);
  }
};

inline SceneEvent CallTo(GameObject* target, const std::string& method) {
  SceneEvent e;
  SceneCall call;
  call.target = Ref<GameObject>(target);
  call.method = method;
  e.calls.push_back(call);
  return e;
}

struct Placement {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position{0, 0};
  Vec2 size{100, 100};
};

class UiTest : public testing::Test {
 protected:
  UiTest() : ui(rt.Install(std::make_unique<UISystem>())) {}

  GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0) {
    GameObject* o = rt.CreateObject(name);
    auto* c = o->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    o->AddComponent<RectTransform>();
    return o;
  }
  GameObject* MakeRect(GameObject* parent, const std::string& name, const Placement& p) {
    GameObject* o = rt.CreateObject(name, parent);
    auto* r = o->AddComponent<RectTransform>();
    r->anchorMin = p.anchorMin;
    r->anchorMax = p.anchorMax;
    r->pivot = p.pivot;
    r->anchoredPosition = p.position;
    r->sizeDelta = p.size;
    return o;
  }
  // Screen size for the canvases, as a frame would set it.
  void Screen(float w, float h) {
    ui.SetScreenSize({w, h});
    ui.Layout(rt);
  }

  Runtime rt;
  UISystem& ui;
};

}  // namespace lf::test
