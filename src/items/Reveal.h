#pragma once
// Shows or hides a list of objects on cue: loot that appears once a lock
// opens, a light that comes on. Unlock events call Show().
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"

namespace lf {

class Reveal : public platform::Behaviour {
  LF_COMPONENT(Reveal)
 public:
  std::vector<platform::Ref<platform::GameObject>> targets;

  void Show();
  void Hide();

  void Reflect(platform::Fields& f) override;
  static void Methods(platform::MethodTable<Reveal>& m);

 private:
  void SetShown(bool shown);
};

}  // namespace lf
