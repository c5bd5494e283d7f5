/*
 * Finds what the player is looking at and lets the interact button use it. Update first casts the
 * ray through RaycastOnItems, which renews interactiveObject, the highlight and the crosshair, and
 * only then reads the button, so Interact goes to this frame's target.
 */
#include "player/CollectController.h"

#include "items/Highlightable.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/input/TouchControls.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderSystem.h"
#include "player/PlayerController.h"
#include "ui/UIManager.h"

namespace lf {

using platform::GameObject;

LF_REGISTER_COMPONENT(CollectController)

void CollectController::Reflect(platform::Fields& f) {
  LF_FIELD(f, fpsCamera);
  LF_FIELD(f, rayRange);
  LF_FIELD(f, uiManager);
  LF_FIELD(f, interactiveObject);
  LF_FIELD(f, playerController);
}

void CollectController::Start() {
  // Both references are looked up here, replacing whatever the reflected fields held.
  uiManager = UIManager::ins;
  playerController = GetComponent<PlayerController>();
}

void CollectController::Update() {
  // Leaves before the ray is cast, so the last target, highlight and crosshair state stay as they
  // were while control is off.
  if (playerController && !playerController->isControllable) return;
  RaycastOnItems();
  auto* input = gameObject().runtime().Get<platform::TouchControls>();
  if (input && input->GetButton("Interact"))
    if (IInteractable* target = interactiveObject.get()) target->Interact();
}

void CollectController::RaycastOnItems() {
  platform::Runtime& rt = gameObject().runtime();
  GameObject* focused = nullptr;
  // Cleared first, so a miss, a missing camera or a collider without an interactable leaves no
  // target from the frame before.
  interactiveObject.reset();
  if (fpsCamera) {
    const platform::Vec3 origin = fpsCamera->transform().position();
    const platform::Vec3 forward = fpsCamera->transform().forward();
    platform::RaycastHit hit;
    auto* physics = rt.Get<platform::Physics>();
    if (physics && physics->Raycast(origin, forward, rayRange, &hit)) {
      GameObject& o = hit.collider->attachedObject();
      if (auto* target = o.GetComponent<IInteractable>()) {
        auto* owner = dynamic_cast<platform::Component*>(target);
        // The reference needs a life to follow: that of the component behind the interface, or the
        // object's when the cast finds no component.
        interactiveObject = platform::Ref<IInteractable>(target, owner ? owner->life() : o.life());
        focused = &o;
      }
    }
    // A debugging aid. There is no editor selection to wait for; seen from
    // the eye the ray is end-on, a point under the crosshair.
    if (auto* debug = rt.Get<platform::RenderSystem>())
      debug->DrawRay(origin, forward * rayRange, platform::Colors::Green);
  }
  Highlight(focused);
  if (uiManager) uiManager->UpdateCrosshairUI(interactiveObject.get() != nullptr);
}

void CollectController::Highlight(GameObject* focused) {
  Highlightable* next = focused ? focused->GetComponent<Highlightable>() : nullptr;
  // Looking on at the same object changes nothing; SetHighlighted is called only when the focus
  // moves, with the old one switched off before the new one goes on.
  if (highlighted_.get() == next) return;
  if (highlighted_) highlighted_->SetHighlighted(false);
  highlighted_ = next;
  if (next) next->SetHighlighted(true);
}

// Update no longer runs once this is disabled, as on the player's death, so the highlight has to
// be taken off here.
void CollectController::OnDisable() {
  if (highlighted_) highlighted_->SetHighlighted(false);
  highlighted_.reset();
}

void CollectController::AddCash(int amount) {
  if (uiManager) uiManager->UpdateTargetCash(amount);
}

}  // namespace lf
