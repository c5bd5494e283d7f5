/*
 * Checks when a collider coming into a trigger volume is reported, and to which objects. The
 * fixture sets a 2-unit trigger box at the origin and a 0.5-unit solid box at x = 5, each with a
 * TriggerLog that collects the names of what it met. Entries are expected inside the fixed step,
 * so a test changes a position, shape or flag, runs at least one step, and then reads the logs.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"
#include "platform/physics/SphereCollider.h"

namespace lf::test {
namespace {

class Triggers : public PhysicsFixture {
 protected:
  void SetUp() override {
    volume = Box("Volume", {0, 0, 0}, {2, 2, 2}, 0, true);
    volumeLog = volume->AddComponent<TriggerLog>();
    mover = Box("Mover", {5, 0, 0}, {0.5f, 0.5f, 0.5f});
    moverLog = mover->AddComponent<TriggerLog>();
  }
  // Each frame is 0.02 s; tests that call Steps(1) and expect an entry count on one such frame
  // running a fixed step.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(0.02f);
  }
  // The volume spans -1 to 1 on each axis. At x = 0.5 the mover spans 0.25 to 0.75 and is inside;
  // at 5 it starts at 4.75 and is well clear.
  void Place(float x) { mover->transform().SetPosition({x, 0, 0}); }

  // Plain pointers to objects the runtime owns; mover and moverLog must not be used once a test
  // has the mover destroyed.
  GameObject* volume = nullptr;
  GameObject* mover = nullptr;
  TriggerLog* volumeLog = nullptr;
  TriggerLog* moverLog = nullptr;
};

TEST_F(Triggers, EntryIsReportedOnceToBothObjectsInsideTheFixedStep) {
  Steps(3);
  EXPECT_TRUE(volumeLog->entries.empty());
  Place(0.5f);
  Steps(5);  // staying inside is no new entry
  EXPECT_EQ(volumeLog->entries, (std::vector<std::string>{"Mover"}));
  EXPECT_EQ(moverLog->entries, (std::vector<std::string>{"Volume"}));
  EXPECT_TRUE(volumeLog->allInFixedStep);
  EXPECT_TRUE(moverLog->allInFixedStep);
}

TEST_F(Triggers, LeavingAndComingBackIsANewEntry) {
  Place(0.5f);
  Steps(2);
  Place(5);
  Steps(2);
  Place(-0.5f);
  Steps(2);
  EXPECT_EQ(volumeLog->entries.size(), 2u);
  EXPECT_EQ(moverLog->entries.size(), 2u);
}

TEST_F(Triggers, SwitchingOffEitherColliderCountsAsLeaving) {
  Place(0.5f);
  Steps(1);
  // Off and on again between two steps: still a new entry.
  mover->GetComponent<Collider>()->SetEnabled(false);
  mover->GetComponent<Collider>()->SetEnabled(true);
  Steps(1);
  // One entry from the first step, one from the off and on: the switch alone ends the old overlap,
  // though no step ran while the collider was off.
  EXPECT_EQ(volumeLog->entries.size(), 2u);

  volume->SetActive(false);
  Steps(2);
  EXPECT_EQ(moverLog->entries.size(), 2u);  // an inactive volume reports nothing
  volume->SetActive(true);
  Steps(2);
  EXPECT_EQ(volumeLog->entries.size(), 3u);
  EXPECT_EQ(moverLog->entries.size(), 3u);
}

TEST_F(Triggers, StillOverlapsAreOneEntryAndShapeChangesCount) {
  // Placed overlapping before the first step, nothing moving after.
  Place(0.5f);
  Steps(10);
  EXPECT_EQ(volumeLog->entries.size(), 1u);
  auto* box = mover->GetComponent<BoxCollider>();
  box->center = {3, 0, 0};  // out, without the object moving
  Steps(2);
  box->center = {0, 0, 0};
  Steps(2);
  EXPECT_EQ(volumeLog->entries.size(), 2u);
  volume->GetComponent<BoxCollider>()->size = {0.1f, 0.1f, 0.1f};  // the volume shrinks away
  Steps(2);
  volume->GetComponent<BoxCollider>()->size = {2, 2, 2};
  Steps(2);
  EXPECT_EQ(volumeLog->entries.size(), 3u);
  EXPECT_EQ(moverLog->entries.size(), 3u);
}

// Every way a collider can come into the volume between two steps is
// seen by the next step, however long it stood still before.
TEST_F(Triggers, WhatBringsAColliderInIsSeenByTheNextStep) {
  struct Case {
    const char* name;
    float carrierX, localX;  // the carried box starts at their sum, outside the volume
    std::function<void(GameObject& carrier, GameObject& carried)> bringIn;
  };
  // Each start sum is x = 5. Moving the parent gives -2 + 2.5 = 0.5; turning it by 180 degrees
  // gives 2.5 - 2.5 = 0; leaving it keeps the local 0.5. Scaling makes the box 0.5 * 20 = 10 wide,
  // from 0 to 10; the centre goes to 5 - 4.5 = 0.5; a size of 9.5 reaches down to 5 - 4.75 = 0.25.
  const Case cases[] = {
      {"it moves", 2.5f, 2.5f, [](GameObject&, GameObject& m) { m.transform().SetPosition({0.5f, 0, 0}); }},
      {"its parent moves", 2.5f, 2.5f, [](GameObject& c, GameObject&) { c.transform().SetPosition({-2, 0, 0}); }},
      {"its parent turns", 2.5f, 2.5f, [](GameObject& c, GameObject&) { c.transform().SetLocalEulerAngles({0, 180, 0}); }},
      {"it grows", 2.5f, 2.5f, [](GameObject&, GameObject& m) { m.transform().SetLocalScale({20, 1, 1}); }},
      {"it leaves its parent", 4.5f, 0.5f, [](GameObject&, GameObject& m) { m.SetParent(nullptr, false); }},
      {"its centre is set", 2.5f, 2.5f,
       [](GameObject&, GameObject& m) { m.GetComponent<BoxCollider>()->center = {-4.5f, 0, 0}; }},
      {"its size is set", 2.5f, 2.5f,
       [](GameObject&, GameObject& m) { m.GetComponent<BoxCollider>()->size = {9.5f, 1, 1}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* carrier = rt.CreateObject(std::string("Carrier ") + c.name);
    carrier->transform().SetPosition({c.carrierX, 0, 0});
    GameObject* m = Box(std::string("Carried ") + c.name, {c.localX, 0, 0}, {0.5f, 0.5f, 0.5f});
    m->SetParent(carrier, false);
    auto* log = m->AddComponent<TriggerLog>();
    Steps(3);  // long enough to be known as still
    ASSERT_TRUE(log->entries.empty());
    c.bringIn(*carrier, *m);
    Steps(1);
    EXPECT_EQ(log->entries, (std::vector<std::string>{"Volume"}));
    // Both are switched off, since in one case the carried box no longer hangs under the carrier.
    carrier->SetActive(false);
    m->SetActive(false);
    Steps(1);
  }
}

TEST_F(Triggers, DisabledComponentsAreNotCalled) {
  volumeLog->SetEnabled(false);
  Place(0.5f);
  Steps(1);
  EXPECT_TRUE(volumeLog->entries.empty());
  EXPECT_EQ(moverLog->entries.size(), 1u);
}

TEST_F(Triggers, TwoSolidCollidersReportNothingTwoTriggersOnce) {
  volume->GetComponent<Collider>()->isTrigger = false;
  Place(0.5f);
  Steps(2);
  EXPECT_TRUE(volumeLog->entries.empty());
  // The boxes already overlap when they turn into triggers, and that counts as an entry; with two
  // triggers each side is still told once.
  mover->GetComponent<Collider>()->isTrigger = true;
  volume->GetComponent<Collider>()->isTrigger = true;
  Steps(2);
  EXPECT_EQ(volumeLog->entries, (std::vector<std::string>{"Mover"}));
  EXPECT_EQ(moverLog->entries, (std::vector<std::string>{"Volume"}));
}

TEST_F(Triggers, ACharacterWalkingInIsReported) {
  Floor();
  // At 1.05 its underside is at 0.05; touching the floor would put a second name in its log.
  volume->transform().SetPosition({0, 1.05f, 0});  // clear of the floor
  CharacterController* cc = Spawn({4, 1.08f, 0});
  auto* ccLog = cc->gameObject().AddComponent<TriggerLog>();
  Steps(1);
  EXPECT_TRUE(ccLog->entries.empty());
  rt.time().deltaTime = 0.02f;
  // Forty moves of -0.1 bring x from 4 to about 0 with no step between them, so the next step has
  // to find the character where it ended.
  for (int i = 0; i < 40; ++i) cc->Move({-0.1f, -0.05f, 0});
  Steps(1);
  EXPECT_EQ(ccLog->entries, (std::vector<std::string>{"Volume"}));
  EXPECT_EQ(volumeLog->entries, (std::vector<std::string>{"Character"}));
  // The volume is no wall.
  EXPECT_LT(cc->transform().position().x, 0.5f);
}

// The trigger pass only tests colliders whose bounds come near a trigger:
// wherever and however large they are, overlaps are found, and bounds that
// meet without the shapes meeting are no entry.
TEST_F(Triggers, OverlapsAreFoundWhereverTheyLie) {
  struct Case {
    const char* name;
    std::function<GameObject*()> furnish;  // returns the object whose entries count
    std::vector<std::string> entries;
  };
  const Case cases[] = {
      {"across a cell border below zero",
       [this] {
         // The two centres lie on either side of x = -2 and z = -4. In x the boxes span -2.25 to
         // -1.95 and -2.05 to -1.75, so they share 0.1.
         Box("Probe", {-2.1f, 0, -4.05f}, {0.3f, 0.3f, 0.3f});
         return Box("Zone", {-1.9f, 0, -3.9f}, {0.3f, 0.3f, 0.3f}, 0, true);
       },
       {"Probe"}},
      {"a wide floor under a volume far from its middle",
       [this] {
         Box("Ground", {0, -0.5f, 0}, {300, 1, 300});
         return Box("Zone", {120, 0.1f, -130}, {1, 1, 1}, 0, true);
       },
       {"Ground"}},
      {"a wide volume reaching a box near its edge",
       [this] {
         Box("Crate", {160.5f, 0, 19.5f}, {0.5f, 0.5f, 0.5f});
         return Box("Zone", {200, 0, 0}, {80, 2, 40}, 0, true);
       },
       {"Crate"}},
      {"a volume high above a box in the same place",
       [this] {
         Box("Crate", {30, 0, 30}, {1, 1, 1});
         return Box("Zone", {30, 5, 30}, {1, 1, 1}, 0, true);
       },
       {}},
      {"a turned plank whose corner reaches in",
       [this] {
         // The zone sits on a point 2.9 along a half length of 3. Unturned, the plank would stay
         // within 0.1 of z = 12 and miss it.
         GameObject* plank = Box("Plank", {12, 0, 12}, {6, 0.2f, 0.2f});
         plank->transform().SetLocalEulerAngles({0, 45, 0});  // its ends now lie on a diagonal
         return Box("Zone", plank->transform().TransformPoint({2.9f, 0, 0}), {0.3f, 0.3f, 0.3f}, 0, true);
       },
       {"Plank"}},
      {"a ball in a box's bounds but clear of its corner",
       [this] {
         // The zone's corner is at (20.5, 0.5, 20.5), 0.4 from the ball's centre on each axis:
         // sqrt(3 * 0.16) = 0.69 is more than the radius of 0.5, though the ball's bounds begin at
         // 20.4.
         GameObject* ball = rt.CreateObject("Ball");
         ball->transform().SetPosition({20.9f, 0.9f, 20.9f});
         ball->AddComponent<SphereCollider>()->radius = 0.5f;
         return Box("Zone", {20, 0, 20}, {1, 1, 1}, 0, true);
       },
       {}},
      {"a newcomer in the place of a collider that left",
       [this] {
         // The steps let the old collider take part and then go before the newcomer arrives, 5
         // units away in x and z, so a leftover of the old place would not give this entry.
         GameObject* gone = Box("Gone", {-25, 0, 25}, {0.5f, 0.5f, 0.5f});
         Steps(1);
         rt.Destroy(gone);
         Steps(1);
         Box("Newcomer", {-30, 0, 30}, {0.5f, 0.5f, 0.5f});
         return Box("Zone", {-30, 0, 30.2f}, {0.5f, 0.5f, 0.5f}, 0, true);
       },
       {"Newcomer"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* probe = c.furnish();
    auto* log = probe->AddComponent<TriggerLog>();
    Steps(2);
    EXPECT_EQ(log->entries, c.entries);
    for (const auto& o : rt.roots())
      if (o.get() != volume && o.get() != mover) rt.Destroy(o.get());
    Steps(1);
  }
}

// A trigger carried across the world finds what lies on its way and
// nothing that it left behind.
TEST_F(Triggers, AMovingTriggerFindsWhatLiesOnItsWay) {
  // Posts stand at x = -14, -10 and so on to 14. z = -7 keeps the run clear of the volume, which
  // ends at -1.
  for (int i = 0; i < 8; ++i) Box("Post" + std::to_string(i), {-14.0f + 4.0f * float(i), 0, -7}, {0.4f, 2, 0.4f});
  auto* box = mover->GetComponent<BoxCollider>();
  box->isTrigger = true;
  std::vector<std::string> expected;
  for (int i = 0; i < 8; ++i) expected.push_back("Post" + std::to_string(i));
  // In steps of 0.25 from x = -16 to 16, each post met once.
  for (float x = -16; x <= 16; x += 0.25f) {
    // The half widths add up to 0.25 + 0.2 = 0.45, so each post is overlapped for 0.9 of the way
    // and steps of 0.25 cannot jump over it.
    mover->transform().SetPosition({x, 0, -7});
    Steps(1);
  }
  EXPECT_EQ(moverLog->entries, expected);
}

TEST_F(Triggers, ACallbackMayDestroyOrSwitchOffWhatEntered) {
  // Acts on the collider while its entry is being reported. The base call comes first, so the name
  // is logged before the object goes.
  struct Destroyer : TriggerLog {
    void OnTriggerEnter(Collider& other) override {
      TriggerLog::OnTriggerEnter(other);
      other.SetEnabled(false);
      gameObject().runtime().Destroy(&other.attachedObject());
    }
  };
  volume->AddComponent<Destroyer>();
  Place(0.5f);
  Steps(2);
  EXPECT_EQ(volumeLog->entries.size(), 1u);
  EXPECT_EQ(rt.Find("Mover"), nullptr);
  EXPECT_EQ(physics.colliderCount(), 1u);
}

}  // namespace
}  // namespace lf::test
