/*
 * Base for components that can be used, opened and closed; concrete subclasses define all three.
 */
#pragma once
#include "items/IInteractiveObject.h"
#include "platform/core/Component.h"

namespace lf {

class InteractiveObject : public platform::Behaviour, public IInteractiveObject {
 public:
  void Interact() override = 0;
  virtual void Open() = 0;
  virtual void Close() = 0;
};

}  // namespace lf
