#pragma once
// The interaction ray: each frame a ray from the first-person camera finds
// the interactable in front of it (only the first collider counts, and only
// an interactable on that collider's own object), tells the HUD whether to
// show the interact button, and while "Interact" is held uses it once per
// frame. Collected cash reaches the HUD's tally through AddCash.
#include "items/IInteractable.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace lf {

class Highlightable;
class PlayerController;
class UIManager;

class CollectController : public platform::Behaviour {
  LF_COMPONENT(CollectController)
 public:
  platform::Ref<platform::GameObject> fpsCamera;
  float rayRange = 0;
  platform::Ref<UIManager> uiManager;
  platform::Ref<IInteractable> interactiveObject;
  platform::Ref<PlayerController> playerController;

  void AddCash(int amount);

  void Reflect(platform::Fields& f) override;

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void RaycastOnItems();
  void Highlight(platform::GameObject* focused);

  platform::Ref<Highlightable> highlighted_;
};

}  // namespace lf
