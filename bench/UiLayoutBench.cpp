// What laying out a canvas costs: the screen rectangle of every element of
// a menu-sized tree (what drawing and pointer tests ask each frame), with
// nothing changed between frames and with one panel moving every frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace {

using lf::platform::Canvas;
using lf::platform::GameObject;
using lf::platform::Image;
using lf::platform::RectTransform;
using lf::platform::Vec2;

// A canvas with `panels` panels, each a chain of `depth` nested rows with
// three images in the deepest: about panels x (depth + 3) elements.
struct UiTree {
  lf::platform::Runtime rt;
  std::vector<RectTransform*> rects;
  std::vector<RectTransform*> panelRoots;

  UiTree(int panels, int depth) {
    GameObject* root = rt.CreateObject("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->SetScreenSize({1280, 720});
    for (int p = 0; p < panels; ++p) {
      GameObject* at = rt.CreateObject("Panel", root);
      auto* panel = at->AddComponent<RectTransform>();
      panel->Place({0.1f, 0.1f}, {0.9f, 0.9f}, {0.5f, 0.5f}, {float(p), 0}, {-20, -20});
      panelRoots.push_back(panel);
      rects.push_back(panel);
      for (int d = 0; d < depth; ++d) {
        at = rt.CreateObject("Row", at);
        auto* row = at->AddComponent<RectTransform>();
        row->Place({0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 4}, {-8, 60});
        rects.push_back(row);
      }
      for (int i = 0; i < 3; ++i) {
        GameObject* leaf = rt.CreateObject("Icon", at);
        auto* icon = leaf->AddComponent<RectTransform>();
        icon->Place({0, 0}, {0, 1}, {0, 0.5f}, {float(40 * i), 0}, {36, 0});
        leaf->AddComponent<Image>();
        rects.push_back(icon);
      }
    }
  }
};

void BM_UiScreenRectsStill(benchmark::State& state) {
  UiTree tree(int(state.range(0)), 6);
  for (auto _ : state)
    for (RectTransform* r : tree.rects) benchmark::DoNotOptimize(r->ScreenRect());
  state.counters["elements"] = double(tree.rects.size());
}
BENCHMARK(BM_UiScreenRectsStill)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

void BM_UiScreenRectsOnePanelMoving(benchmark::State& state) {
  UiTree tree(int(state.range(0)), 6);
  float x = 0;
  for (auto _ : state) {
    x += 1;
    tree.panelRoots[0]->anchoredPosition.x = x;
    for (RectTransform* r : tree.rects) benchmark::DoNotOptimize(r->ScreenRect());
  }
  state.counters["elements"] = double(tree.rects.size());
}
BENCHMARK(BM_UiScreenRectsOnePanelMoving)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

// What the interface draws each frame, in order, worked out from the tree
// (without painting); every other panel hidden, as menus keep closed panels.
void BM_UiDrawList(benchmark::State& state) {
  UiTree tree(int(state.range(0)), 6);
  for (size_t p = 1; p < tree.panelRoots.size(); p += 2) tree.panelRoots[p]->gameObject().SetActive(false);
  lf::platform::UISystem ui;
  std::vector<lf::platform::UISystem::DrawItem> drawn;
  for (auto _ : state) {
    ui.CollectDrawn(tree.rt, drawn);
    benchmark::DoNotOptimize(drawn.data());
  }
  state.counters["drawn"] = double(drawn.size());
}
BENCHMARK(BM_UiDrawList)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
