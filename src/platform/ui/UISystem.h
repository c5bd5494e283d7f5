#pragma once
// Lays out and draws every active canvas over the 3D view, in ascending
// sortingOrder, and routes pointers to the topmost widget under them.
// Install it after the RenderSystem: its EndFrame draws with the renderer,
// which the RenderSystem leaves in its 2D part; the loop then finishes the
// frame (RenderSystem::FinishFrame).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Subsystem.h"
#include "platform/render/RenderTypes.h"

namespace lf::platform {

class Behaviour;
class Button;
class ButtonFocus;
class Canvas;
class Component;
class GameObject;
class Graphic;
class RectTransform;
class PointerHandler;
class Renderer;
class UiPainter;
struct PointerEvent;

class UISystem : public Subsystem {
 public:
  // The renderer to draw with; when null, the runtime's Renderer service if
  // any, else the UI is only laid out (headless).
  explicit UISystem(Renderer* renderer = nullptr);
  ~UISystem() override;
  void SetRenderer(Renderer* renderer) { renderer_ = renderer; }

  // The render target's size in pixels; taken from the renderer each frame
  // when there is one.
  void SetScreenSize(Vec2 pixels);
  Vec2 screenSize() const { return screen_; }

  // Appends the active objects under `root` (itself first) in drawing
  // order: parents before children, earlier siblings before later ones.
  static void InDrawingOrder(GameObject& root, std::vector<GameObject*>& out);
  // Active root canvases in drawing order (lowest sortingOrder first).
  std::vector<Canvas*> Canvases(Runtime& rt) const;

  // Hands the screen size to the canvases and moves slider visuals.
  void Layout(Runtime& rt);
  // Draws every active canvas; the renderer must be in its 2D part.
  void Draw(Runtime& rt, Renderer& renderer);

  // What a frame draws: each shown Image and Text in drawing order, with
  // its rectangle on screen and its canvas's pixels per unit.
  struct DrawItem {
    Graphic* graphic = nullptr;
    Rect screen{};
    float scale = 1;
    bool image = false;  // an Image, else a Text
  };
  // Fills `out` with what Draw draws now. The graphics under each canvas
  // are listed once and again only when the object tree or its components
  // change; activation and enabling are read as they are each frame.
  void CollectDrawn(Runtime& rt, std::vector<DrawItem>& out);

  // Whether this frame's picture differs from the last one's: something
  // drawn came or went, moved, or changed colour, text, sprite or fill.
  // Worked out by every draw; headless, only while watchPicture is on.
  bool pictureChanged() const { return pictureChanged_; }
  // Whether pictureChanged() is worked out at all (a draw or watchPicture).
  bool pictureKnown() const { return pictureKnown_; }
  bool watchPicture = false;

  // ---- pointers ------------------------------------------------------------
  // The handler that a press at `screen` (pixels, y down) would reach: the
  // topmost pointer target there, if it or an object above it handles
  // pointers and accepts them now. Null when nothing or a shield is there.
  PointerHandler* HandlerAt(Runtime& rt, Vec2 screen) const;
  // The interactable button under the point, if that is what a press reaches.
  Button* ButtonAt(Runtime& rt, Vec2 screen) const;
  // Whether a press at `screen` would reach a widget.
  bool PointerOverUI(Runtime& rt, Vec2 screen) const { return HandlerAt(rt, screen) != nullptr; }
  // Whether a press at `screen` would reach a control (a button, a slider,
  // an on-screen stick or button), not just the view's look area.
  bool PointerOverControl(Runtime& rt, Vec2 screen) const;

  // Pointer events (fingers by id, the mouse with its own id). A pointer is
  // captured by the handler it went down on; returns whether one took it.
  bool PointerDown(Runtime& rt, int pointerId, Vec2 screen);
  void PointerMove(Runtime& rt, int pointerId, Vec2 screen);
  void PointerUp(Runtime& rt, int pointerId, Vec2 screen);
  // Lets go of every pointer (focus lost, scene change).
  void CancelPointers();
  bool captured(int pointerId) const { return captures_.count(pointerId) != 0; }

  // ---- keyboard and gamepad focus -------------------------------------------
  // Over the buttons and sliders of the open FocusPanel on top (see
  // FocusPanel.h); the input layer calls these for the arrow keys / d-pad,
  // Enter / Space / A and Esc / B / Back. Each returns false when no such
  // panel is open (CancelFocus also when the panel has no way out), so the
  // key can go on to its usual control.
  bool NavigateFocus(Runtime& rt, Vec2 direction);  // screen directions, y down
  bool SubmitFocus(Runtime& rt);
  bool CancelFocus(Runtime& rt);
  bool FocusPanelOpen(Runtime& rt) const;
  // The focused button (null while a slider has the focus) or control.
  Button* FocusedButton(Runtime& rt);
  Behaviour* FocusedControl(Runtime& rt);
  bool SetFocus(Runtime& rt, Behaviour* control);
  // Whether the ring around the focused button is drawn: on while the
  // keyboard or a gamepad is in use, off after a touch or click.
  void SetFocusVisible(bool visible) { focusVisible_ = visible; }
  bool focusVisible() const { return focusVisible_; }
  Color focusColor{1.0f, 0.82f, 0.2f, 1};

  // For scripts: clicks the Button on `object` when it is active and
  // interactable. False with `reason` saying why not.
  static bool PressButton(GameObject* object, std::string* reason = nullptr);

  // ---- Subsystem -----------------------------------------------------------
  void BeginFrame(Runtime& rt) override;
  void EndFrame(Runtime& rt) override;
  void SceneUnloading(Runtime& rt) override;

 private:
  struct Capture {
    Ref<Component> handler;  // the component behind the PointerHandler
    PointerHandler* target = nullptr;
    Vec2 last{0, 0};
  };
  PointerEvent MakeEvent(const Capture& c, int pointerId, Vec2 screen) const;
  PointerHandler* HandlerAt(Runtime& rt, Vec2 screen, Component** owner) const;
  void DrawFocusRing(Renderer& renderer, const Behaviour* focused);
  // The canvases and their graphics as of the tree's structure version.
  void RefreshDrawables(Runtime& rt);
  // Takes note of the picture `drawn` makes (see pictureChanged).
  void NotePicture(const std::vector<DrawItem>& drawn, const Behaviour* focused);

  struct Drawable {
    Graphic* graphic;
    const RectTransform* rect;  // its object's
    bool image;
  };
  struct CanvasDrawables {
    Ref<Canvas> canvas;
    std::vector<Drawable> items;  // every Image and Text below it, shown or not
  };
  std::vector<CanvasDrawables> drawables_;
  uint64_t drawablesAt_ = 0;  // the structure version they were listed at
  std::vector<const CanvasDrawables*> shown_;
  std::vector<DrawItem> drawn_;
  uint64_t picture_ = 0;
  bool pictureChanged_ = false;
  bool pictureKnown_ = false;

  Renderer* renderer_ = nullptr;
  std::unique_ptr<UiPainter> painter_;  // keeps the sprites' textures
  Vec2 screen_{1920, 1080};
  std::map<int, Capture> captures_;
  std::unique_ptr<ButtonFocus> focus_;
  bool focusVisible_ = true;
};

}  // namespace lf::platform
