/*
 * Switches the listed objects on or off together; Show and Hide differ only in the flag they pass
 * to SetShown.
 */
#include "items/Reveal.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

namespace lf {

LF_REGISTER_COMPONENT(Reveal)

void Reveal::Reflect(platform::Fields& f) { LF_FIELD(f, targets); }

void Reveal::Methods(platform::MethodTable<Reveal>& m) {
  m.add("Show", &Reveal::Show);
  m.add("Hide", &Reveal::Hide);
}

void Reveal::Show() { SetShown(true); }
void Reveal::Hide() { SetShown(false); }

void Reveal::SetShown(bool shown) {
  // Empty entries are skipped.
  for (const auto& target : targets)
    if (target) target->SetActive(shown);
}

}  // namespace lf
