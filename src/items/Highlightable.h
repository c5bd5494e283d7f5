#pragma once
// The glow of an interactable while the player aims at it: the interaction
// ray switches it on the focused object and off again when the focus moves.
// It lights every mesh renderer of its object and the object's children.
// Loot keeps a faint glow of it (`resting`) while not aimed at, so a player
// scanning a room spots it before aiming at it.
#include "platform/core/Component.h"

namespace lf {

class Highlightable : public platform::Behaviour {
  LF_COMPONENT(Highlightable)
 public:
  float intensity = 1;  // 0..1, the renderers' highlight while aimed at
  float resting = 0;    // 0..1, their highlight otherwise

  void SetHighlighted(bool on);
  bool highlighted() const { return highlighted_; }

  void Reflect(platform::Fields& f) override;

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  bool highlighted_ = false;
};

}  // namespace lf
