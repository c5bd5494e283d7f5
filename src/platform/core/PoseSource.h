#pragma once
// Something that places a group of scene objects itself, in arrays of its
// own, rather than through their transforms: a character's skeleton posed
// by its animator. What draws those objects asks it where they stand.
#include "platform/core/Math.h"

namespace lf::platform {

class PoseSource {
 public:
  virtual ~PoseSource() = default;
  // The world matrix of member `index`. False when this source no longer
  // places it (the object died or left the group): its transform holds.
  virtual bool WorldMatrixOf(int index, Mat4& out) const = 0;
};

}  // namespace lf::platform
