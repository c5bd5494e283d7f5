#pragma once
// The analytic solve of a two-bone limb (upper arm, forearm, hand; thigh,
// shin, foot): turns the root and middle joints so that the end reaches a
// target, keeping both bone lengths and the plane the limb bends in. A
// target out of reach leaves the limb stretched straight toward it; one
// closer than the bones can fold is met as near as they fold.
#include "platform/core/Math.h"

namespace lf::platform {

struct TwoBoneChain {
  Vec3 root, mid, end;           // world positions of the three joints
  Quat rootRotation, midRotation;  // world rotations of the two upper joints
};

struct TwoBonePose {
  Quat rootRotation, midRotation;  // new world rotations
  Vec3 mid, end;                   // where the joints go with them
};

// `bendHint` points the way the middle joint should go when the limb is
// straight and its bending plane cannot be read from the pose.
TwoBonePose SolveTwoBone(const TwoBoneChain& chain, const Vec3& target, const Vec3& bendHint);

}  // namespace lf::platform
