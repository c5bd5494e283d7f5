#pragma once
// Anything the player can use: the interaction ray calls Interact() once in
// every frame the interact button is held on it, so each implementation makes
// repeated calls harmless in its own way.
namespace lf {

class IInteractable {
 public:
  virtual ~IInteractable() = default;
  virtual void Interact() = 0;
};

}  // namespace lf
