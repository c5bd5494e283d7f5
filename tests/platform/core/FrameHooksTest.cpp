// The runtime's per-frame loops visit only the components whose class has
// the hook, in creation order, and a class that does not name itself with
// LF_COMPONENT is never skipped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Runtime.h"

namespace lf::test {
namespace {

using namespace lf::platform;

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}
void Note(const Component& c, const char* hook) { Calls().push_back(c.gameObject().name() + ":" + hook); }

class NoHooks : public Behaviour {
  LF_COMPONENT(NoHooks)
};

class LateOnly : public Behaviour {
  LF_COMPONENT(LateOnly)
 protected:
  void LateUpdate() override { Note(*this, "LateUpdate"); }
};

class FixedAndUpdate : public Behaviour {
  LF_COMPONENT(FixedAndUpdate)
 protected:
  void FixedUpdate() override { Note(*this, "FixedUpdate"); }
  void Update() override { Note(*this, "Update"); }
};

class AnimatorIKOnly : public Behaviour {
  LF_COMPONENT(AnimatorIKOnly)
 public:
  void OnAnimatorIK(int) override { Note(*this, "OnAnimatorIK"); }
};

// Named, with its hook inherited from the class above.
class InheritedLate : public LateOnly {
  LF_COMPONENT(InheritedLate)
};

// Not named again: it answers for all hooks, so its own Update still runs.
class UnnamedUpdate : public NoHooks {
 protected:
  void Update() override { Note(*this, "Update"); }
};

TEST(FrameHooks, EachClassReportsTheHooksItOverrides) {
  const struct {
    const char* label;
    std::unique_ptr<Component> component;
    unsigned hooks;
  } cases[] = {
      {"none", std::make_unique<NoHooks>(), 0u},
      {"late only", std::make_unique<LateOnly>(), unsigned(kLateUpdateHook)},
      {"fixed and update", std::make_unique<FixedAndUpdate>(), unsigned(kFixedUpdateHook | kUpdateHook)},
      {"inherited late", std::make_unique<InheritedLate>(), unsigned(kLateUpdateHook)},
      {"the animation pass's IK only", std::make_unique<AnimatorIKOnly>(), unsigned(kAnimatorIKHook)},
      {"subclass without its own name", std::make_unique<UnnamedUpdate>(), unsigned(kAllFrameHooks)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.component->frameHooks(), c.hooks) << c.label;
}

TEST(FrameHooks, LoopsVisitOnlyTheirComponentsInCreationOrder) {
  Calls().clear();
  Runtime rt;
  rt.CreateObject("A")->AddComponent<FixedAndUpdate>();
  rt.CreateObject("B")->AddComponent<LateOnly>();
  rt.CreateObject("C")->AddComponent<NoHooks>();
  GameObject* d = rt.CreateObject("D");
  d->AddComponent<UnnamedUpdate>();
  rt.CreateObject("E")->AddComponent<InheritedLate>();
  GameObject* f = rt.CreateObject("F");
  f->AddComponent<FixedAndUpdate>();
  rt.time().fixedDeltaTime = 0.02f;
  rt.Frame(0.02f);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"A:FixedUpdate", "F:FixedUpdate", "A:Update", "D:Update",
                                               "F:Update", "B:LateUpdate", "E:LateUpdate"}));

  // Destroyed components leave every loop; the others keep their order.
  rt.Destroy(f);
  rt.Destroy(d->GetComponent<UnnamedUpdate>());
  rt.Frame(0.02f);
  Calls().clear();
  rt.Frame(0.02f);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"A:FixedUpdate", "A:Update", "B:LateUpdate", "E:LateUpdate"}));
}

// Added during a frame's Update: its first Update is the next frame's.
class Spawner : public Behaviour {
  LF_COMPONENT(Spawner)
 protected:
  void Update() override {
    if (!spawned_) gameObject().runtime().CreateObject("Spawned")->AddComponent<FixedAndUpdate>();
    spawned_ = true;
  }

 private:
  bool spawned_ = false;
};

TEST(FrameHooks, AComponentAddedInUpdateJoinsTheNextFrame) {
  Calls().clear();
  Runtime rt;
  rt.time().fixedDeltaTime = 0;  // no fixed steps here
  rt.CreateObject("S")->AddComponent<Spawner>();
  rt.Frame(0.02f);
  EXPECT_TRUE(Calls().empty());
  rt.Frame(0.02f);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Spawned:Update"}));
}

}  // namespace
}  // namespace lf::test
