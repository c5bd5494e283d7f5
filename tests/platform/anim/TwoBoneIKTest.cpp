// The two-bone limb solve: reachable targets are met exactly with both bone
// lengths kept; the rest are met as near as the limb allows.
#include "platform/anim/TwoBoneIK.h"

#include <gtest/gtest.h>

namespace lf::test {
namespace {

using namespace lf::platform;

struct LimbCase {
  const char* name;
  Vec3 root, mid, end;
  Vec3 target;
  Vec3 hint;
};

// An arm hanging from a shoulder at the origin: 0.3 to the elbow, 0.25 on
// to the hand, a little bent forward (-z) at the elbow unless said otherwise.
constexpr Vec3 kShoulder{0, 0, 0};
constexpr Vec3 kElbow{0, -0.3f, 0};
constexpr Vec3 kBentHand{0, -0.54f, -0.07f};
constexpr Vec3 kBack{0, 0, 1};

float Length(const Vec3& v) { return glm::length(v); }

TwoBonePose Solve(const LimbCase& k) {
  // Joint rotations start turned, so the solve must build on them, not on identity.
  const Quat rootRot = glm::angleAxis(0.3f, glm::normalize(Vec3(1, 2, 0)));
  const Quat midRot = glm::angleAxis(-0.5f, Vec3(0, 0, 1));
  return SolveTwoBone({k.root, k.mid, k.end, rootRot, midRot}, k.target, k.hint);
}

TEST(TwoBoneIK, ReachableTargetsAreMetWithTheBonesKept) {
  const LimbCase cases[] = {
      {"ahead of the chest", kShoulder, kElbow, kBentHand, {0.05f, -0.15f, -0.3f}, kBack},
      {"across the body", kShoulder, kElbow, kBentHand, {-0.2f, -0.25f, -0.2f}, kBack},
      {"overhead", kShoulder, kElbow, kBentHand, {0, 0.4f, -0.1f}, kBack},
      {"close to the shoulder", kShoulder, kElbow, kBentHand, {0.02f, -0.06f, -0.02f}, kBack},
      {"nearly straight", kShoulder, kElbow, kBentHand, {0, -0.548f, 0}, kBack},
      {"from a straight arm, with the hint", kShoulder, kElbow, {0, -0.55f, 0}, {0, -0.3f, -0.2f}, kBack},
      {"a leg, knee ahead", {0, 1, 0}, {0, 0.56f, 0}, {0, 0.12f, 0.02f}, {0.1f, 0.3f, -0.3f}, {0, 0, -1}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const TwoBonePose p = Solve(k);
    EXPECT_NEAR(Length(p.end - k.target), 0, 1e-3f);
    EXPECT_NEAR(Length(p.mid - k.root), Length(k.mid - k.root), 1e-4f);
    EXPECT_NEAR(Length(p.end - p.mid), Length(k.end - k.mid), 1e-4f);
  }
}

TEST(TwoBoneIK, TheNewRotationsCarryTheBonesWhereTheSolveSays) {
  const LimbCase k{"ahead", kShoulder, kElbow, kBentHand, {0.1f, -0.2f, -0.25f}, kBack};
  const Quat rootRot = glm::angleAxis(0.3f, glm::normalize(Vec3(1, 2, 0)));
  const Quat midRot = glm::angleAxis(-0.5f, Vec3(0, 0, 1));
  const TwoBonePose p = SolveTwoBone({k.root, k.mid, k.end, rootRot, midRot}, k.target, k.hint);
  // Each bone's offset, held in its joint's frame, turns with the joint.
  const Vec3 upperLocal = glm::inverse(rootRot) * (k.mid - k.root);
  const Vec3 lowerLocal = glm::inverse(midRot) * (k.end - k.mid);
  EXPECT_NEAR(Length(k.root + p.rootRotation * upperLocal - p.mid), 0, 1e-4f);
  EXPECT_NEAR(Length(p.mid + p.midRotation * lowerLocal - p.end), 0, 1e-4f);
}

TEST(TwoBoneIK, TheElbowStaysOnTheSideItBends) {
  // Bent forward at the start, the elbow ends up behind the shoulder-hand line, as arms do.
  const LimbCase k{"ahead", kShoulder, kElbow, kBentHand, {0, -0.2f, -0.35f}, kBack};
  const TwoBonePose p = Solve(k);
  const Vec3 line = glm::normalize(k.target - k.root);
  const Vec3 off = (p.mid - k.root) - line * glm::dot(p.mid - k.root, line);
  EXPECT_GT(off.z, 0) << "the elbow points back";
  EXPECT_LT(off.y, 0) << "and down";
}

TEST(TwoBoneIK, TargetsOutOfReachStretchTheLimbTowardThem) {
  const LimbCase cases[] = {
      {"far ahead", kShoulder, kElbow, kBentHand, {0, -0.2f, -3}, kBack},
      {"far above", kShoulder, kElbow, kBentHand, {0.5f, 4, 0}, kBack},
      {"just beyond", kShoulder, kElbow, kBentHand, {0, -0.6f, 0}, kBack},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const TwoBonePose p = Solve(k);
    const float reach = Length(k.mid - k.root) + Length(k.end - k.mid);
    const Vec3 toward = glm::normalize(k.target - k.root);
    EXPECT_NEAR(Length(p.end - k.root), reach, 1e-3f) << "fully stretched";
    EXPECT_GT(glm::dot(glm::normalize(p.end - k.root), toward), 0.9999f) << "pointing at the target";
    EXPECT_GT(glm::dot(glm::normalize(p.mid - k.root), toward), 0.999f) << "the elbow on the line too";
  }
}

TEST(TwoBoneIK, ATargetInsideTheFoldIsMetAsNearAsTheBonesFold) {
  // Bones of 0.3 and about 0.09 cannot bring the end closer than their difference to the root.
  const LimbCase k{"at the root", kShoulder, kElbow, {0, -0.39f, -0.02f}, {0, -0.05f, -0.05f}, kBack};
  const TwoBonePose p = Solve(k);
  const float fold = Length(k.mid - k.root) - Length(k.end - k.mid);
  EXPECT_NEAR(Length(p.end - k.root), fold, 1e-3f);
  EXPECT_GT(glm::dot(glm::normalize(p.end - k.root), glm::normalize(k.target - k.root)), 0.999f);
}

}  // namespace
}  // namespace lf::test
