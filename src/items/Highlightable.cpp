/*
 * Writes one highlight value to the whole object tree, choosing intensity or resting by the
 * highlighted_ flag.
 */
#include "items/Highlightable.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace lf {

LF_REGISTER_COMPONENT(Highlightable)

namespace {
void Light(platform::GameObject& o, float amount) {
  for (auto* r : o.GetComponents<platform::MeshRenderer>()) r->highlight = amount;
  // Recursion reaches grandchildren and deeper.
  for (const auto& child : o.children()) Light(*child, amount);
}
}  // namespace

void Highlightable::Reflect(platform::Fields& f) {
  LF_FIELD(f, intensity);
  LF_FIELD(f, resting);
}

void Highlightable::Start() {
  // Skipped when the item was highlighted before Start, which would otherwise dim it.
  if (!highlighted_ && resting > 0) Light(gameObject(), resting);
}

void Highlightable::SetHighlighted(bool on) {
  highlighted_ = on;
  Light(gameObject(), on ? intensity : resting);
}

void Highlightable::OnDisable() {
  // A disabled object drops to its resting glow and forgets the focus.
  if (highlighted_) SetHighlighted(false);
}

}  // namespace lf
