#include "items/InventoryItem.h"

#include "audio/SFX.h"
#include "items/FlightToPlayer.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace lf {

LF_REGISTER_COMPONENT(InventoryItem)

void InventoryItem::Reflect(platform::Fields& f) {
  // "type" names the component itself in scene files, so the tool's type
  // goes by "itemType" there.
  f.field("itemType", type);
  LF_FIELD(f, icon);
  LF_FIELD(f, moveNow);
  LF_FIELD(f, distance);
}

void InventoryItem::Interact() {
  DisableCollider();
  if (SFX::ins) SFX::ins->Play(SFX::ins->grab_clip);
  moveNow = true;
}

void InventoryItem::Update() {
  if (moveNow) Move();
}

void InventoryItem::Move() {
  if (FlyToPlayer(*this, distance)) OnReachedTarget();
}

void InventoryItem::OnReachedTarget() {
  // Arrival ends the flight: the object goes at the end of the frame and
  // must not hand the tool over twice before then.
  moveNow = false;
  if (Inventory::ins) Inventory::ins->ItemCountUpdate(type, 1, icon);
  if (SFX::ins) SFX::ins->Play(SFX::ins->itemCollect_clip);
  gameObject().runtime().Destroy(&gameObject());
}

}  // namespace lf
