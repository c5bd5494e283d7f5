#include "player/GameLayers.h"

#include "platform/core/Layers.h"

namespace lf {
namespace {

// Before any scene file is read, so layer names resolve.
[[maybe_unused]] const bool kNamed = [] {
  using platform::Layers;
  Layers::Define(GameLayer::Player, "Player");
  Layers::Define(GameLayer::Interactable, "Interactable");
  Layers::Define(GameLayer::Guard, "Guard");
  Layers::Define(GameLayer::Environment, "Environment");
  return true;
}();

}  // namespace
}  // namespace lf
