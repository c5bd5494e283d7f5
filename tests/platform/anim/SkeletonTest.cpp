// The skeleton's own pose: matrices worked out parent first from its
// arrays, which bone transforms in the scene follow it, and what happens
// when the scene changes under it.
#include "platform/anim/Skeleton.h"

#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_access.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace lf::test {
namespace {

using namespace lf::platform;

// Stands in for anything a designer puts on a bone (a light, a hit volume).
class BoneReader : public Component {
  LF_COMPONENT(BoneReader)
};
LF_REGISTER_COMPONENT(BoneReader)

// A small body: Model / Hips / Spine / Arm / Hand, and Hips / Leg.
//   index:           0      1      2     3          4
struct Body {
  Runtime rt;
  GameObject* guard = rt.CreateObject("Guard");
  GameObject* model = rt.CreateObject("Model", guard);
  std::vector<GameObject*> bones;
  std::unique_ptr<Skeleton> skeleton;

  explicit Body(bool every = false) {
    const char* names[] = {"Hips", "Spine", "Arm", "Hand", "Leg"};
    const int parents[] = {-1, 0, 1, 2, 0};
    for (int i = 0; i < 5; ++i) {
      GameObject* above = parents[i] < 0 ? model : bones[size_t(parents[i])];
      bones.push_back(rt.CreateObject(names[i], above));
      bones.back()->transform().SetLocalPosition({0, 0.5f, float(i) * 0.1f});
    }
    skeleton = std::make_unique<Skeleton>(*model, bones, std::vector<int>(parents, parents + 5));
    skeleton->SetEveryBoneInScene(every);
  }
  // A pose unlike the rest pose in every bone.
  void Pose(float t) {
    for (int i = 0; i < 5; ++i) {
      skeleton->SetLocalRotation(i, QuatFromEuler({10 * t + float(i) * 7, 20 * t - float(i) * 3, 5.0f * float(i)}));
      skeleton->SetLocalPosition(i, {0.1f * t, 0.5f + 0.05f * float(i), 0.2f});
    }
    skeleton->WriteScene();
  }
};

void ExpectNearMatrix(const Mat4& a, const Mat4& b, const std::string& what) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[c][r], b[c][r], 1e-4f) << what << " [" << c << "][" << r << "]";
}

TEST(Skeleton, EveryBonesMatrixIsTheOneItsTransformChainGives) {
  // With every bone in the scene the transforms compose the same pose the
  // skeleton composes: the two must agree wherever the root stands.
  struct Step {
    const char* what;
    std::function<void(Body&)> act;
  };
  const Step steps[] = {
      {"the rest pose", [](Body&) {}},
      {"posed", [](Body& b) { b.Pose(1); }},
      {"the body walks", [](Body& b) { b.guard->transform().SetLocalPosition({3, 0, -2}); }},
      {"it turns", [](Body& b) { b.guard->transform().SetLocalEulerAngles({0, 140, 0}); }},
      {"posed again after a read", [](Body& b) { b.Pose(2); }},
      {"the model is scaled", [](Body& b) { b.model->transform().SetLocalScale({1.5f, 1.5f, 1.5f}); }},
      {"only the spine turns", [](Body& b) {
         b.skeleton->SetLocalRotation(1, QuatFromEuler({40, 0, 0}));
         b.skeleton->WriteScene();
       }},
  };
  Body b(true);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act(b);
    for (int i = 0; i < 5; ++i) {
      Mat4 drawn;
      ASSERT_TRUE(b.skeleton->WorldMatrixOf(i, drawn));
      ExpectNearMatrix(drawn, b.bones[size_t(i)]->transform().localToWorld(), b.bones[size_t(i)]->name());
      const Quat q = b.skeleton->WorldRotation(i), t = b.bones[size_t(i)]->transform().rotation();
      EXPECT_NEAR(std::abs(glm::dot(q, t)), 1, 1e-5f) << b.bones[size_t(i)]->name();
    }
  }
}

// Which bone transforms follow the pose, after a change to the scene or a call.
struct InSceneCase {
  const char* what;
  std::function<void(Body&)> act;
  std::array<bool, 5> follows;  // Hips, Spine, Arm, Hand, Leg
};

