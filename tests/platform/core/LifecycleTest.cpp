/*
 * Follows objects and components through waking, starting, updating and destruction, mostly by
 * reading a shared log in which probes write "object:hook" lines. Waking and enabling happen
 * during the call that causes them, while starting and the removal of destroyed objects wait for a
 * frame, so the tests check the state on both sides of Frame. Further tests cover lookups, time
 * scaling and the placement of reparented objects. The last one needs no runtime and checks the
 * angle conversions by themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Probe.h"
#include "platform/core/Runtime.h"

namespace lf::test {
namespace {

// Picks the log lines of one hook, in order. The colon belongs to the match: without it, "Update"
// would also pick FixedUpdate and LateUpdate.
std::vector<std::string> Only(const std::string& hook) {
  std::vector<std::string> out;
  for (const auto& l : HookLog())
    if (l.ends_with(":" + hook)) out.push_back(l);
  return out;
}

class Lifecycle : public ::testing::Test {
 protected:
  // The log outlives each test, so lines from an earlier one are dropped first.
  void SetUp() override { HookLog().clear(); }
  Runtime rt;
};

TEST_F(Lifecycle, AwakeAndEnableAtOnceStartBeforeFirstUpdate) {
  GameObject* o = rt.CreateObject("A");
  o->AddComponent<Probe>();
  EXPECT_EQ(HookLog(), (std::vector<std::string>{"A:Awake", "A:OnEnable"}));
  // A frame of 0.02 s holds exactly one fixed step, so each hook appears once.
  rt.Frame(0.02f);
  EXPECT_EQ(HookLog(), (std::vector<std::string>{"A:Awake", "A:OnEnable", "A:Start", "A:FixedUpdate", "A:Update",
                                                 "A:LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectWaitsForActivation) {
  GameObject* parent = rt.CreateObject("P");
  GameObject* child = rt.CreateObject("C", parent);
  // Switching the parent off leaves the child's own flag on; the child counts as inactive through
  // its parent.
  parent->SetActive(false);
  child->AddComponent<Probe>();
  rt.Frame(0.02f);
  EXPECT_TRUE(HookLog().empty());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());

  parent->SetActive(true);
  EXPECT_EQ(HookLog(), (std::vector<std::string>{"C:Awake", "C:OnEnable"}));
  // Off and on again before any frame has run: enabling is repeated, but waking is not, and Start
  // is still to come.
  parent->SetActive(false);
  EXPECT_EQ(HookLog().back(), "C:OnDisable");
  parent->SetActive(true);
  rt.Frame(0.02f);
  EXPECT_EQ(Only("Awake").size(), 1u);
  EXPECT_EQ(Only("Start").size(), 1u);
  EXPECT_EQ(Only("OnEnable").size(), 2u);
}

TEST_F(Lifecycle, DisabledComponentIsAwokenButNotStartedOrUpdated) {
  GameObject* o = rt.CreateObject("A");
  auto* p = o->AddComponent<Probe>();
  // The component woke and was enabled inside AddComponent, so disabling it adds OnDisable after
  // those two.
  p->SetEnabled(false);
  rt.Frame(0.02f);
  EXPECT_EQ(HookLog(), (std::vector<std::string>{"A:Awake", "A:OnEnable", "A:OnDisable"}));
  HookLog().clear();
  // Start was put off, not lost: it runs in the first frame that finds the component enabled.
  p->SetEnabled(true);
  rt.Frame(0.02f);
  EXPECT_EQ(Only("Start").size(), 1u);
  EXPECT_EQ(Only("Update").size(), 1u);
}

TEST_F(Lifecycle, DestroyIsDeferredAndReferencesReadAbsentAfterwards) {
  GameObject* o = rt.CreateObject("A");
  GameObject* child = rt.CreateObject("B", o);
  auto* p = child->AddComponent<Probe>();
  // One reference each to the object, its child's component and the child, since destroying the
  // parent must take the whole subtree.
  Ref<GameObject> ro(o);
  Ref<Probe> rp(p);
  Ref<GameObject> rc(child);
  rt.Frame(0.02f);

  rt.Destroy(o);
  EXPECT_TRUE(ro);  // still there until the end of the frame
  EXPECT_TRUE(rp);
  HookLog().clear();
  rt.Frame(0.02f);
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rp);
  EXPECT_FALSE(rc);
  EXPECT_EQ(rp.get(), nullptr);
  EXPECT_EQ(HookLog().back(), "B:OnDestroy");
  EXPECT_EQ(rt.Find("A"), nullptr);
  EXPECT_TRUE(rt.FindAll<Probe>().empty());
}

// A caller's buffer gets what FindAll returns, whatever it held before,
// through adds and destroys, and the survivors keep their updates.
TEST_F(Lifecycle, FindAllIntoABufferMatchesFindAllThroughAddsAndDestroys) {
  std::vector<Probe*> buffer{nullptr, nullptr, nullptr};  // stale content is dropped
  std::vector<GameObject*> objects;
  for (const char* name : {"A", "B", "C", "D"}) {
    objects.push_back(rt.CreateObject(name));
    objects.back()->AddComponent<Probe>();
  }
  struct Step {
    const char* what;
    std::function<void()> act;
    size_t found;
  };
  // The steps build on each other, so their order matters. Destroying B's object leaves its probe
  // in the results until the frame ends, hence 4 and then 3.
  const Step steps[] = {
      {"four added", [] {}, 4},
      {"a frame without destroys", [&] { rt.Frame(0.02f); }, 4},
      {"B destroyed, still live in its frame", [&] { rt.Destroy(objects[1]); }, 4},
      {"gone after the frame", [&] { rt.Frame(0.02f); }, 3},
      {"one more", [&] { rt.CreateObject("E")->AddComponent<Probe>(); }, 4},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    rt.FindAll(buffer);
    EXPECT_EQ(buffer, rt.FindAll<Probe>());
    EXPECT_EQ(buffer.size(), step.found);
  }
  HookLog().clear();
  rt.Frame(0.02f);
  // Creation order, with B's place closed up and E last.
  EXPECT_EQ(Only("Update"), (std::vector<std::string>{"A:Update", "C:Update", "D:Update", "E:Update"}));
}

TEST_F(Lifecycle, DestroyingAComponentLeavesItsObject) {
  GameObject* o = rt.CreateObject("A");
  auto* p = o->AddComponent<Probe>();
  Ref<Probe> rp(p);
  rt.Destroy(p);
  EXPECT_EQ(o->GetComponent<Probe>(), nullptr);  // gone from lookups at once
  rt.Frame(0.02f);
  EXPECT_FALSE(rp);
  EXPECT_NE(rt.Find("A"), nullptr);
  EXPECT_TRUE(o->components().empty());
}

TEST_F(Lifecycle, SingletonConventionTakesEmptyOrDeadSlotOnly) {
  Ref<Probe> ins;
  // Takes the slot when the reference reads as absent, which covers both one never set and one
  // whose target was destroyed.
  auto claim = [&](Probe* p) {
    if (!ins) ins = p;
  };
  GameObject* a = rt.CreateObject("A");
  GameObject* b = rt.CreateObject("B");
  auto* pa = a->AddComponent<Probe>();
  auto* pb = b->AddComponent<Probe>();
  claim(pa);
  // Refused, because the first probe is alive and holds the slot.
  claim(pb);
  EXPECT_EQ(ins.get(), pa);
  rt.Destroy(a);
  rt.Frame(0.02f);
  EXPECT_FALSE(ins);
  claim(pb);
  EXPECT_EQ(ins.get(), pb);
}

TEST_F(Lifecycle, FixedStepsFollowScaledTime) {
  GameObject* o = rt.CreateObject("A");
  o->AddComponent<Probe>();
  rt.Frame(0.1f);  // five steps of 0.02
  EXPECT_EQ(Only("FixedUpdate").size(), 5u);
  HookLog().clear();
  // At scale 0 no game time passes, so no fixed step comes due, yet Update still runs once with a
  // delta of 0.
  rt.time().timeScale = 0;
  rt.Frame(0.1f);
  EXPECT_TRUE(Only("FixedUpdate").empty());
  EXPECT_EQ(Only("Update").size(), 1u);
  EXPECT_FLOAT_EQ(rt.time().deltaTime, 0.0f);
}

TEST_F(Lifecycle, FrameTimeIsCapped) {
  // Five seconds in one frame, as after a long stall, must reach the game as no more than the
  // maximum.
  rt.Frame(5.0f);
  EXPECT_FLOAT_EQ(rt.time().deltaTime, rt.time().maximumDeltaTime);
}

TEST_F(Lifecycle, ReparentingKeepsWorldPlacement) {
  GameObject* a = rt.CreateObject("A");
  a->transform().SetPosition({10, 0, 0});
  a->transform().SetEulerAngles({0, 90, 0});
  GameObject* b = rt.CreateObject("B");
  b->transform().SetPosition({10, 0, -5});
  // The world position stays, so the local one has to be worked out against a parent that is both
  // moved and turned by 90 degrees.
  b->SetParent(a);
  EXPECT_EQ(b->path(), "A/B");
  Vec3 p = b->transform().position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.z, -5, 1e-4);
  // Facing right (yaw 90), the object's forward is +x.
  Vec3 f = a->transform().forward();
  EXPECT_NEAR(f.x, 1, 1e-5);
  EXPECT_NEAR(f.z, 0, 1e-5);
  a->transform().SetPosition({0, 0, 0});
  // The child stood at a world offset of (0, 0, -5) from its parent, so with the parent at the
  // origin it is at (0, 0, -5).
  Vec3 moved = b->transform().position();  // the child moved with its parent
  EXPECT_NEAR(moved.x, 0, 1e-4);
  EXPECT_NEAR(moved.z, -5, 1e-4);
}

TEST(EulerAngles, RoundTripInDesignerRange) {
  const Vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 270, 0}, {-45, 10, 0}, {10, 200, 5}};
  for (Vec3 e : cases) {
    Vec3 back = EulerFromQuat(QuatFromEuler(e));
    // Angles may come back in another form, such as 315 for -45, so the rotations are compared and
    // not the numbers. A quaternion and its negative are the same rotation, hence the absolute
    // value of the dot product.
    Quat a = QuatFromEuler(e), b = QuatFromEuler(back);
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5) << e.x << "," << e.y << "," << e.z;
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
  }
  // Positive pitch looks down.
  EXPECT_LT((QuatFromEuler({30, 0, 0}) * kForward).y, 0.0f);
}

}  // namespace
}  // namespace lf::test
