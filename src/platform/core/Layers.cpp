/*
 * Maps layer numbers to names and back through one table shared by the whole program.
 */
#include "platform/core/Layers.h"

#include <array>

namespace lf::platform {

namespace {
std::array<std::string, Layer::Count>& names() {
  // Built on the first call, so it is ready even for code that runs during static initialisation.
  static std::array<std::string, Layer::Count> n = [] {
    std::array<std::string, Layer::Count> a;
    a[Layer::Default] = "Default";
    a[Layer::TransparentFX] = "TransparentFX";
    a[Layer::IgnoreRaycast] = "IgnoreRaycast";
    a[Layer::UI] = "UI";
    return a;
  }();
  return n;
}
}  // namespace

void Layers::Define(int index, std::string_view name) {
  if (index >= 0 && index < Layer::Count) names()[index] = std::string(name);
}

std::optional<int> Layers::FromName(std::string_view name) {
  for (int i = 0; i < Layer::Count; ++i)
    if (!names()[i].empty() && names()[i] == name) return i;
  return std::nullopt;
}

std::string Layers::Name(int index) {
  return (index >= 0 && index < Layer::Count) ? names()[index] : std::string();
}

}  // namespace lf::platform
