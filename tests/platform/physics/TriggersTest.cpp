#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"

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
  void Steps(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(0.02f);
  }
  void Place(float x) { mover->transform().SetPosition({x, 0, 0}); }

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
  mover->GetComponent<Collider>()->isTrigger = true;
  volume->GetComponent<Collider>()->isTrigger = true;
  Steps(2);
  EXPECT_EQ(volumeLog->entries, (std::vector<std::string>{"Mover"}));
  EXPECT_EQ(moverLog->entries, (std::vector<std::string>{"Volume"}));
}

TEST_F(Triggers, ACharacterWalkingInIsReported) {
  Floor();
  volume->transform().SetPosition({0, 1.05f, 0});  // clear of the floor
  CharacterController* cc = Spawn({4, 1.08f, 0});
  auto* ccLog = cc->gameObject().AddComponent<TriggerLog>();
  Steps(1);
  EXPECT_TRUE(ccLog->entries.empty());
  rt.time().deltaTime = 0.02f;
  for (int i = 0; i < 40; ++i) cc->Move({-0.1f, -0.05f, 0});
  Steps(1);
  EXPECT_EQ(ccLog->entries, (std::vector<std::string>{"Volume"}));
  EXPECT_EQ(volumeLog->entries, (std::vector<std::string>{"Character"}));
  // The volume is no wall.
  EXPECT_LT(cc->transform().position().x, 0.5f);
}

TEST_F(Triggers, ACallbackMayDestroyOrSwitchOffWhatEntered) {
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
