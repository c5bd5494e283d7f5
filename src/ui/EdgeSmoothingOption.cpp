#include "ui/EdgeSmoothingOption.h"

#include <memory>

#include "levels/DB.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Runtime.h"
#include "platform/render/Window.h"
#include "platform/ui/Text.h"

namespace lf {

using namespace platform;

LF_REGISTER_COMPONENT(EdgeSmoothingOption)

namespace {

constexpr int kSmooth = 4;
constexpr int kSharp = 0;

// Whether the choice was changed in this run: kept by the runtime, so the
// settings panel of the next scene still says the change waits for the next
// start.
struct EdgeChoiceThisRun {
  bool changed = false;
};

EdgeChoiceThisRun& ThisRun(Runtime& rt) {
  if (auto* memo = rt.Get<EdgeChoiceThisRun>()) return *memo;
  return rt.Install(std::make_unique<EdgeChoiceThisRun>());
}

}  // namespace

void EdgeSmoothingOption::Reflect(Fields& f) { LF_FIELD(f, caption); }

void EdgeSmoothingOption::Methods(MethodTable<EdgeSmoothingOption>& m) { m.add("Next", &EdgeSmoothingOption::Next); }

void EdgeSmoothingOption::Start() { Show(); }

std::string EdgeSmoothingOption::CaptionFor(int stored, bool changed) {
  const char* name = stored == kSharp ? "Sharp" : stored > 0 ? "Smooth" : "Auto";
  return std::string("Edges: ") + name + (changed ? "\n(next start)" : "");
}

void EdgeSmoothingOption::Next() {
  const int now = DB::appMultisample();
  const int next = now == kSharp ? kAutoMultisample : now > 0 ? kSharp : kSmooth;
  DB::appMultisample(next);
  ThisRun(gameObject().runtime()).changed = true;
  Show();
}

void EdgeSmoothingOption::Show() {
  if (auto* t = caption.get()) t->SetText(CaptionFor(DB::appMultisample(), ThisRun(gameObject().runtime()).changed));
}

}  // namespace lf
