#pragma once
// Implemented by components whose values animation clips may drive. A clip
// track names a property ("position", "scale", "opacity", "color", ...);
// the animator hands each sampled value to the first component on the
// track's object that takes that property.
#include <string_view>

#include "platform/core/Math.h"

namespace lf::platform {

class AnimatedProperties {
 public:
  virtual ~AnimatedProperties() = default;
  // True when this component took the value. Scalars arrive in x.
  virtual bool SetAnimated(std::string_view property, const Vec4& value) = 0;
};

}  // namespace lf::platform