TEST(Skeleton, OnlyTheBonesSomethingReadsFollowThePoseInTheScene) {
  const InSceneCase cases[] = {
      {"nothing reads a bone", [](Body&) {}, {false, false, false, false, false}},
      {"every bone is asked for", [](Body& b) { b.skeleton->SetEveryBoneInScene(true); }, {true, true, true, true, true}},
      {"code keeps the hand", [](Body& b) { b.skeleton->KeepInScene(3); }, {true, true, true, true, false}},
      {"an object is attached under the arm", [](Body& b) { b.rt.CreateObject("Torch", b.bones[2]); },
       {true, true, true, false, false}},
      {"a component is added to the leg", [](Body& b) { b.bones[4]->AddComponent<BoneReader>(); },
       {true, false, false, false, true}},
      {"an object from elsewhere is moved under the spine",
       [](Body& b) { b.rt.CreateObject("Radio")->SetParent(b.bones[1]); }, {true, true, false, false, false}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Body b;
    std::vector<Vec3> rest;
    for (GameObject* o : b.bones) rest.push_back(o->transform().localPosition());
    k.act(b);
    b.Pose(1);
    for (int i = 0; i < 5; ++i) {
      const Transform& t = b.bones[size_t(i)]->transform();
      EXPECT_EQ(b.skeleton->keptInScene(i), k.follows[size_t(i)]) << b.bones[size_t(i)]->name();
      if (k.follows[size_t(i)]) {
        EXPECT_EQ(t.localPosition(), b.skeleton->localPosition(i)) << b.bones[size_t(i)]->name();
        EXPECT_NEAR(std::abs(glm::dot(t.localRotation(), b.skeleton->localRotation(i))), 1, 1e-6f);
      } else {
        EXPECT_EQ(t.localPosition(), rest[size_t(i)]) << b.bones[size_t(i)]->name() << " is left where it was";
      }
    }
  }
}

TEST(Skeleton, AnObjectAttachedUnderABoneStandsOnItsPose) {
  Body b;
  b.Pose(1);
  GameObject* torch = b.rt.CreateObject("Torch", b.bones[3]);
  torch->transform().SetLocalPosition({0, 0, -0.2f});
  b.Pose(2);  // the pose after it came: the hand and everything above it are written
  Mat4 hand;
  ASSERT_TRUE(b.skeleton->WorldMatrixOf(3, hand));
  const Vec3 expected = Vec3(hand * Vec4(0, 0, -0.2f, 1));
  const Vec3 at = torch->transform().position();
  EXPECT_NEAR(glm::length(at - expected), 0, 1e-4f);
  // And it goes on following when the character moves.
  b.guard->transform().SetLocalPosition({5, 0, 1});
  b.Pose(3);
  ASSERT_TRUE(b.skeleton->WorldMatrixOf(3, hand));
  EXPECT_NEAR(glm::length(torch->transform().position() - Vec3(hand * Vec4(0, 0, -0.2f, 1))), 0, 1e-4f);
}

TEST(Skeleton, ABoneNoTrackDrivesStandsWhereCodePutsIt) {
  Body b;
  // The hand is never posed: code moves it, and its matrix follows.
  for (int i = 0; i < 3; ++i) b.skeleton->SetLocalRotation(i, QuatFromEuler({15, 0, 0}));
  Mat4 before;
  ASSERT_TRUE(b.skeleton->WorldMatrixOf(3, before));
  b.bones[3]->transform().SetLocalPosition({0.3f, -0.4f, 0});
  Mat4 after;
  ASSERT_TRUE(b.skeleton->WorldMatrixOf(3, after));
  Mat4 arm;
  ASSERT_TRUE(b.skeleton->WorldMatrixOf(2, arm));
  EXPECT_NEAR(glm::length(Vec3(after[3]) - Vec3(arm * Vec4(0.3f, -0.4f, 0, 1))), 0, 1e-5f);
  EXPECT_GT(glm::length(Vec3(after[3]) - Vec3(before[3])), 0.1f);
  // A posed bone belongs to the pose: code moving its transform does not move it.
  b.bones[2]->transform().SetLocalPosition({9, 9, 9});
  Mat4 posedArm;
  ASSERT_TRUE(b.skeleton->WorldMatrixOf(2, posedArm));
  ExpectNearMatrix(posedArm, arm, "the posed arm");
}

TEST(Skeleton, AChangeAboveABoneReachesItsMatrixAfterItWasRead) {
  // Matrices are worked out when asked for; a change to any bone above must
  // be seen by a bone below that was read before it.
  Body b(true);
  b.Pose(1);
  Mat4 hand;
  ASSERT_TRUE(b.skeleton->WorldMatrixOf(3, hand));
  for (int above : {0, 1, 2}) {
    SCOPED_TRACE(above);
    b.skeleton->SetLocalRotation(above, b.skeleton->localRotation(above) * QuatFromEuler({0, 0, 25}));
    b.skeleton->WriteScene();
    ASSERT_TRUE(b.skeleton->WorldMatrixOf(3, hand));
    ExpectNearMatrix(hand, b.bones[3]->transform().localToWorld(), "the hand");
  }
  // Turning the world rotation of a bone sets it exactly.
  const Quat aim = QuatFromEuler({-30, 60, 0});
  b.skeleton->SetWorldRotation(2, aim);
  EXPECT_NEAR(std::abs(glm::dot(b.skeleton->WorldRotation(2), aim)), 1, 1e-5f);
}

TEST(Skeleton, BonesThatLeaveOrDieAreNoLongerPlaced) {
  {
    Body b;
    b.bones[2]->SetParent(b.guard);  // the arm is taken off the body
    EXPECT_TRUE(b.skeleton->Places(1));
    EXPECT_FALSE(b.skeleton->Places(2));
    EXPECT_FALSE(b.skeleton->Places(3)) << "what hangs below a bone that left goes with it";
    Mat4 m;
    EXPECT_FALSE(b.skeleton->WorldMatrixOf(3, m));
    // Posing it changes nothing in the scene where it now is.
    const Vec3 was = b.bones[2]->transform().localPosition();
    b.skeleton->KeepInScene(3);
    b.skeleton->SetLocalPosition(2, {7, 7, 7});
    b.skeleton->WriteScene();
    EXPECT_EQ(b.bones[2]->transform().localPosition(), was);
  }
  {
    Body b;
    b.rt.Destroy(b.model);
    b.rt.Frame(0.016f);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(b.skeleton->Places(i));
    Mat4 m;
    EXPECT_FALSE(b.skeleton->WorldMatrixOf(0, m));
    b.skeleton->SetLocalPosition(0, {1, 1, 1});
    b.skeleton->WriteScene();  // nothing to write into, and no crash
    b.skeleton->KeepInScene(0);
  }
}

}  // namespace
}  // namespace lf::test
