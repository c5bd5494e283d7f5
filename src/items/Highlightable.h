#pragma once
// The glow of an interactable while the player aims at it: the interaction
// ray switches it on the focused object and off again when the focus moves.
// It lights every mesh renderer of its object and the object's children.
#include "platform/core/Component.h"

namespace lf {

class Highlightable : public platform::Behaviour {
  LF_COMPONENT(Highlightable)
 public:
  float intensity = 1;  // 0..1, the renderers' highlight while aimed at

  void SetHighlighted(bool on);
  bool highlighted() const { return highlighted_; }

  void Reflect(platform::Fields& f) override;

 protected:
  void OnDisable() override;

 private:
  bool highlighted_ = false;
};

}  // namespace lf
