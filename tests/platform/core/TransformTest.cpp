#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace lf::test {
namespace {

using namespace lf::platform;

// A small tree:  Root - Hips - Spine - Chest - Hand
//                         \- Leg - Foot
//                Other
// Steps change one object's local values (or parent), some read world values
// in between (which leaves parts of the tree with fresh caches, parts
// without), and after every step each object's world values must equal those
// multiplied out from its locals, each stamp must have moved exactly where
// something at or above the object changed, and every watched transform
// that moved must be waiting in the watcher's list, once.
struct Tree {
  Runtime rt;
  std::map<std::string, GameObject*> at;
  std::vector<Transform*> moved;
  Tree() {
    auto add = [&](const std::string& name, const std::string& parent) {
      at[name] = rt.CreateObject(name, parent.empty() ? nullptr : at[parent]);
    };
    add("Root", "");
    add("Hips", "Root");
    add("Spine", "Hips");
    add("Chest", "Spine");
    add("Hand", "Chest");
    add("Leg", "Hips");
    add("Foot", "Leg");
    add("Other", "");
    float k = 0.3f;
    for (auto& [name, o] : at) {
      o->transform().SetLocalPosition({k, 1 - k, 2 * k});
      o->transform().SetLocalRotation(glm::angleAxis(k, glm::normalize(Vec3(k, 1, -k))));
      k += 0.17f;
    }
    at["Foot"]->transform().SetLocalScale({1.5f, 0.5f, 2});
  }
};

// The world matrix, rotation and scale multiplied out from the locals.
struct Expected {
  Mat4 world;
  Quat rotation;
  Vec3 scale;
};
Expected Derive(const GameObject& o) {
  const Transform& t = o.transform();
  Mat4 local = glm::translate(Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
               glm::scale(Mat4(1.0f), t.localScale());
  if (!o.parent()) return {local, t.localRotation(), t.localScale()};
  Expected p = Derive(*o.parent());
  return {p.world * local, p.rotation * t.localRotation(), p.scale * t.localScale()};
}

void ExpectWorldValues(const GameObject& o) {
  const Expected e = Derive(o);
  const Transform& t = o.transform();
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(t.localToWorld()[c][r], e.world[c][r], 1e-4f) << o.name();
  EXPECT_NEAR(glm::abs(glm::dot(t.rotation(), e.rotation)), 1.0f, 1e-5f) << o.name();
  EXPECT_NEAR(glm::distance(t.lossyScale(), e.scale), 0.0f, 1e-4f) << o.name();
}

bool Under(const GameObject* o, const GameObject* top) {
  for (; o; o = o->parent())
    if (o == top) return true;
  return false;
}

struct Step {
  std::string object;
  enum Kind { Move, Turn, Grow, Reparent, Read, Handle } kind;
  std::string other = "";  // the new parent of a Reparent
};

struct Case {
  const char* name;
  std::vector<Step> steps;
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class TransformChanges : public ::testing::TestWithParam<Case> {};

TEST_P(TransformChanges, WorldValuesStampsAndMoveQueuesFollowEveryChange) {
  Tree tree;
  for (const char* watched : {"Hand", "Foot", "Spine"}) tree.at[watched]->transform().WatchMoves(&tree.moved);
  for (auto& [name, o] : tree.at) o->transform().MoveHandled();
  tree.moved.clear();

  std::map<std::string, std::vector<uint64_t>> seen;
  for (auto& [name, o] : tree.at) seen[name].push_back(o->transform().stamp());
  float k = 0.5f;
  for (size_t i = 0; i < GetParam().steps.size(); ++i) {
    const Step& s = GetParam().steps[i];
    SCOPED_TRACE("step " + std::to_string(i) + " on " + s.object);
    GameObject* o = tree.at[s.object];
    Transform& t = o->transform();
    k += 0.21f;
    switch (s.kind) {
      case Step::Move: t.SetLocalPosition(t.localPosition() + Vec3(k, -k, 0.5f)); break;
      case Step::Turn: t.SetLocalRotation(glm::angleAxis(k, Vec3(0, 1, 0)) * t.localRotation()); break;
      case Step::Grow: t.SetLocalScale(t.localScale() * (1 + k)); break;
      case Step::Reparent: o->SetParent(tree.at[s.other]); break;
      case Step::Read: (void)t.position(); break;
      case Step::Handle:
        for (Transform* m : tree.moved) m->MoveHandled();
        tree.moved.clear();
        break;
    }
    const bool changes = s.kind != Step::Read && s.kind != Step::Handle;
    // Stamps and queues are looked at without reading world values, which
    // would bring every cache up to date and hide stale ones.
    for (auto& [name, each] : tree.at) {
      SCOPED_TRACE(name);
      const uint64_t now = each->transform().stamp();
      auto& history = seen[name];
      if (changes && Under(each, o)) {
        EXPECT_EQ(std::count(history.begin(), history.end(), now), 0) << "a stamp came back";
        history.push_back(now);
      } else {
        EXPECT_EQ(now, history.back()) << "a stamp moved with nothing changed above";
      }
      if (changes && Under(each, o) && (name == "Hand" || name == "Foot" || name == "Spine"))
        EXPECT_EQ(std::count(tree.moved.begin(), tree.moved.end(), &each->transform()), 1) << "not queued once";
    }
    if (s.kind == Step::Read) ExpectWorldValues(*o);
    for (Transform* m : tree.moved) EXPECT_EQ(std::count(tree.moved.begin(), tree.moved.end(), m), 1);
  }
  for (auto& [name, each] : tree.at) {
    SCOPED_TRACE(name);
    ExpectWorldValues(*each);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, TransformChanges,
    ::testing::Values(
        Case{"TheRootTwiceUnread", {{"Root", Step::Move}, {"Root", Step::Turn}, {"Root", Step::Grow}}},
        Case{"ALeafThenItsAncestors", {{"Hand", Step::Move}, {"Chest", Step::Turn}, {"Hips", Step::Move}}},
        Case{"ReadsInBetween",
             {{"Hips", Step::Move}, {"Hand", Step::Read}, {"Spine", Step::Turn}, {"Foot", Step::Read},
              {"Root", Step::Move}, {"Chest", Step::Read}, {"Hips", Step::Turn}}},
        Case{"HandledThenMovedAgain",
             {{"Root", Step::Move}, {"Root", Step::Handle}, {"Hips", Step::Turn}, {"Root", Step::Handle},
              {"Chest", Step::Move}, {"Leg", Step::Grow}, {"Root", Step::Handle}, {"Root", Step::Turn}}},
        Case{"HandledWhileUnreadThenMovedAgain",
             {{"Spine", Step::Move}, {"Hips", Step::Move}, {"Root", Step::Handle}, {"Chest", Step::Read},
              {"Root", Step::Turn}}},
        Case{"ReparentedAcross",
             {{"Hand", Step::Read}, {"Chest", Step::Reparent, "Other"}, {"Other", Step::Move},
              {"Hips", Step::Turn}, {"Chest", Step::Reparent, "Leg"}, {"Root", Step::Handle},
              {"Leg", Step::Move}}},
        Case{"AnotherRoot", {{"Other", Step::Move}, {"Foot", Step::Read}, {"Other", Step::Turn}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Posing a character: every bone of a deep chain set each frame, parents
// first or children first, always reads back the pose it was given.
TEST(TransformPose, BonesSetInAnyOrderReadBackTheirWorldPlacement) {
  for (bool parentsFirst : {true, false}) {
    SCOPED_TRACE(parentsFirst ? "parents first" : "children first");
    Runtime rt;
    std::vector<GameObject*> chain;
    for (int i = 0; i < 12; ++i) chain.push_back(rt.CreateObject("B" + std::to_string(i), i ? chain.back() : nullptr));
    for (int frame = 0; frame < 5; ++frame) {
      for (int n = 0; n < 12; ++n) {
        const int i = parentsFirst ? n : 11 - n;
        Transform& t = chain[size_t(i)]->transform();
        t.SetLocalPosition({0, 0.1f * float(i + frame), 0});
        t.SetLocalRotation(glm::angleAxis(0.05f * float(i * frame + 1), Vec3(1, 0, 0)));
      }
      for (GameObject* b : chain) {
        const Expected e = Derive(*b);
        EXPECT_NEAR(glm::distance(b->transform().position(), Vec3(e.world[3])), 0.0f, 1e-4f) << b->name();
        EXPECT_NEAR(glm::abs(glm::dot(b->transform().rotation(), e.rotation)), 1.0f, 1e-5f) << b->name();
      }
    }
  }
}

}  // namespace
}  // namespace lf::test
